// Black-box runs of the built program started from a desktop's autostart: at
// the same moment as the window manager, on a display that has just come up.

#include <gtest/gtest.h>

#include <list>

#include "ProgramRun.h"

using namespace vy::standalone::test;

namespace
{
// One desktop coming up: a fresh display, then the window manager (when
// there is one) and the program started together. No sound card: the strip
// that says so comes while the window manager may still be starting, and
// with it one more change of the window's size.
struct Desktop
{
    explicit Desktop(bool withWindowManager)
    {
        if (display.name().empty())
            return;
        if (withWindowManager)
            windowManager = std::make_unique<WindowManager>(display.name(), home);
        program = std::make_unique<Program>(home, display.name(), std::vector<std::string> {}, false);
    }

    // The program's window while it shows; empty while it does not.
    juce::String shownWindow() const
    {
        if (program == nullptr || ! program->started())
            return {};
        const auto found = runOnDisplay(display.name(), { "xdotool", "search", "--all", "--onlyvisible", "--pid",
                                                          juce::String(program->id()), "--name", "^Tarnwick$" });
        return found ? juce::StringArray::fromLines(*found)[0] : juce::String();
    }

    // The geometry of the program's window once the program says the window
    // has settled with every strip it shows; empty while it does not.
    juce::String settledGeometry() const
    {
        const auto window = shownWindow();
        if (window.isEmpty() || ! saysSettled(display.name(), window))
            return {};
        const auto text = runOnDisplay(display.name(), { "xdotool", "getwindowgeometry", "--shell", window });
        if (! text)
            return {};
        juce::StringPairArray g;
        for (const auto& line : juce::StringArray::fromLines(*text))
            g.set(line.upToFirstOccurrenceOf("=", false, false), line.fromFirstOccurrenceOf("=", false, false));
        return g["X"] + "," + g["Y"] + " " + g["WIDTH"] + "x" + g["HEIGHT"];
    }

    TestHome home;
    PrivateDisplay display;
    std::unique_ptr<WindowManager> windowManager;
    std::unique_ptr<Program> program;
};

bool canStartDesktops()
{
    return runOnDisplay(":4242", { "which", "Xvfb", "xdotool", "openbox", "xprop" }).has_value();
}

// A user looks at the window a moment after the desktop came up (by then
// the program has seen the window manager arrive).
constexpr int lookAfterMs = 3000;
// A slow start still gets this long to show its window and settle it.
constexpr double settleMs = 30000.0;

// Reads each desktop's window once the program says it has settled, or
// until the deadline passed; gives the geometry read for each (empty for a
// window that never settled).
std::vector<juce::String> settledWindows(const std::list<Desktop>& desktops, double deadline)
{
    std::vector<juce::String> geometry(desktops.size());
    while (juce::Time::getMillisecondCounterHiRes() < deadline
           && std::find(geometry.begin(), geometry.end(), juce::String()) != geometry.end())
    {
        size_t i = 0;
        for (const auto& desktop : desktops)
        {
            if (geometry[i].isEmpty())
                geometry[i] = desktop.settledGeometry();
            ++i;
        }
        juce::Thread::sleep(100);
    }
    return geometry;
}

// Eight starts, four desktops at a time, and one desktop without a window
// manager to show where the window belongs and how large it is: every start
// ends with the whole window there, never nothing and never a smaller one in
// the corner, and without a frame of the window manager's around the
// program's own title bar. The waits follow the desktops, not the launch: the
// windows are looked at a moment after every window manager has come up,
// each once the program says it has settled with every strip it shows (on a
// loaded machine a strip can come late).
TEST(Autostart, showsTheWholeWindowInItsPlaceEveryTimeItStartsWithTheWindowManager)
{
    if (! canStartDesktops())
        GTEST_SKIP() << "needs Xvfb, xdotool, xprop and openbox";

    constexpr int rounds = 2, desktopsAtOnce = 4;

    // A list: each home sets HOME for the test while it lives, and they go
    // in the reverse order of their making.
    std::list<Desktop> plain;
    plain.emplace_back(false);
    const auto reference = settledWindows(plain, juce::Time::getMillisecondCounterHiRes() + settleMs).front();
    ASSERT_TRUE(reference.isNotEmpty()) << programLog(plain.front().home);

    int whole = 0;
    for (int round = 0; round < rounds; ++round)
    {
        std::list<Desktop> desktops;
        for (int i = 0; i < desktopsAtOnce; ++i)
            desktops.emplace_back(true);
        for (const auto& desktop : desktops)
            ASSERT_TRUE(desktop.windowManager->waitUntilManaging());
        juce::Thread::sleep(lookAfterMs);

        const auto shown = settledWindows(desktops, juce::Time::getMillisecondCounterHiRes() + settleMs);
        size_t i = 0;
        for (const auto& desktop : desktops)
        {
            EXPECT_EQ(shown[i], reference) << (shown[i].isEmpty() ? "never settled" : "shown elsewhere or at another size")
                                           << "\n" << programLog(desktop.home);
            whole += shown[i] == reference ? 1 : 0;
            ++i;
        }
        while (! desktops.empty())
            desktops.pop_back();
    }
    EXPECT_EQ(whole, rounds * desktopsAtOnce);
}
} // namespace
