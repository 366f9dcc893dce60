#include <gtest/gtest.h>

// The framework's own X11 declarations: the test host reaches its windows.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "HostedVst3.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include "EditorTestAccess.h"
#include "EditorGestures.h"
#include "MessagePump.h"
#include "XdoTool.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

#include "FatalXErrors.h"

// Two and three instances of the VST3 plug-in in one host process, each
// editor in a window of the host at its own place on the screen: the user's
// pointer and keys act on the editor under the pointer (or clicked last) only.

namespace
{
using vst3test::loadVst3;
using vst3test::parameterNamed;
using vy::test::pumpMessages;
using vy::test::xdotool;

bool canRun()
{
    return std::getenv("DISPLAY") != nullptr && vy::test::haveXdotool() && juce::Desktop::getInstance().getDisplays().displays.size() > 0;
}

// Where the product's controls lie in an editor of the default size: read
// from an editor of this program's own (never shown).
struct Layout
{
    Layout() : processor(createPluginFilter()), editor(dynamic_cast<TarnwickEditor*>(processor->createEditor()))
    {
    }
    ~Layout()
    {
        processor->editorBeingDeleted(editor.get());
    }

    juce::Point<int> centreOf(juce::Component& c) const { return editor->getLocalPoint(&c, c.getLocalBounds().getCentre()); }
    juce::Point<int> input() const { return centreOf(EditorTestAccess(*editor).inputKnob()); }
    juce::Point<int> lowBell() const { return centreOf(EditorTestAccess(*editor).loBell()); }
    // The compressor plate's left edge: a click there neither moves nor focuses anything.
    juce::Point<int> neutral() const
    {
        auto& plate = EditorTestAccess(*editor).plate(4);
        return editor->getLocalPoint(&plate, plate.getLocalBounds().getCentre().withX(4));
    }

    std::unique_ptr<juce::AudioProcessor> processor;
    std::unique_ptr<TarnwickEditor> editor;
};

// One hosted instance per place, its editor in a borderless host window there.
class Editors
{
public:
    explicit Editors(const std::vector<int>& lefts)
    {
        for (const int x : lefts)
        {
            auto& plugin = *plugins.emplace_back(loadVst3());
            auto* editor = plugin.createEditorIfNeeded();
            editors.emplace_back(editor);
            if (editor == nullptr)
                continue;
            editor->setTopLeftPosition(x, 0);
            editor->addToDesktop(0);
            editor->setVisible(true);
            pumpMessages(300);
        }
        pumpMessages(500);
    }

    ~Editors()
    {
        for (size_t i = 0; i < editors.size(); ++i)
            if (editors[i] != nullptr)
                plugins[i]->editorBeingDeleted(editors[i].get());
        editors.clear();
        pumpMessages(100);
    }

    bool open() const
    {
        for (const auto& e : editors)
            if (e == nullptr)
                return false;
        return true;
    }
    size_t size() const { return editors.size(); }
    // The host closes one editor; the others stay open.
    void close(size_t i)
    {
        plugins[i]->editorBeingDeleted(editors[i].get());
        editors[i].reset();
        pumpMessages(300);
    }
    juce::AudioProcessorEditor& editor(size_t i) const { return *editors[i]; }
    juce::AudioProcessorParameter& param(size_t i, const char* name) const { return *parameterNamed(*plugins[i], name); }

    juce::Point<int> onScreen(size_t i, juce::Point<int> local) const { return editors[i]->getScreenPosition() + local; }

    void reset() const
    {
        for (size_t i = 0; i < size(); ++i)
            for (const char* name : { "Input Gain", "EQ Low Bell" })
                param(i, name).setValueNotifyingHost(param(i, name).getDefaultValue());
        pumpMessages(100);
    }

private:
    std::vector<std::unique_ptr<juce::AudioPluginInstance>> plugins;
    std::vector<std::unique_ptr<juce::AudioProcessorEditor>> editors;
};

bool user(juce::StringArray args)
{
    const bool done = xdotool(std::move(args));
    pumpMessages(300);
    return done;
}

juce::StringArray at(juce::Point<int> p)
{
    return { "mousemove", juce::String(p.x), juce::String(p.y) };
}

// The gesture on editor `target` after a click in editor `clicked`: it acts
// on the target's control and on no other editor's.
void expectGestureActsOn(Editors& e, const Layout& layout, Gesture gesture, size_t target, size_t clicked)
{
    SCOPED_TRACE(std::string(nameOf(gesture)) + " on editor " + std::to_string(target + 1) + " after a click in editor "
                 + std::to_string(clicked + 1));
    e.reset();
    if (gesture == Gesture::doubleClick)
        for (size_t i = 0; i < e.size(); ++i)
            e.param(i, "Input Gain").setValueNotifyingHost(0.8f);
    pumpMessages(100);
    auto click = at(e.onScreen(clicked, layout.neutral()));
    click.addArray({ "click", "1" });
    ASSERT_TRUE(user(click));

    std::vector<float> inputs, bells;
    for (size_t i = 0; i < e.size(); ++i)
    {
        inputs.push_back(e.param(i, "Input Gain").getValue());
        bells.push_back(e.param(i, "EQ Low Bell").getValue());
    }

    const auto knob = e.onScreen(target, layout.input());
    auto args = at(knob);
    switch (gesture)
    {
        case Gesture::wheel: args.addArray({ "click", "--repeat", "4", "--delay", "30", "4" }); break;
        case Gesture::click: args = at(e.onScreen(target, layout.lowBell())); args.addArray({ "click", "1" }); break;
        case Gesture::drag:
            args.addArray({ "mousedown", "1" });
            for (int step = 1; step <= 4; ++step)
                args.addArray({ "sleep", "0.03", "mousemove", juce::String(knob.x), juce::String(knob.y - 10 * step) });
            args.addArray({ "mouseup", "1" });
            break;
        case Gesture::doubleClick: args.addArray({ "click", "--repeat", "2", "--delay", "80", "1" }); break;
        // Hover sets no value, and the module's editor lies out of this test's
        // reach: the embedded-editor tests of the CLAP check it on the same routing.
        case Gesture::hover: break;
        case Gesture::keys:
            // Keys go where the focus is: into the editor clicked last, with
            // nothing focused there, so Tab starts at Input.
            args = at(e.onScreen(target, layout.neutral()));
            args.addArray({ "click", "1", "key", "Up", "Page_Up" });
            args.addArray(at(e.onScreen(clicked, layout.input())));
            args.addArray({ "key", "Tab", "Up", "Up" });
            break;
    }
    ASSERT_TRUE(user(args));

    for (size_t i = 0; i < e.size(); ++i)
    {
        SCOPED_TRACE("editor " + std::to_string(i + 1));
        const float input = e.param(i, "Input Gain").getValue();
        const float bell = e.param(i, "EQ Low Bell").getValue();
        if (i != target)
        {
            EXPECT_EQ(input, inputs[i]);
            EXPECT_EQ(bell, bells[i]);
            continue;
        }
        switch (gesture)
        {
            case Gesture::wheel:
            case Gesture::drag: EXPECT_GT(input, inputs[i] + 0.01f); break;
            // Up and Page Up after the click changed nothing; Tab, Up, Up moved Input two hundredths.
            case Gesture::keys: EXPECT_NEAR(input, inputs[i] + 0.02f, 0.002f); break;
            case Gesture::click: EXPECT_NE(bell, bells[i]); break;
            case Gesture::doubleClick: EXPECT_NEAR(input, e.param(i, "Input Gain").getDefaultValue(), 1e-6f); break;
            case Gesture::hover: break;
        }
    }
}

size_t residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// The window the host made for the editor, which the plug-in's window is a child of.
::Window hostWindowOf(juce::Component& editor)
{
    if (auto* embedded = dynamic_cast<juce::XEmbedComponent*>(&editor))
        return embedded->getHostWindowID();
    for (auto* child : editor.getChildren())
        if (const auto window = hostWindowOf(*child))
            return window;
    return 0;
}
} // namespace

// Side by side, and three overlapping: every gesture acts on the editor under
// the pointer, after a click in another one, every way round.
TEST(Vst3Editors, EveryGestureActsOnTheEditorUnderThePointer)
{
    if (! canRun())
        GTEST_SKIP() << "needs a display and xdotool";
    const Layout layout;
    const std::vector<std::vector<int>> placements = { { 0, 640 }, { 0, 320, 640 } };
    for (const auto& lefts : placements)
    {
        SCOPED_TRACE(std::to_string(lefts.size()) + " editors");
        Editors editors(lefts);
        ASSERT_TRUE(editors.open());
        EXPECT_EQ(editors.editor(0).getWidth(), 634);
        EXPECT_EQ(editors.editor(0).getHeight(), 840);
        for (const auto gesture : { Gesture::wheel, Gesture::click, Gesture::drag, Gesture::doubleClick, Gesture::keys })
            for (size_t target = 0; target < editors.size(); ++target)
                expectGestureActsOn(editors, layout, gesture, target, target == 0 ? editors.size() - 1 : target - 1);
    }
}

// Closing one of several editors leaves the others working: the wheel still
// turns the knob under the pointer in an editor that stays open.
TEST(Vst3Editors, ClosingOneEditorLeavesTheOthersWorking)
{
    if (! canRun())
        GTEST_SKIP() << "needs a display and xdotool";
    const Layout layout;
    for (const size_t closed : { size_t { 1 }, size_t { 0 } })
    {
        SCOPED_TRACE("editor " + std::to_string(closed + 1) + " closed");
        Editors editors({ 0, 640 });
        ASSERT_TRUE(editors.open());
        editors.close(closed);
        const size_t left = 1 - closed;
        const float before = editors.param(left, "Input Gain").getValue();
        auto args = at(editors.onScreen(left, layout.input()));
        args.addArray({ "click", "--repeat", "4", "--delay", "30", "4" });
        ASSERT_TRUE(user(args));
        EXPECT_GT(editors.param(left, "Input Gain").getValue(), before + 0.01f);
    }
}


// An Ardour user opens the editor, clicks into it and closes it, again and
// again, in a host whose X error handler ends the process. Every other time
// the host destroys its window, and the plug-in's window in it, before it
// removes the plug-in's view (Ardour's order): the plug-in's framework still
// holds the window then, and the events the host sent it. No X error, and
// memory stays flat.
TEST(Vst3Editors, FortyOpenClickAndCloseCyclesRaiseNoXErrorAndKeepMemoryFlat)
{
    if (! canRun())
        GTEST_SKIP() << "needs a display and xdotool";
    const Layout layout;
    auto plugin = loadVst3();
    ASSERT_NE(plugin, nullptr);
    auto* host = juce::XWindowSystem::getInstance()->getDisplay();
    const auto previous = vy::test::makeXErrorsFatal(host);
    const auto cycle = [&](int i) {
        std::unique_ptr<juce::AudioProcessorEditor> editor(plugin->createEditorIfNeeded());
        ASSERT_NE(editor, nullptr);
        editor->addToDesktop(0);
        editor->setVisible(true);
        pumpMessages(60);
        auto click = at(editor->getScreenPosition() + layout.neutral());
        click.addArray({ "click", "1" });
        ASSERT_TRUE(user(click));
        if (i % 2 == 1)
        {
            const auto window = hostWindowOf(*editor);
            ASSERT_NE(window, 0u);
            XDestroyWindow(host, window);
            XSync(host, False);
            pumpMessages(20);
        }
        plugin->editorBeingDeleted(editor.get());
        editor.reset();
        pumpMessages(20);
    };
    for (int i = 0; i < 10; ++i)
        cycle(i);
    [[maybe_unused]] const auto settled = residentBytes();
    for (int i = 10; i < 40; ++i)
        cycle(i);
    XSetErrorHandler(previous);
    // A sanitizer's quarantine holds freed memory on purpose; its own leak
    // check stands in there.
#ifndef TARNWICK_INSTRUMENTED
    EXPECT_LT(residentBytes(), settled + 4 * 1024 * 1024) << "from " << settled;
#endif
}
