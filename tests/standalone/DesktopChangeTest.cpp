// Black-box runs of the built program under a window manager whose desktop
// changes after the window has settled: the window minimised and restored,
// the work area rewritten (as a window manager does when a panel or a screen
// changes). A move or resize that the user or the window manager makes then
// is kept.

#include <gtest/gtest.h>

#include "ProgramRun.h"

using namespace vy::standalone::test;

namespace
{
class DesktopChange : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const auto missing = missingForOpenbox(screen); ! missing.empty())
            GTEST_SKIP() << missing;
        started = std::make_unique<SettledProgram>(home, screen.name());
        ASSERT_TRUE(started->window.has_value()) << programLog(home);
        window = started->window->id;
    }

    void TearDown() override
    {
        if (started != nullptr && started->program != nullptr)
        {
            EXPECT_EQ(started->program->stop(SIGTERM), 0) << programLog(home);
        }
    }

    bool run(const juce::StringArray& command) const { return runOnDisplay(screen.name(), command).has_value(); }

    bool setWorkArea(const char* area) const
    {
        return run({ "xprop", "-root", "-f", "_NET_WORKAREA", "32c", "-set", "_NET_WORKAREA", area });
    }

    std::optional<juce::Rectangle<int>> geometry() const { return windowGeometry(screen.name(), window); }

    // Where the window is once a moment has passed: what a user sees.
    std::optional<juce::Rectangle<int>> geometryAfterAMoment() const
    {
        juce::Thread::sleep(1500);
        return geometry();
    }

    TestHome home;
    PrivateDisplay screen { "1600x1200" };
    std::unique_ptr<SettledProgram> started;
    juce::String window;
};

// Minimised while the work area changes, and restored after the program's
// last look at the desktop: moves and resizes are kept, the window manager's
// and the user's alike.
TEST_F(DesktopChange, aWindowRestoredAfterAWorkAreaChangeCanBeMovedAndResized)
{
    const auto before = geometry();
    ASSERT_TRUE(before.has_value());
    ASSERT_TRUE(run({ "xdotool", "windowminimize", window }));
    juce::Thread::sleep(1000);
    ASSERT_TRUE(setWorkArea("0,0,1600,1200"));
    // Past every check the program makes after a change of the desktop.
    juce::Thread::sleep(17000);
    ASSERT_TRUE(run({ "xdotool", "windowactivate", "--sync", window }));
    juce::Thread::sleep(1000);

    ASSERT_TRUE(run({ "xdotool", "windowmove", window, "100", "120" }));
    auto now = geometryAfterAMoment();
    ASSERT_TRUE(now.has_value());
    EXPECT_EQ(now->getPosition(), juce::Point<int>(100, 120)) << now->toString();

    ASSERT_TRUE(run({ "xdotool", "windowsize", window, juce::String(before->getWidth() - 100),
                      juce::String(before->getHeight() - 100) }));
    const auto resized = geometryAfterAMoment();
    ASSERT_TRUE(resized.has_value());
    EXPECT_EQ(resized->getPosition(), juce::Point<int>(100, 120)) << resized->toString();
    EXPECT_LT(resized->getWidth(), before->getWidth()) << resized->toString();
    // Held: nothing undoes it later.
    EXPECT_EQ(geometryAfterAMoment(), resized);
}

// A move right after the work area was rewritten is kept.
TEST_F(DesktopChange, aMoveJustAfterAWorkAreaRewriteIsKept)
{
    for (const auto* area : { "0,0,1600,1180", "0,0,1600,1200" })
    {
        const auto to = juce::String(area).endsWith("1180") ? juce::Point<int>(200, 220) : juce::Point<int>(60, 70);
        ASSERT_TRUE(setWorkArea(area));
        ASSERT_TRUE(run({ "xdotool", "windowmove", window, juce::String(to.x), juce::String(to.y) }));
        const auto now = geometryAfterAMoment();
        ASSERT_TRUE(now.has_value());
        EXPECT_EQ(now->getPosition(), to) << area << ": " << now->toString();
    }
}
} // namespace
