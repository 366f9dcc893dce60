#include <gtest/gtest.h>

#include "editor/CapHit.h"
#include "editor/HitButton.h"
#include "editor/KeyboardCue.h"

struct HitCase
{
    int w, h, x, y;
    bool hits;
};

class CapKnobHit : public ::testing::TestWithParam<HitCase>
{
};

TEST_P(CapKnobHit, AnswersOnlyOnTheCap)
{
    const auto& c = GetParam();
    EXPECT_EQ(csface::capHit({ 0, 0, c.w, c.h }, c.x, c.y), c.hits) << c.w << "x" << c.h << " at " << c.x << "," << c.y;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CapKnobHit,
    ::testing::Values(HitCase { 60, 60, 30, 30, true },  // centre
                      HitCase { 60, 60, 55, 30, true },  // 25 px out, radius 26
                      HitCase { 60, 60, 56, 30, true },  // exactly on the radius
                      HitCase { 60, 60, 57, 30, false }, // 27 px out
                      HitCase { 60, 60, 0, 0, false },   // corner
                      HitCase { 60, 60, 59, 59, false },
                      HitCase { 10, 30, 6, 15, true }, // inner width 0: radius 2 about (6, 6 + 9)
                      HitCase { 10, 30, 8, 15, true },
                      HitCase { 10, 30, 9, 15, false },
                      HitCase { 72, 60, 36, 30, true }, // non-square: radius 2 + 48/2 about (36, 30)
                      HitCase { 72, 60, 62, 30, true },
                      HitCase { 72, 60, 63, 30, false }));

TEST(CapKnobHit, FollowsTheBoundsOrigin)
{
    EXPECT_TRUE(csface::capHit({ 100, 50, 60, 60 }, 130, 80));
    EXPECT_FALSE(csface::capHit({ 100, 50, 60, 60 }, 30, 30));
}

namespace
{
// Widest column of non-transparent pixels crossing the cue's left edge at mid height.
int leftEdgeThickness(int height)
{
    juce::Image image(juce::Image::ARGB, 240, height, true);
    {
        juce::Graphics g(image);
        csface::drawKeyboardCue(g, { 20.0f, 0.0f, 200.0f, (float) height }, 4.0f);
    }
    int count = 0;
    for (int x = 0; x < 60; ++x)
        if (image.getPixelAt(x, height / 2).getAlpha() > 0)
            ++count;
    return count;
}
} // namespace

TEST(KeyboardCue, StrokesGrowWithTallAreas)
{
    // Up to 40 px high the widest stroke is 4.2 px; at 80 px twice that.
    const int small = leftEdgeThickness(40);
    const int tall = leftEdgeThickness(80);
    EXPECT_GE(small, 4);
    EXPECT_LE(small, 6);
    EXPECT_GE(tall, 8);
    EXPECT_LE(tall, 11);
    EXPECT_EQ(leftEdgeThickness(20), small);
}

TEST(HitButton, PaintsNothingWithoutFocus)
{
    csface::HitButton button;
    button.setBounds(0, 0, 40, 30);
    button.setToggleState(true, juce::dontSendNotification);
    button.setState(juce::Button::buttonDown);
    juce::Image image(juce::Image::ARGB, 40, 30, true);
    {
        juce::Graphics g(image);
        button.paintEntireComponent(g, false);
    }
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(image.getPixelAt(x, y).getAlpha(), 0) << x << "," << y;
}
