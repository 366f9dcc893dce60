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

    // The geometry of the program's window as it shows now; empty while it
    // does not show.
    juce::String shownWindow() const
    {
        if (program == nullptr || ! program->started())
            return {};
        const auto found = runOnDisplay(display.name(), { "xdotool", "search", "--all", "--onlyvisible", "--pid",
                                                          juce::String(program->id()), "--name", "^Tarnwick$" });
        if (! found)
            return {};
        const auto text = runOnDisplay(display.name(), { "xdotool", "getwindowgeometry", "--shell",
                                                         juce::StringArray::fromLines(*found)[0] });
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

// How long a window's geometry must stay the same to count as where it ended.
constexpr double heldMs = 2000.0;
// A user looks at the window some seconds after the desktop came up.
constexpr int lookAfterMs = 10000;
// A slow start still gets this long to show its window and settle it.
constexpr double settleMs = 20000.0;

// Reads each desktop's window until it has held one geometry for heldMs, or
// the deadline passed; gives the last geometry read for each.
std::vector<juce::String> heldWindows(const std::list<Desktop>& desktops, double deadline)
{
    std::vector<juce::String> last(desktops.size());
    std::vector<double> since(desktops.size(), 0.0);
    std::vector<bool> held(desktops.size(), false);
    while (juce::Time::getMillisecondCounterHiRes() < deadline
           && std::find(held.begin(), held.end(), false) != held.end())
    {
        size_t i = 0;
        for (const auto& desktop : desktops)
        {
            if (! held[i])
            {
                const auto now = juce::Time::getMillisecondCounterHiRes();
                const auto shown = desktop.shownWindow();
                if (shown != last[i] || shown.isEmpty())
                    since[i] = now;
                last[i] = shown;
                held[i] = now - since[i] >= heldMs;
            }
            ++i;
        }
        juce::Thread::sleep(100);
    }
    return last;
}

// Eight starts, four desktops at a time, and one desktop without a window
// manager to show where the window belongs and how large it is: every start
// ends with the whole window there, never nothing and never a smaller one in
// the corner, and without a frame of the window manager's around the
// program's own title bar. The waits follow the desktops, not the launch: the
// windows are looked at some seconds after every window manager has come up,
// and each counts once it has held one geometry for two seconds.
TEST(Autostart, showsTheWholeWindowInItsPlaceEveryTimeItStartsWithTheWindowManager)
{
    if (! canStartDesktops())
        GTEST_SKIP() << "needs Xvfb, xdotool, xprop and openbox";

    constexpr int rounds = 2, desktopsAtOnce = 4;

    // A list: each home sets HOME for the test while it lives, and they go
    // in the reverse order of their making.
    std::list<Desktop> plain;
    plain.emplace_back(false);
    const auto reference = heldWindows(plain, juce::Time::getMillisecondCounterHiRes() + settleMs).front();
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

        const auto shown = heldWindows(desktops, juce::Time::getMillisecondCounterHiRes() + settleMs);
        size_t i = 0;
        for (const auto& desktop : desktops)
        {
            EXPECT_EQ(shown[i], reference) << (shown[i].isEmpty() ? "never shown" : "shown elsewhere or at another size")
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
