#include <gtest/gtest.h>

// The framework's own X11 declarations, before any of its headers.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "EmbeddingHost.h"
#include "EditorGestures.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

// Several instances of the plug-in in one host process, each editor in a host
// window of its own at its own place on the screen: the user's pointer acts
// on the editor under it, whichever editor was clicked or opened last.

namespace
{
using namespace claptest;

// One instance per place, its editor embedded in a host window there and
// sized to fill it.
class Editors
{
public:
    explicit Editors(const std::vector<juce::Rectangle<int>>& places)
    {
        for (const auto& place : places)
        {
            auto& rig = *rigs.emplace_back(std::make_unique<Rig>(inProcessModule()));
            auto& window = *windows.emplace_back(std::make_unique<HostWindow>(place));
            editors.push_back(embed(rig, window));
            if (editors.back() != nullptr)
                resize(editors.size() - 1, place.getWidth(), place.getHeight());
        }
        pump(300);
    }

    ~Editors()
    {
        for (auto& rig : rigs)
            guiOf(*rig)->destroy(rig->instance.raw());
    }

    bool open() const { return std::find(editors.begin(), editors.end(), nullptr) == editors.end(); }
    size_t size() const { return editors.size(); }

    // The host's loop: every instance's timers and descriptors.
    void pump(int ms)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        do
            for (auto& rig : rigs)
                rig->host.pump(2);
        while (std::chrono::steady_clock::now() < end);
    }

    // The host moves a window, as a window manager does.
    void move(size_t i, int x, int y)
    {
        windows[i]->moveTo(x, y);
        pump(100);
    }

    // The host sizes its window and the editor in it.
    void resize(size_t i, int width, int height)
    {
        XResizeWindow(windows[i]->display, windows[i]->window, static_cast<unsigned>(width), static_cast<unsigned>(height));
        XSync(windows[i]->display, False);
        const auto* gui = guiOf(*rigs[i]);
        EXPECT_TRUE(gui->set_size(rigs[i]->instance.raw(), static_cast<uint32_t>(width), static_cast<uint32_t>(height)));
        pump(100);
    }

    EditorTestAccess access(size_t i) const { return EditorTestAccess(*editors[i]); }
    juce::RangedAudioParameter& param(size_t i, const char* id) const { return parameterOf(rigs[i]->instance, id); }
    Display* display() const { return windows.front()->display; }

    // Every instance's parameters back where they started.
    void reset() const
    {
        for (size_t i = 0; i < size(); ++i)
            for (const char* id : { "input", "eq_lf_bell" })
                param(i, id).setValueNotifyingHost(param(i, id).getDefaultValue());
    }

private:
    std::vector<std::unique_ptr<Rig>> rigs;
    std::vector<std::unique_ptr<HostWindow>> windows;
    std::vector<TarnwickEditor*> editors;
};


constexpr Gesture everyGesture[] = { Gesture::wheel, Gesture::click, Gesture::drag, Gesture::doubleClick, Gesture::hover,
                                     Gesture::keys };

// A neutral place on an editor: the compressor plate's left edge, which a
// click neither moves nor focuses.
void clickNeutral(Editors& e, UserInput& user, size_t i)
{
    auto& face = e.access(i).plate(4);
    user.click(face, face.getLocalBounds().getCentre().withX(4));
}

// The gesture made on editor `target` after a click in editor `clicked`
// (none when clicked is the target): it acts on the target's control and on
// no other editor's.
void expectGestureActsOn(Editors& e, UserInput& user, Gesture gesture, size_t target, size_t clicked)
{
    SCOPED_TRACE(std::string(nameOf(gesture)) + " on editor " + std::to_string(target + 1) + " after a click in editor "
                 + std::to_string(clicked + 1));
    e.reset();
    if (gesture == Gesture::doubleClick)
        for (size_t i = 0; i < e.size(); ++i)
            e.param(i, "input").setValueNotifyingHost(0.8f);
    e.pump(50);
    if (clicked != target)
        clickNeutral(e, user, clicked);

    std::vector<float> inputs, bells;
    for (size_t i = 0; i < e.size(); ++i)
    {
        inputs.push_back(e.param(i, "input").getValue());
        bells.push_back(e.param(i, "eq_lf_bell").getValue());
    }

    auto& knob = e.access(target).inputKnob();
    const auto knobAt = user.centreOf(knob);
    switch (gesture)
    {
        case Gesture::wheel: user.wheel(knobAt, 4); break;
        case Gesture::click: user.click(user.centreOf(e.access(target).loBell())); break;
        case Gesture::drag: user.dragUp(knobAt, 40); break;
        case Gesture::doubleClick: user.doubleClick(knobAt); break;
        case Gesture::hover: user.moveTo(knobAt); break;
        case Gesture::keys:
            // Keys go where the focus is: into the editor clicked last.
            clickNeutral(e, user, target);
            user.moveTo(user.centreOf(e.access(clicked).inputKnob()));
            user.keys({ "Tab", "Up", "Up" });
            break;
    }

    for (size_t i = 0; i < e.size(); ++i)
    {
        SCOPED_TRACE("editor " + std::to_string(i + 1));
        const float input = e.param(i, "input").getValue();
        const float bell = e.param(i, "eq_lf_bell").getValue();
        const bool hovered = e.access(i).inputKnob().slider.isMouseOver(true);
        if (i != target)
        {
            EXPECT_EQ(input, inputs[i]);
            EXPECT_EQ(bell, bells[i]);
            if (gesture == Gesture::hover)
            {
                EXPECT_FALSE(hovered);
            }
            continue;
        }
        switch (gesture)
        {
            case Gesture::wheel:
            case Gesture::drag:
            case Gesture::keys: EXPECT_GT(input, inputs[i] + 0.01f); break;
            case Gesture::click: EXPECT_NE(bell, bells[i]); break;
            case Gesture::doubleClick: EXPECT_NEAR(input, e.param(i, "input").getDefaultValue(), 1e-6f); break;
            case Gesture::hover: EXPECT_TRUE(hovered); break;
        }
    }
}

bool canRun()
{
    return realWindowsAllowed() && UserInput::available();
}
} // namespace

// Two editors side by side, overlapping, and moved and resized by the host
// after they opened: every gesture acts on the editor under the pointer,
// after a click in the other one, both ways round.
TEST(ClapEditors, EveryGestureActsOnTheEditorUnderThePointer)
{
    if (! canRun())
        GTEST_SKIP() << "needs a display, xdotool and an unchecked build";

    struct Layout
    {
        const char* name;
        juce::Rectangle<int> first, second;
        bool movedAndResized;
    };
    const Layout layouts[] = {
        { "side by side", { 0, 0, 600, 795 }, { 640, 60, 600, 795 }, false },
        // The second window covers the first one's right side.
        { "overlapping", { 0, 0, 600, 795 }, { 420, 120, 600, 795 }, false },
        { "moved and resized", { 0, 0, 600, 795 }, { 640, 0, 600, 795 }, true },
    };
    for (const auto& layout : layouts)
    {
        SCOPED_TRACE(layout.name);
        Editors editors({ layout.first, layout.second });
        ASSERT_TRUE(editors.open());
        if (layout.movedAndResized)
        {
            // The windows swap sides and take new sizes.
            editors.move(0, 700, 40);
            editors.move(1, 10, 100);
            editors.resize(0, 520, 689);
            editors.resize(1, 560, 742);
        }
        UserInput user(editors.display(), [&](int ms) { editors.pump(ms); });
        if (layout.movedAndResized)
        {
            // The host resizes the other editor while the pointer rests on
            // one: the pointer still hovers where it is.
            for (size_t target = 0; target < 2; ++target)
            {
                SCOPED_TRACE("hover on editor " + std::to_string(target + 1) + " while the other is resized");
                auto& knob = editors.access(target).inputKnob().slider;
                auto& other = editors.access(1 - target).inputKnob().slider;
                user.moveTo(user.centreOf(knob));
                editors.resize(1 - target, 540 + 20 * static_cast<int>(target), 715);
                user.moveTo(user.centreOf(knob) + juce::Point<int>(3, 2));
                EXPECT_TRUE(knob.isMouseOver(true));
                EXPECT_FALSE(other.isMouseOver(true));
            }
        }
        for (const auto gesture : everyGesture)
        {
            expectGestureActsOn(editors, user, gesture, 0, 1);
            expectGestureActsOn(editors, user, gesture, 1, 0);
        }
    }
}

// Three editors in a row: with none clicked, then after a click in each one,
// the wheel and the hover reach the editor under the pointer, not the one
// opened or clicked last.
TEST(ClapEditors, ThreeEditorsEachGetThePointerOverThem)
{
    if (! canRun())
        GTEST_SKIP() << "needs a display, xdotool and an unchecked build";

    Editors editors({ { 0, 0, 400, 530 }, { 420, 40, 400, 530 }, { 840, 80, 400, 530 } });
    ASSERT_TRUE(editors.open());
    UserInput user(editors.display(), [&](int ms) { editors.pump(ms); });
    for (const auto gesture : { Gesture::wheel, Gesture::hover })
        for (size_t target = 0; target < 3; ++target)
            expectGestureActsOn(editors, user, gesture, target, target);
    for (size_t clicked = 0; clicked < 3; ++clicked)
        for (size_t target = 0; target < 3; ++target)
            if (target != clicked)
                expectGestureActsOn(editors, user, Gesture::wheel, target, clicked);
}

namespace
{
// Counts the brought-to-front calls a component hears.
struct FrontCount : juce::ComponentListener
{
    explicit FrontCount(juce::Component& c) : component(c) { component.addComponentListener(this); }
    ~FrontCount() override { component.removeComponentListener(this); }
    void componentBroughtToFront(juce::Component&) override { ++calls; }
    juce::Component& component;
    int calls = 0;
};

// Sends an editor's window the XEmbed message that tells it it was embedded,
// as a host's embedding widget does.
void sendEmbeddedNotify(Display* display, Window editor, Window host)
{
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = editor;
    event.xclient.message_type = XInternAtom(display, "_XEMBED", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    event.xclient.data.l[1] = 0; // XEMBED_EMBEDDED_NOTIFY
    event.xclient.data.l[3] = static_cast<long>(host);
    event.xclient.data.l[4] = 0;
    XSendEvent(display, editor, False, NoEventMask, &event);
    XSync(display, False);
}
} // namespace

// The pointer moving from one editor to the other calls no brought-to-front
// listener, which would raise another editor's modal window; an XEmbed
// message to one editor leaves the other the pointer over it.
TEST(ClapEditors, HoverRaisesNothingAndAnEmbeddingMessageLeavesNoStalePosition)
{
    if (! canRun())
        GTEST_SKIP() << "needs a display, xdotool and an unchecked build";

    Editors editors({ { 0, 0, 600, 795 }, { 640, 60, 600, 795 } });
    ASSERT_TRUE(editors.open());
    UserInput user(editors.display(), [&](int ms) { editors.pump(ms); });
    auto& first = editors.access(0).inputKnob().slider;
    auto& second = editors.access(1).inputKnob().slider;

    // Bringing a window to the front in the framework's sense runs its
    // listeners and raises every modal window of other editors.
    FrontCount firstToFront(*first.getTopLevelComponent()), secondToFront(*second.getTopLevelComponent());
    // Each move is awaited until the framework has seen it: on a loaded
    // machine it can arrive after the input's own pause.
    for (int round = 0; round < 2; ++round)
    {
        user.moveTo(user.centreOf(first));
        EXPECT_TRUE(user.waitFor([&] { return first.isMouseOver(true); }));
        user.moveTo(user.centreOf(second));
        EXPECT_TRUE(user.waitFor([&] { return second.isMouseOver(true); }));
    }
    EXPECT_EQ(firstToFront.calls, 0);
    EXPECT_EQ(secondToFront.calls, 0);

    // The pointer rests on the second editor, beside its Input knob; the
    // first editor's window hears it was embedded; the pointer moves onto
    // the second editor's knob.
    user.moveTo(user.centreOf(second) + juce::Point<int>(0, 90));
    ASSERT_TRUE(user.waitFor([&] { return ! second.isMouseOver(true) && ! first.isMouseOver(true); }));
    const auto firstWindow = reinterpret_cast<Window>(first.getTopLevelComponent()->getWindowHandle());
    Window root = 0, hostWindow = 0, *children = nullptr;
    unsigned int count = 0;
    XQueryTree(editors.display(), firstWindow, &root, &hostWindow, &children, &count);
    if (children != nullptr)
        XFree(children);
    sendEmbeddedNotify(editors.display(), firstWindow, hostWindow);
    editors.pump(100);
    user.moveTo(user.centreOf(second));
    EXPECT_TRUE(user.waitFor([&] { return second.isMouseOver(true); }));
    EXPECT_FALSE(first.isMouseOver(true));
}
