#include <gtest/gtest.h>

// The framework's own X11 declarations, before any of its headers.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "EmbeddingHost.h"

#include <chrono>
#include <memory>

// A knob or fader drag that something other than its release ends, or that
// goes on through a double-click or a second button: the host hears one
// gesture begin and one end for it, and every editor open afterwards takes
// the user's next drag.

namespace
{
using namespace claptest;

// The events of one parameter make well-formed gestures: never one inside
// another, no value outside one, every one ended.
::testing::AssertionResult wellFormed(const HostEvents& events)
{
    int depth = 0;
    for (size_t i = 0; i < events.types.size(); ++i)
    {
        const auto type = events.types[i];
        depth += type == CLAP_EVENT_PARAM_GESTURE_BEGIN ? 1 : type == CLAP_EVENT_PARAM_GESTURE_END ? -1 : 0;
        if (depth < 0 || depth > 1 || (type == CLAP_EVENT_PARAM_VALUE && depth != 1))
            return ::testing::AssertionFailure() << "event " << i << " of type " << type << " at depth " << depth;
    }
    if (depth != 0)
        return ::testing::AssertionFailure() << depth << " gesture left open";
    return ::testing::AssertionSuccess();
}

void expectEveryGestureEnded(const std::map<clap_id, HostEvents>& events, const char* held)
{
    for (const auto& [id, e] : events)
    {
        SCOPED_TRACE(id == paramId(held) ? std::string(held) : std::to_string(id));
        EXPECT_TRUE(wellFormed(e));
    }
    ASSERT_EQ(events.count(paramId(held)), 1u) << "the drag reached the host";
    EXPECT_GE(events.at(paramId(held)).count(CLAP_EVENT_PARAM_GESTURE_BEGIN), 1);
}

// An instance with its editor in a host window of its own, at 60 % of the
// editor's size so that two fit side by side.
struct Opened
{
    explicit Opened(int x) : window({ x, 0, 380, 504 })
    {
        rig = std::make_unique<Rig>(inProcessModule());
        rig->start(48000.0, 256);
        reopen();
    }

    void reopen()
    {
        editor = embed(*rig, window);
        if (editor != nullptr)
            guiOf(*rig)->set_size(rig->instance.raw(), 380, 504);
    }

    juce::Component& control(const char* id) const { return EditorTestAccess(*editor).dragged(id); }
    juce::RangedAudioParameter& param(const char* id) const { return parameterOf(rig->instance, id); }

    std::unique_ptr<Rig> rig;
    HostWindow window;
    TarnwickEditor* editor = nullptr;
};

// The user's first drag up on an editor's Input knob moves it.
void expectFirstDragMoves(UserInput& user, Opened& opened, const char* which)
{
    SCOPED_TRACE(which);
    ASSERT_NE(opened.editor, nullptr);
    auto& input = opened.param("input");
    const float before = input.getValue();
    user.dragUp(user.centreOf(opened.control("input")), 40);
    EXPECT_TRUE(user.waitFor([&] { return input.getValue() > before + 0.01f; })) << "the first drag moved nothing";
}

enum class Cut { editorClosed, deactivated, destroyed, secondButton, doubleClickHeld };

struct Row
{
    const char* name;
    const char* id;
    Cut cut;
};

bool canRun()
{
    return realWindowsAllowed() && UserInput::available();
}
} // namespace

TEST(ClapDragCutShort, EveryGestureEndsOnceAndEveryEditorTakesTheNextDrag)
{
    if (! canRun())
        GTEST_SKIP() << "needs a display, xdotool and an unchecked build";

    const Row rows[] = {
        { "knob, editor closed", "comp_thr", Cut::editorClosed },
        { "fader, editor closed", "fader", Cut::editorClosed },
        { "knob, instance deactivated", "input", Cut::deactivated },
        { "fader, instance deactivated", "fader", Cut::deactivated },
        { "knob, instance destroyed", "comp_thr", Cut::destroyed },
        { "knob, second button", "comp_thr", Cut::secondButton },
        { "fader, second button", "fader", Cut::secondButton },
        { "knob, double-click held into a drag", "comp_thr", Cut::doubleClickHeld },
        { "fader, double-click held into a drag", "fader", Cut::doubleClickHeld },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        Opened held(0), other(420);
        // A host window with no server behind it gets no editor either: told apart.
        ASSERT_NE(held.window.display, nullptr) << "the host's connection to the X server";
        ASSERT_NE(other.window.display, nullptr) << "the host's connection to the X server";
        ASSERT_NE(held.editor, nullptr);
        ASSERT_NE(other.editor, nullptr);
        const auto pump = [&](int ms)
        {
            const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
            do
            {
                held.rig->host.pump(2);
                other.rig->host.pump(2);
            } while (std::chrono::steady_clock::now() < end);
        };
        pump(300);
        UserInput user(held.window.display, pump);
        auto& control = held.control(row.id);
        auto& param = held.param(row.id);
        const float before = param.getValue();
        const auto centre = control.getLocalBounds().getCentre();
        if (row.cut == Cut::doubleClickHeld)
        {
            user.click(control, centre);
            pump(40);
        }
        user.press(control, centre, { centre + juce::Point<int>(0, -10), centre + juce::Point<int>(0, -30) });
        ASSERT_TRUE(user.waitFor([&] { return param.getValue() != before; })) << "the drag moved nothing";

        switch (row.cut)
        {
            case Cut::editorClosed: guiOf(*held.rig)->destroy(held.rig->instance.raw()); break;
            case Cut::deactivated:
                held.rig->instance.stopProcessing();
                held.rig->instance.deactivate();
                break;
            case Cut::destroyed: held.rig->instance.destroy(); break;
            case Cut::secondButton:
                user.pressButton(3);
                user.move(control, centre + juce::Point<int>(0, -40));
                break;
            case Cut::doubleClickHeld: user.move(control, centre + juce::Point<int>(0, -40)); break;
        }
        // The host flushes only now, with the button still held: a drag that
        // was cut short has ended already.
        std::map<clap_id, HostEvents> events;
        if (row.cut != Cut::destroyed)
            events = flushedEvents(*held.rig);
        if (row.cut == Cut::editorClosed || row.cut == Cut::deactivated)
            expectEveryGestureEnded(events, row.id);

        user.release();
        if (row.cut == Cut::secondButton)
            user.release(3);
        // The release has reached the framework when no pointer drags any more.
        EXPECT_TRUE(user.waitFor([] { return juce::Desktop::getInstance().getNumDraggingMouseSources() == 0; }))
            << "the release never arrived";
        if (row.cut != Cut::destroyed)
        {
            // With what the release brought, if anything.
            for (auto& [id, more] : flushedEvents(*held.rig))
            {
                auto& all = events[id];
                all.types.insert(all.types.end(), more.types.begin(), more.types.end());
                all.values.insert(all.values.end(), more.values.begin(), more.values.end());
            }
            expectEveryGestureEnded(events, row.id);
        }

        expectFirstDragMoves(user, other, "the other editor");
        if (row.cut == Cut::editorClosed)
            held.reopen();
        if (row.cut != Cut::destroyed)
            expectFirstDragMoves(user, held, "the held editor's instance");
        guiOf(*other.rig)->destroy(other.rig->instance.raw());
        if (row.cut != Cut::destroyed)
            guiOf(*held.rig)->destroy(held.rig->instance.raw());
    }
}
