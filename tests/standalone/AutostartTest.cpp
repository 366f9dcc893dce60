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

    // The window's geometry once it shows and has settled; empty when it
    // has not shown by then.
    juce::String shownWindow(double deadline) const
    {
        if (program == nullptr || ! program->started())
            return {};
        const int wait = juce::jmax(0, (int) (deadline - juce::Time::getMillisecondCounterHiRes()));
        const auto shown = settledWindow(*program, display.name(), wait);
        if (! shown)
            return {};
        const auto& g = shown->geometry;
        return g["X"] + "," + g["Y"] + " " + g["WIDTH"] + "x" + g["HEIGHT"];
    }

    TestHome home;
    PrivateDisplay display;
    std::unique_ptr<WindowManager> windowManager;
    std::unique_ptr<Program> program;
};

bool canStartDesktops()
{
    return runOnDisplay(":4242", { "which", "Xvfb", "xdotool", "openbox" }).has_value();
}

// Eight desktops at once, and one without a window manager to show where the
// window belongs and how large it is: every start shows the whole window
// there, never nothing and never a smaller one in the corner, and without a
// frame of the window manager's around the program's own title bar.
TEST(Autostart, showsTheWholeWindowInItsPlaceEveryTimeItStartsWithTheWindowManager)
{
    if (! canStartDesktops())
        GTEST_SKIP() << "needs Xvfb, xdotool and openbox";

    constexpr int starts = 8;
    constexpr int lookAfterMs = 10000;
    constexpr int waitAfterMs = 10000;
    // A list: each home sets HOME for the test while it lives, and they go
    // in the reverse order of their making.
    std::list<Desktop> desktops;
    desktops.emplace_back(false);
    for (int i = 0; i < starts; ++i)
        desktops.emplace_back(true);

    // Looked at as a user would, some seconds after the start, when the
    // desktop has settled; a window that has not shown by then never does.
    const auto started = juce::Time::getMillisecondCounterHiRes();
    juce::Thread::sleep(lookAfterMs);
    const double deadline = started + lookAfterMs + waitAfterMs;

    const auto reference = desktops.front().shownWindow(deadline);
    ASSERT_TRUE(reference.isNotEmpty()) << desktops.front().home.folder().getChildFile("program.log").loadFileAsString();

    int whole = 0;
    for (auto it = std::next(desktops.begin()); it != desktops.end(); ++it)
    {
        const auto shown = it->shownWindow(deadline);
        EXPECT_EQ(shown, reference) << (shown.isEmpty() ? "never shown" : "shown elsewhere or at another size");
        whole += shown == reference ? 1 : 0;
    }
    EXPECT_EQ(whole, starts);

    while (! desktops.empty())
        desktops.pop_back();
}
} // namespace
