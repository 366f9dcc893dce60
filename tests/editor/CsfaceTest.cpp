#include <gtest/gtest.h>

#include "editor/CapHit.h"
#include "editor/HitButton.h"
#include "editor/KeyboardCue.h"

#include "Colours.h"

#include <cmath>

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
// The cue's left edge at mid height, drawn at an interface scale: how many
// pixels it covers and how many of them are in the accent colour.
struct CueEdge
{
    int covered = 0;
    int accent = 0;
};

CueEdge leftEdge(float scale, bool knob)
{
    const int size = juce::roundToInt(60.0f * scale);
    juce::Image image(juce::Image::ARGB, size, size, true);
    {
        juce::Graphics g(image);
        const juce::Rectangle<float> area(0.0f, 0.0f, (float) size, (float) size);
        if (knob)
            csface::drawKnobCue(g, area, 6.0f, scale);
        else
            csface::drawKeyboardCue(g, area, 4.0f, scale);
    }
    CueEdge edge;
    for (int x = 0; x < size / 2; ++x)
    {
        const auto c = image.getPixelAt(x, size / 2);
        edge.covered += c.getAlpha() > 0 ? 1 : 0;
        const auto accent = vy::colours::accent;
        const bool isAccent = c.getAlpha() == 255 && std::abs(c.getRed() - accent.getRed()) < 8
                           && std::abs(c.getGreen() - accent.getGreen()) < 8
                           && std::abs(c.getBlue() - accent.getBlue()) < 8;
        edge.accent += isAccent ? 1 : 0;
    }
    return edge;
}
} // namespace

// A cue that shows on dark plates at every scale: a solid line of the accent
// colour, at least a pixel at scale 1, growing with the scale.
TEST(KeyboardCue, IsASolidAccentLineThatGrowsWithTheScale)
{
    for (bool knob : { false, true })
    {
        const auto one = leftEdge(1.0f, knob), two = leftEdge(2.0f, knob);
        EXPECT_GE(one.accent, 1) << knob;
        EXPECT_GE(two.accent, 3) << knob;
        EXPECT_GE(one.covered, 3) << knob;
        EXPECT_LE(one.covered, 5) << knob;
        EXPECT_GE(two.covered, 2 * one.covered - 1) << knob;
    }
}

TEST(KeyboardCue, KnobRingStaysInsideTheKnobsArt)
{
    // The ring lies inside the art's rect (the bounds less the 6 px the
    // editor pads a knob by), which a plate's edge may cut close to.
    for (float scale : { 1.0f, 2.0f, 3.0f })
    {
        juce::Image image(juce::Image::ARGB, 80, 80, true);
        {
            juce::Graphics g(image);
            csface::drawKnobCue(g, { 0.0f, 0.0f, 80.0f, 80.0f }, 6.0f, scale);
        }
        EXPECT_EQ(image.getPixelAt(6, 40).getAlpha(), 0) << scale;
        EXPECT_GT(image.getPixelAt(8, 40).getAlpha(), 0) << scale;
    }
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
