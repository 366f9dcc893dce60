/*
 * Tests for vy::Lane: its defaults, value clamping with a dead band, the four mark slots, the bar
 * drawn from the left or from the middle, mark lines, and which background a skin selects. Each
 * paint test builds a lane, sets values and marks, paints it with paintAt at scale 1 and 2, and
 * samples pixels with pixelAt in component coordinates. Skinned cases get their art from laneArt
 * through kittest::SkinSet. Sampled pixels are compared with near, since edges are anti-aliased.
 */
#include "ControlPaint.h"
#include "KitFixtures.h"

#include <ArtStore.h>
#include <Colours.h>
#include <Lane.h>

#include <gtest/gtest.h>

#include <limits>

namespace
{
using kittest::near;
using kittest::paintAt;
using kittest::pixelAt;

// The box fill that every unskinned lane is expected to show outside its bar.
const juce::Colour laneBox = vy::colours::background.darker(0.4f);

// A new lane is empty: value 0, bar from the left in the accent colour, every mark slot inactive
// and transparent. It takes clicks itself but not for children.
TEST(Lane, DefaultsAndStaticText)
{
    vy::Lane lane("Level");
    EXPECT_EQ(lane.getTitle(), "Level");
    EXPECT_EQ(lane.getValue(), 0.0f);
    EXPECT_FALSE(lane.centred);
    EXPECT_EQ(lane.barColour, vy::colours::accent);
    for (int i = 0; i < vy::Lane::markCount; ++i)
    {
        EXPECT_FALSE(lane.getMark(i).active);
        EXPECT_EQ(lane.getMark(i).colour, juce::Colours::transparentBlack);
    }
    bool self = false, children = true;
    lane.getInterceptsMouseClicks(self, children);
    EXPECT_TRUE(self);
    EXPECT_FALSE(children);
    EXPECT_EQ(lane.createAccessibilityHandler()->getRole(), juce::AccessibilityRole::staticText);
}

// The lane is first set to start with the word "start", so description shows whether the second
// call's text replaced that word or left it.
struct LaneValueCase
{
    float start;
    float v;
    const char* text;
    float expected;
    bool repaints;
    const char* description; // after the call; the lane starts with "Level: start"
};

class LaneValues : public ::testing::TestWithParam<LaneValueCase>
{
};

// Repaints are counted only after the first setValue, so the count covers just the call under
// test.
TEST_P(LaneValues, ClampedWithADeadBand)
{
    const auto& c = GetParam();
    vy::Lane lane("Level");
    lane.setValue(c.start, "start");
    auto& repaints = kittest::countRepaints(lane);
    repaints.count = 0;
    lane.setValue(c.v, c.text);
    EXPECT_FLOAT_EQ(lane.getValue(), c.expected);
    EXPECT_EQ(repaints.count, c.repaints ? 1 : 0);
    EXPECT_EQ(lane.getDescription(), c.description);
}

// A NaN value is expected to land on 0 and repaint.
constexpr float laneNan = std::numeric_limits<float>::quiet_NaN();

// Traced: 0.5 to 0.5019 or 0.4981 moves 0.0019 and is ignored, while 0.5021 moves 0.0021 and is
// taken. 1.7 clamps to 1 and -3 to 0. From 1.0, 1.5 clamps back to 1.0, so nothing changes. A new
// word repaints even with an unchanged value, and an empty word keeps the old description.
INSTANTIATE_TEST_SUITE_P(Cases, LaneValues,
                         ::testing::Values(LaneValueCase{ 0.5f, 0.5019f, "", 0.5f, false, "Level: start" },
                                           LaneValueCase{ 0.5f, 0.4981f, "", 0.5f, false, "Level: start" },
                                           LaneValueCase{ 0.5f, 0.5021f, "", 0.5021f, true, "Level: start" },
                                           LaneValueCase{ 0.5f, 0.5f, "-6 dB", 0.5f, true, "Level: -6 dB" },
                                           LaneValueCase{ 0.5f, 1.7f, "", 1.0f, true, "Level: start" },
                                           LaneValueCase{ 0.5f, -3.0f, "", 0.0f, true, "Level: start" },
                                           LaneValueCase{ 0.5f, laneNan, "", 0.0f, true, "Level: start" },
                                           LaneValueCase{ 1.0f, 1.5f, "", 1.0f, false, "Level: start" }));

// Indices 4 and -1 are dropped without a repaint. Position 2.0 is stored clamped to 1.0. Each
// accepted setMark repaints once, and clearMarks repaints once and resets every field of every
// slot.
TEST(Lane, MarkIndicesZeroToThreeOnly)
{
    vy::Lane lane("Level");
    auto& repaints = kittest::countRepaints(lane);
    repaints.count = 0;
    lane.setMark(4, 0.5f, juce::Colours::red, "four");
    lane.setMark(-1, 0.5f, juce::Colours::red, "minus one");
    EXPECT_EQ(repaints.count, 0);
    for (int i = 0; i < vy::Lane::markCount; ++i)
        EXPECT_FALSE(lane.getMark(i).active);

    lane.setMark(0, 0.25f, juce::Colours::red, "low");
    lane.setMark(3, 2.0f, juce::Colours::blue, "top");
    EXPECT_EQ(repaints.count, 2);
    EXPECT_TRUE(lane.getMark(0).active);
    EXPECT_EQ(lane.getMark(0).label, "low");
    EXPECT_FLOAT_EQ(lane.getMark(3).position, 1.0f);
    EXPECT_EQ(lane.getMark(3).colour, juce::Colours::blue);

    lane.clearMarks();
    EXPECT_EQ(repaints.count, 3);
    for (int i = 0; i < vy::Lane::markCount; ++i)
    {
        const auto& mark = lane.getMark(i);
        EXPECT_FALSE(mark.active);
        EXPECT_EQ(mark.position, 0.0f);
        EXPECT_EQ(mark.colour, juce::Colours::transparentBlack);
        EXPECT_TRUE(mark.label.isEmpty());
    }
}

// Pixels are sampled at y = 10, the vertical middle of the 20 px lane.
struct LaneBarCase
{
    bool centred;
    float value;
    std::vector<float> barAt;   // x positions (y = 10) that show the bar
    std::vector<float> emptyAt; // x positions that show the box
};

class LaneBar : public ::testing::TestWithParam<std::tuple<LaneBarCase, float>>
{
};

// 100 x 20: inset p = 4.4, inner width 91.2, middle at x = 50.
TEST_P(LaneBar, FromTheLeftOrTheMiddle)
{
    const auto [c, scale] = GetParam();
    vy::Lane lane("Level");
    lane.setBounds(0, 0, 100, 20);
    lane.centred = c.centred;
    lane.setValue(c.value, {});
    const auto image = paintAt(lane, scale);
    for (const float x : c.barAt)
        EXPECT_TRUE(near(pixelAt(image, scale, x, 10), vy::colours::accent)) << x;
    for (const float x : c.emptyAt)
        EXPECT_TRUE(near(pixelAt(image, scale, x, 10), laneBox)) << x;
    // The inset band above the bar is always the box.
    EXPECT_TRUE(near(pixelAt(image, scale, 30, 2), laneBox));
}

// Traced with inset 4.4 and width 91.2: from the left, 0.5 ends at 4.4 + 45.6 = 50, so x = 49 is
// bar and x = 51 is box. Centred, the bar runs from the middle at 50 to the value, so 0.5 draws
// nothing. 0.0 fills 4.4 to 50, 1.0 fills 50 to 95.6, and 0.25 fills 27.2 to 50, so x = 28 is bar
// and x = 26 is box. x = 3 always lies in the inset.
INSTANTIATE_TEST_SUITE_P(Cases, LaneBar,
                         ::testing::Combine(::testing::Values(LaneBarCase{ false, 0.5f, { 5, 30, 49 }, { 3, 51, 70 } },
                                                              LaneBarCase{ false, 0.0f, {}, { 5, 30, 70 } },
                                                              LaneBarCase{ false, 1.0f, { 5, 94 }, { 3, 96.5f } },
                                                              LaneBarCase{ true, 0.5f, {}, { 20, 49, 50, 51, 80 } },
                                                              LaneBarCase{ true, 0.0f, { 5, 30, 49 }, { 3, 51, 80 } },
                                                              LaneBarCase{ true, 1.0f, { 51, 94 }, { 49, 96.5f } },
                                                              LaneBarCase{ true, 0.25f, { 28, 49 }, { 26, 51 } }),
                                            ::testing::Values(1.0f, 2.0f)));

// Slots 1 and 2 share x = 27.2, so lime shows where slot 2 is drawn over slot 1. Slot 0 at 0.75 is
// centred at 4.4 + 68.4 = 72.8 and sampled at 72.5. Sampling at y = 0.5 and 19.5 shows the lines
// ignore the inset. x = 30 lies between the lines and still shows the full bar.
TEST(LaneMarks, LinesOverTheWholeHeightInSlotOrder)
{
    vy::Lane lane("Level");
    lane.setBounds(0, 0, 100, 20);
    lane.setValue(1.0f, {});
    // Centre x = 4.4 + 0.25 * 91.2 = 27.2: the line covers 26.2 .. 28.2.
    lane.setMark(1, 0.25f, juce::Colours::red, "a");
    lane.setMark(2, 0.25f, juce::Colours::lime, "b"); // later slot drawn over the earlier
    lane.setMark(0, 0.75f, juce::Colours::blue, "c");
    for (const float scale : { 1.0f, 2.0f })
    {
        const auto image = paintAt(lane, scale);
        for (const float y : { 0.5f, 10.0f, 19.5f })
        {
            EXPECT_TRUE(near(pixelAt(image, scale, 27.5f, y), juce::Colours::lime)) << y;
            EXPECT_TRUE(near(pixelAt(image, scale, 72.5f, y), juce::Colours::blue)) << y;
        }
        EXPECT_TRUE(near(pixelAt(image, scale, 30, 10), vy::colours::accent));
    }
}

// With no inner area the box is still filled, but no pixel of the red mark appears.
TEST(LaneMarks, NoInnerAreaDrawsNeitherBarNorMarks)
{
    vy::Lane lane("Level");
    lane.setBounds(0, 0, 8, 20); // inner width 8 - 8.8 < 0
    lane.setValue(1.0f, {});
    lane.setMark(0, 0.5f, juce::Colours::red, "a");
    const auto image = paintAt(lane, 1.0f);
    for (int x = 0; x < 8; ++x)
        EXPECT_FALSE(near(image.getPixelAt(x, 10), juce::Colours::red)) << x;
    EXPECT_TRUE(near(image.getPixelAt(4, 10), laneBox));
}

// Shared manifest always, plus an optional 40 x 10 bezel strip and an optional panel layer.
std::function<void(kittest::FixtureArt&)> laneArt(bool bezel, bool panel)
{
    return [=](kittest::FixtureArt& art) {
        art.addSharedManifest();
        if (bezel)
            art.addStrip("bezel", 40, 10, { kittest::controlart::bezel });
        if (panel)
            art.addLayer("panel", 10, 10, juce::Colours::grey, { 1 });
    };
}

struct LaneBackgroundCase
{
    bool bezel, panel;
    int expected; // 0 transparent, 1 box, 2 bezel
};

class LaneBackground : public ::testing::TestWithParam<std::tuple<LaneBackgroundCase, float>>
{
};

// (70, 2) lies in the inset band and right of the 0.5 bar, so it shows the background alone.
TEST_P(LaneBackground, BezelElseNothingOverAPanelElseTheBox)
{
    const auto [c, scale] = GetParam();
    kittest::SkinSet set(laneArt(c.bezel, c.panel));
    vy::Lane lane("Level");
    lane.skin = &set.skin;
    lane.setBounds(0, 0, 100, 20);
    lane.setValue(0.5f, {});
    const auto image = paintAt(lane, scale);
    const auto edge = pixelAt(image, scale, 70, 2);
    const auto bezel = kittest::controlArtAt(kittest::controlart::bezel, scale);
    switch (c.expected)
    {
    case 0:
        EXPECT_EQ(edge.getAlpha(), 0);
        break;
    case 1:
        EXPECT_TRUE(near(edge, laneBox));
        break;
    default:
        EXPECT_TRUE(near(edge, bezel)) << edge.toString();
        break;
    }
    EXPECT_TRUE(near(pixelAt(image, scale, 30, 10), vy::colours::accent)); // the bar over any background
}

// Bezel art wins with or without a panel. A panel alone leaves the lane transparent, and neither
// art gives the box.
INSTANTIATE_TEST_SUITE_P(
    Cases, LaneBackground,
    ::testing::Combine(::testing::Values(LaneBackgroundCase{ false, false, 1 }, LaneBackgroundCase{ false, true, 0 },
                                         LaneBackgroundCase{ true, true, 2 }, LaneBackgroundCase{ true, false, 2 }),
                       ::testing::Values(1.0f, 2.0f)));
} // namespace
