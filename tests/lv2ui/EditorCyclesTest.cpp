// The editor opened and closed by a host of the test's own, in the test's
// process: what it tells the host (touch, port writes, its size) and what it
// leaves behind.

#include "ParameterTable.h"

#include <gtest/gtest.h>

#include "EditorGeometry.h"
#include "FatalXErrors.h"
#include "HostProcesses.h"
#include "ModuleHost.h"

// Xlib's macros (None, Bool, Status) come after every other header.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fstream>
#include <malloc.h>
#include <set>

namespace
{
using lv2test::ModuleHost;

std::vector<float> portDefaults()
{
    std::vector<float> values;
    for (const auto& p : tarnwick::parameterTable)
        values.push_back(p.defaultValue);
    return values;
}

uint32_t portOf(const char* symbol)
{
    return ModuleHost::audioPorts + static_cast<uint32_t>(tarnwick::parameterIndex(symbol));
}

// Resident memory, with what the allocator holds free given back first.
size_t residentBytes()
{
    ::malloc_trim(0);
    std::ifstream statm("/proc/self/statm");
    size_t total = 0, resident = 0;
    statm >> total >> resident;
    return resident * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

// The host's window on a display of the test's own, and the pointer on it.
class EditorInHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!juce::File("/usr/bin/Xvfb").existsAsFile() || !juce::File("/usr/bin/xdotool").existsAsFile())
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        folder = juce::File::getSpecialLocation(juce::File::tempDirectory).getNonexistentChildFile("tarnwick-lv2host-" + juce::String(::getpid()), "", false);
        folder.createDirectory();
        display = std::make_unique<lv2test::PrivateDisplay>(folder.getChildFile("xvfb.log").getFullPathName().toStdString());
        ASSERT_FALSE(display->name.empty());
        // The module's framework opens the display that the process names.
        ::setenv("DISPLAY", display->name.c_str(), 1);
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        x = XOpenDisplay(display->name.c_str());
        ASSERT_NE(x, nullptr);
        window = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 700, 900, 0, 0, 0);
        XMapWindow(x, window);
        XSync(x, False);
        host = std::make_unique<ModuleHost>(portDefaults());
        ASSERT_TRUE(host->loaded());
    }

    void TearDown() override
    {
        host.reset();
        if (x != nullptr)
        {
            XDestroyWindow(x, window);
            XCloseDisplay(x);
        }
        display.reset();
        folder.deleteRecursively();
    }

    juce::Rectangle<int> editorBounds() const
    {
        XWindowAttributes a {};
        XGetWindowAttributes(x, host->editorWindow, &a);
        int sx = 0, sy = 0;
        Window child = 0;
        XTranslateCoordinates(x, host->editorWindow, DefaultRootWindow(x), 0, 0, &sx, &sy, &child);
        return { sx, sy, a.width, a.height };
    }

    // Distinct colours in the editor's window: thousands once it has painted.
    size_t coloursShown() const
    {
        const auto area = editorBounds();
        XImage* image = XGetImage(x, host->editorWindow, 0, 0, (unsigned) area.getWidth(), (unsigned) area.getHeight(), AllPlanes, ZPixmap);
        if (image == nullptr)
            return 0;
        std::set<unsigned long> colours;
        for (int yy = 0; yy < image->height; yy += 2)
            for (int xx = 0; xx < image->width; xx += 2)
                colours.insert(XGetPixel(image, xx, yy));
        XDestroyImage(image);
        return colours.size();
    }

    // The size hints of the editor's window, as hosts that embed it through
    // suil read them: its smallest, largest and preferred size.
    XSizeHints editorHints() const
    {
        XSizeHints hints {};
        long supplied = 0;
        XGetWMNormalHints(x, host->editorWindow, &hints, &supplied);
        return hints;
    }

    juce::Point<int> inputKnob() const
    {
        return lv2test::designToScreen(editorBounds(), lv2test::layoutRect("knobInput").getCentre());
    }

    // xdotool on the test's display while the host runs its loop.
    void user(std::vector<std::string> args)
    {
        args.insert(args.begin(), "xdotool");
        lv2test::Child tool(std::move(args), { { "DISPLAY", display->name } }, folder.getChildFile("xdotool.log").getFullPathName().toStdString());
        for (int i = 0; i < 500 && tool.running(); ++i)
            host->pump(10);
        host->pump(300);
    }

    std::vector<std::string> pressAndMoveUp(juce::Point<int> at, int pixels)
    {
        std::vector<std::string> args { "mousemove", std::to_string(at.x), std::to_string(at.y), "mousedown", "1" };
        for (int step = 1; step <= 4; ++step)
            args.insert(args.end(), { "sleep", "0.05", "mousemove", std::to_string(at.x), std::to_string(at.y - pixels * step / 4) });
        return args;
    }

    juce::File folder;
    std::unique_ptr<lv2test::PrivateDisplay> display;
    Display* x = nullptr;
    Window window = 0;
    std::unique_ptr<ModuleHost> host;
};

// Each time with a click into the editor (a user's first touch), in a host
// whose X error handler ends the process; every other time the host destroys
// its window, and the editor's window in it, before it closes the editor
// (Ardour's order with its windows): the plug-in's framework then still
// holds a window that is gone, and the events the host sent it.
TEST_F(EditorInHost, OpensClicksAndClosesFortyTimesRaisingNoXErrorAndLeavesNothingBehind)
{
    const auto previous = vy::test::makeXErrorsFatal(x);
    size_t warmed = 0;
    for (int cycle = 1; cycle <= 40; ++cycle)
    {
        ASSERT_TRUE(host->openEditor(window)) << cycle;
        host->pump(120);
        // It paints each time (looked at before the count starts).
        for (int i = 0; cycle <= 2 && i < 100 && coloursShown() < 1000; ++i)
            host->pump(30);
        if (cycle <= 2)
        {
            EXPECT_GT(coloursShown(), 1000u) << cycle;
        }
        const auto knob = inputKnob();
        user({ "mousemove", std::to_string(knob.x), std::to_string(knob.y), "click", "1" });
        if (cycle % 2 == 0)
        {
            XDestroyWindow(x, window);
            XSync(x, False);
            host->pump(20);
            window = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 700, 900, 0, 0, 0);
            XMapWindow(x, window);
            XSync(x, False);
        }
        host->closeEditor();
        host->pump(30);
        if (cycle == 10)
            warmed = residentBytes();
    }
    XSetErrorHandler(previous);
    const size_t after = residentBytes();
    std::printf("resident: %.1f MB after 10 cycles, %.1f MB after 40\n", warmed / 1048576.0, after / 1048576.0);
    // An editor left behind holds its components and windows: some 200 kB
    // each time, 6 MB over these 30 cycles. A sanitizer's quarantine holds
    // freed memory on purpose; its own leak check stands in there.
#ifndef TARNWICK_INSTRUMENTED
    EXPECT_LT(after, warmed + 2 * 1048576u);
#endif
}

TEST_F(EditorInHost, ADragTouchesItsPortOnceAndClosingMidDragEndsTheTouch)
{
    ASSERT_TRUE(host->openEditor(window));
    host->pump(500);
    const uint32_t input = portOf("input");

    auto drag = pressAndMoveUp(inputKnob(), 40);
    drag.insert(drag.end(), { "sleep", "0.1", "mouseup", "1" });
    user(drag);
    using Touch = ModuleHost::Touch;
    EXPECT_EQ(host->touches, (std::vector<Touch> { { input, true }, { input, false } }));
    ASSERT_FALSE(host->writes.empty());
    EXPECT_EQ(host->writes.back().first, input);
    EXPECT_GT(host->control(input), 2.0f);

    // Held, not released, when the host closes the editor: the touch ends once.
    host->touches.clear();
    user(pressAndMoveUp(inputKnob(), 30));
    EXPECT_EQ(host->touches, (std::vector<Touch> { { input, true } }));
    host->closeEditor();
    EXPECT_EQ(host->touches, (std::vector<Touch> { { input, true }, { input, false } }));
    user({ "mouseup", "1" });
    EXPECT_EQ(host->touches.size(), 2u);

    // The next editor's drag is a drag of its own.
    host->touches.clear();
    ASSERT_TRUE(host->openEditor(window));
    host->pump(500);
    auto again = pressAndMoveUp(inputKnob(), -20);
    again.insert(again.end(), { "sleep", "0.1", "mouseup", "1" });
    user(again);
    EXPECT_EQ(host->touches, (std::vector<Touch> { { input, true }, { input, false } }));
}

// A host that queues the editor's writes for its next round and forgets the
// queue when it closes the editor (qtractor): a drag made and the editor
// closed within one round, held or released, still leaves the host's port at
// the value the plug-in plays and saves.
TEST_F(EditorInHost, ClosingRightAfterADragLeavesTheHostsPortAtTheValueThatPlays)
{
    const uint32_t input = portOf("input");
    for (const bool released : { false, true })
    {
        SCOPED_TRACE(released ? "released" : "held");
        host->control(input) = 0.0f;
        host->pump(30);
        host->queueWrites();
        ASSERT_TRUE(host->openEditor(window));
        host->pump(500);

        host->applyQueued = false;
        auto drag = pressAndMoveUp(inputKnob(), 40);
        if (released)
            drag.insert(drag.end(), { "sleep", "0.1", "mouseup", "1" });
        user(drag);
        host->closeEditor();
        if (!released)
            user({ "mouseup", "1" });
        host->applyQueued = true;
        host->pump(30);

        const float saved = host->savedValue("input");
        EXPECT_GT(saved, 2.0f);
        EXPECT_EQ(host->control(input), saved);
    }
}

// Saved with Drive at 55, the port moved to 0, the state restored without
// the ports: the editor that opens, told every port's value as jalv and suil
// tell a new UI, shows what plays and changes nothing. A port the host then
// really moves still moves the parameter.
TEST_F(EditorInHost, OpeningAfterARestoreKeepsTheRestoredState)
{
    const uint32_t drive = portOf("drive");
    host->control(drive) = 55.0f;
    host->pump(30);
    std::vector<lv2host::Lv2Plugin::Property> state;
    ASSERT_EQ(host->instance().save(state), LV2_STATE_SUCCESS);
    host->control(drive) = 0.0f;
    host->pump(30);
    ASSERT_EQ(host->savedValue("drive"), 0.0f);
    ASSERT_EQ(host->instance().restore(state), LV2_STATE_SUCCESS);
    host->pump(30);
    ASSERT_EQ(host->savedValue("drive"), 55.0f);

    ASSERT_TRUE(host->openEditor(window));
    host->reportAllPorts();
    host->pump(300);
    EXPECT_EQ(host->savedValue("drive"), 55.0f);
    EXPECT_TRUE(host->writes.empty());
    EXPECT_EQ(host->control(drive), 0.0f);

    host->hostSets(drive, 10.0f);
    host->pump(100);
    EXPECT_EQ(host->savedValue("drive"), 10.0f);
    EXPECT_TRUE(host->writes.empty());
}

TEST_F(EditorInHost, TellsItsSizeTakesTheHostsAndSendsNoPortBack)
{
    ASSERT_TRUE(host->openEditor(window));
    host->pump(300);
    const auto [width, height] = host->requestedSize;
    EXPECT_EQ(juce::Rectangle<int>(width, height), editorBounds().withZeroOrigin());
    EXPECT_NEAR((double) width / height, 634.0 / 840.0, 0.01);

    // The host's resize of the editor, through the UI's own resize interface.
    ASSERT_TRUE(host->resizeEditor(480, 636));
    host->pump(300);
    EXPECT_EQ(editorBounds().withZeroOrigin(), juce::Rectangle<int>(480, 636));

    // The user drags the editor's corner: the host hears of the new size.
    const auto corner = editorBounds().getBottomRight() - juce::Point<int>(4, 4);
    user({ "mousemove", std::to_string(corner.x), std::to_string(corner.y), "mousedown", "1", "sleep", "0.05",
           "mousemove", std::to_string(corner.x - 60), std::to_string(corner.y - 80), "sleep", "0.05",
           "mousemove", std::to_string(corner.x - 120), std::to_string(corner.y - 160), "sleep", "0.1", "mouseup", "1" });
    EXPECT_LT(host->requestedSize.first, 480);
    EXPECT_EQ(juce::Rectangle<int>(host->requestedSize.first, host->requestedSize.second), editorBounds().withZeroOrigin());

    // A value the host sets moves the editor and is not written back.
    host->writes.clear();
    host->hostSets(portOf("input"), -6.0f);
    host->hostSets(portOf("comp_ratio"), 8.0f);
    host->hostSets(portOf("order"), 119.0f);
    host->pump(500);
    EXPECT_TRUE(host->writes.empty());
    EXPECT_EQ(host->control(portOf("input")), -6.0f);
}

// The host can make the editor as small as its smallest size, below the one
// it opened at, and back; the window's hints tell every host these limits,
// also after a resize (the framework rewrites them when it sizes the window).
TEST_F(EditorInHost, GoesDownToItsSmallestSizeAndBackWithItsLimitsInTheWindowHints)
{
    ASSERT_TRUE(host->openEditor(window));
    host->pump(300);
    const auto opened = editorBounds().withZeroOrigin();
    const auto hintsHold = [&]
    {
        const auto hints = editorHints();
        EXPECT_EQ(hints.flags & (PMinSize | PMaxSize | PBaseSize), PMinSize | PMaxSize | PBaseSize);
        EXPECT_EQ(hints.min_width, 380);
        EXPECT_EQ(hints.min_height, 504);
        EXPECT_EQ(hints.max_width, 6000);
        EXPECT_EQ(hints.max_height, 6000);
        EXPECT_EQ(juce::Rectangle<int>(hints.base_width, hints.base_height), opened);
    };
    hintsHold();

    ASSERT_TRUE(host->resizeEditor(380, 504));
    host->pump(300);
    EXPECT_EQ(editorBounds().withZeroOrigin(), juce::Rectangle<int>(380, 504));
    hintsHold();
    EXPECT_GT(coloursShown(), 1000u);

    // Less than the smallest size gives the smallest size.
    ASSERT_TRUE(host->resizeEditor(300, 400));
    host->pump(300);
    EXPECT_EQ(editorBounds().withZeroOrigin(), juce::Rectangle<int>(380, 504));

    ASSERT_TRUE(host->resizeEditor(opened.getWidth(), opened.getHeight()));
    host->pump(300);
    EXPECT_EQ(editorBounds().withZeroOrigin(), opened);
    hintsHold();
}
} // namespace
