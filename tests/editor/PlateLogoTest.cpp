#include "EditorTestSupport.h"

#include "MouseEvents.h"

struct PlateLogo : EditorFixture
{
    SectionPlate& gate() { return probe().plate(2); }

    // Left click at a design point on a plate.
    void click(SectionPlate& plate, float x, float y, juce::ModifierKeys mods = leftButton)
    {
        const auto local = plate.toLocal({ x, y, 0.0f, 0.0f }).getPosition();
        plate.mouseDown(mouseAt(plate, local, mods, local));
    }
};

TEST_F(PlateLogo, LengthsByKind)
{
    auto p = probe();
    EXPECT_DOUBLE_EQ(p.plate(0).logoLength(), 1.1);
    EXPECT_DOUBLE_EQ(p.plate(1).logoLength(), 0.75);
    EXPECT_DOUBLE_EQ(p.plate(2).logoLength(), 1.4);
    EXPECT_DOUBLE_EQ(p.plate(3).logoLength(), 2.3);
    EXPECT_DOUBLE_EQ(p.plate(4).logoLength(), 1.25);
}

TEST_F(PlateLogo, HitRectIncludesLeftAndTopEdgesOnly)
{
    // logoTollHit: (495.95, 383, 78, 65) on the gate plate at home.
    click(gate(), 495.95f + 78.0f, 400.0f); // right edge: outside
    EXPECT_FALSE(gate().logoIsRunning());
    click(gate(), 500.0f, 383.0f + 65.0f); // bottom edge: outside
    EXPECT_FALSE(gate().logoIsRunning());
    click(gate(), 500.0f, 400.0f, juce::ModifierKeys::rightButtonModifier);
    EXPECT_FALSE(gate().logoIsRunning());
    click(gate(), 496.0f, 383.0f); // top edge: inside
    EXPECT_TRUE(gate().logoIsRunning());
}

TEST_F(PlateLogo, RunEndsAfterItsLength)
{
    click(gate(), 520.0f, 400.0f);
    ASSERT_TRUE(gate().logoIsRunning());
    const double start = juce::Time::getMillisecondCounterHiRes() * 0.001;
    EXPECT_TRUE(gate().logoTick(start + 1.0));
    EXPECT_FALSE(gate().logoTick(start + 1.5));
    EXPECT_FALSE(gate().logoIsRunning());
}

TEST_F(PlateLogo, ClickFollowsAMovedPlate)
{
    // Move the gate to the top: its hit rect moves up with it.
    editor->moveSectionTo(2, 0);
    for (int i = 1; i <= 60; ++i)
        probe().step(1000.0 + 33.0 * i);
    ASSERT_FLOAT_EQ(gate().getCurrentY(), 200.0f);
    // The arm is now drawn 175 design px higher on screen; a click there hits.
    const auto onScreen = editor->toScreen({ 520.0f, 400.0f - 175.0f, 0.0f, 0.0f }).getPosition();
    const auto local = onScreen - gate().getPosition().toFloat();
    gate().mouseDown(mouseAt(gate(), local, leftButton, local));
    EXPECT_TRUE(gate().logoIsRunning());
}

TEST_F(PlateLogo, ViceTurnProfile)
{
    EXPECT_DOUBLE_EQ(SectionPlate::viceTurn(-0.1), 0.0);
    EXPECT_DOUBLE_EQ(SectionPlate::viceTurn(0.06), 10.0);
    EXPECT_NEAR(SectionPlate::viceTurn(0.12), 40.0, 1e-9);
    EXPECT_NEAR(SectionPlate::viceTurn(0.5), 40.0, 1e-2); // the judder has died away
    EXPECT_NEAR(SectionPlate::viceTurn(0.75), 20.0, 1e-9);
    EXPECT_DOUBLE_EQ(SectionPlate::viceTurn(1.0), 0.0);
}

TEST_F(PlateLogo, RunningLogosPaint)
{
    for (int s = 0; s < 5; ++s)
        probe().plate(s).mouseDown(mouseAt(probe().plate(s), {}, leftButton, {})); // misses: nothing starts
    click(probe().plate(3), 80.0f, 500.0f);
    click(probe().plate(4), 180.0f, 630.0f);
    EXPECT_TRUE(probe().plate(3).logoIsRunning());
    EXPECT_TRUE(probe().plate(4).logoIsRunning());
    const auto image = render(); // draws every running logo without art: nothing may fail
    EXPECT_EQ(image.getWidth(), 634);
}

TEST_F(PlateLogo, BellShowsItsPressedArtExactlyWhileHeld)
{
    auto& eq = probe().plate(3);
    auto& bell = probe().loBell();
    const auto down = eq.toLocal(editor->rect("loBellDown")).getSmallestIntegerContainer() + eq.getPosition();
    auto differing = [&](const juce::Image& a, const juce::Image& b)
    {
        int n = 0;
        for (int y = down.getY(); y < down.getBottom(); ++y)
            for (int x = down.getX(); x < down.getRight(); ++x)
                n += a.getPixelAt(x, y) != b.getPixelAt(x, y) ? 1 : 0;
        return n;
    };
    const auto up = render();
    bell.setState(juce::Button::buttonDown);
    const auto held = render();
    bell.setState(juce::Button::buttonNormal);
    const auto released = render();
    EXPECT_GT(differing(up, held), 100);
    EXPECT_EQ(differing(up, released), 0);
}
