#include "ControlPaint.h"
#include "KitFixtures.h"

#include <ArtStore.h>
#include <Colours.h>
#include <DevReadout.h>
#include <Lamp.h>

#include <gtest/gtest.h>

namespace
{
using kittest::near;
using kittest::paintAt;
using kittest::pixelAt;
using State = vy::Lamp::State;

// Counts the announcements that the Linux accessibility layer would swallow.
class CountingLamp : public vy::Lamp
{
public:
    using vy::Lamp::Lamp;
    int announcements = 0;

protected:
    void announceChange() override
    {
        ++announcements;
        vy::Lamp::announceChange();
    }
};

// Lamp art of the first `cells` fixture colours, under an optional product manifest.
std::function<void(kittest::FixtureArt&)> lampArt(const char* product = nullptr, int cells = 3)
{
    return [=](kittest::FixtureArt& art) {
        const auto& colours = kittest::controlart::lamp;
        art.addSharedManifest().addStrip("lamp", 16, 16, { colours.begin(), colours.begin() + cells });
        if (product != nullptr)
            art.addJson("art_json", product);
    };
}

TEST(Lamp, StartsOffClickThroughAndStaticText)
{
    vy::Lamp lamp("Gate");
    EXPECT_EQ(lamp.getState(), State::off);
    EXPECT_EQ(lamp.getTitle(), "Gate");
    EXPECT_EQ(lamp.getDescription(), "Gate: off");
    bool self = true, children = true;
    lamp.getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self);
    EXPECT_FALSE(children);
    EXPECT_EQ(lamp.skin, nullptr);
    const auto handler = lamp.createAccessibilityHandler();
    EXPECT_EQ(handler->getRole(), juce::AccessibilityRole::staticText);
    EXPECT_EQ(handler->getActions().invoke(juce::AccessibilityActionType::press), false);
}

TEST(Lamp, OneAnnouncementAndOneRepaintPerChange)
{
    CountingLamp lamp("Gate");
    auto& repaints = kittest::countRepaints(lamp);
    repaints.count = 0;

    lamp.setState(State::goodLit, "open");
    lamp.setState(State::goodLit, "open");
    EXPECT_EQ(lamp.announcements, 1);
    EXPECT_EQ(repaints.count, 1);
    EXPECT_EQ(lamp.getDescription(), "Gate: open");

    // Same state, new word: the description changes, so it is announced.
    lamp.setState(State::goodLit, "held");
    EXPECT_EQ(lamp.announcements, 2);
    // New state with an empty word: "off" is the word whatever the state.
    lamp.setState(State::warnLit, {});
    EXPECT_EQ(lamp.getDescription(), "Gate: off");
    EXPECT_EQ(lamp.getState(), State::warnLit);
    EXPECT_EQ(lamp.announcements, 3);
    EXPECT_EQ(repaints.count, 3);

    // Back to off with no word from the start state's description: a change of state alone.
    lamp.setState(State::off, {});
    EXPECT_EQ(lamp.announcements, 4);
    lamp.setState(State::off, "");
    EXPECT_EQ(lamp.announcements, 4);
}

struct LampPaintCase
{
    State state;
    juce::Colour colour;
    bool glow;
};

class LampDrawn : public ::testing::TestWithParam<std::tuple<LampPaintCase, float>>
{
};

// Drawn by code: the circle in the state's colour, a faint glow around it
// only when lit, nothing in the corners.
TEST_P(LampDrawn, CircleGlowAndRim)
{
    const auto [c, scale] = GetParam();
    vy::Lamp lamp("Lamp");
    lamp.setBounds(0, 0, 50, 40); // d = 40, circle of diameter 30.4 centred at (25, 20)
    lamp.setState(c.state, "x");
    const auto image = paintAt(lamp, scale);

    EXPECT_TRUE(near(pixelAt(image, scale, 25, 20), c.colour)) << pixelAt(image, scale, 25, 20).toString();
    // 17.5 from the centre: outside the circle and its rim (15.2 +- 1.2), inside the glow (20.8).
    const auto glow = pixelAt(image, scale, 25, 2.5f);
    if (c.glow)
    {
        EXPECT_NEAR(glow.getAlpha(), 64, 3);
        EXPECT_TRUE(near(glow.withAlpha((juce::uint8) 255), c.colour, 4));
    }
    else
    {
        EXPECT_EQ(glow.getAlpha(), 0);
    }
    // The rim: background at 0.6 over the colour, darker than the colour.
    const auto rim = pixelAt(image, scale, 25, 4.9f);
    EXPECT_LT(rim.getBrightness(), c.colour.getBrightness());
    EXPECT_EQ(pixelAt(image, scale, 1, 1).getAlpha(), 0);
}

INSTANTIATE_TEST_SUITE_P(States, LampDrawn,
                         ::testing::Combine(::testing::Values(LampPaintCase{ State::off, vy::colours::outline, false },
                                                              LampPaintCase{ State::warnLit, vy::colours::warn, true },
                                                              LampPaintCase{ State::goodLit, vy::colours::good, true },
                                                              LampPaintCase{ State::accentLit, vy::colours::accent,
                                                                             true }),
                                            ::testing::Values(1.0f, 2.0f)));

struct LampArtCase
{
    const char* product; // null: the shared manifest's 3 frames
    int cells;           // frames in the strip
    State state;
    int frame;
};

class LampArt : public ::testing::TestWithParam<std::tuple<LampArtCase, float>>
{
};

// With lamp art the state picks a frame, capped at the strip's last; the
// density follows the pixel scale.
TEST_P(LampArt, FrameCappedAtTheLast)
{
    const auto [c, scale] = GetParam();
    kittest::SkinSet set(lampArt(c.product, c.cells));
    vy::Lamp lamp("Lamp");
    lamp.skin = &set.skin;
    lamp.setBounds(0, 0, 16, 16);
    lamp.setState(c.state, "x");
    const auto image = paintAt(lamp, scale);
    const auto expected = kittest::controlArtAt(kittest::controlart::lamp[(size_t) c.frame], scale);
    for (const float x : { 1.0f, 8.0f, 15.0f })
        EXPECT_TRUE(near(pixelAt(image, scale, x, 8), expected)) << x << " " << pixelAt(image, scale, x, 8).toString();
}

INSTANTIATE_TEST_SUITE_P(
    Frames, LampArt,
    ::testing::Combine(::testing::Values(LampArtCase{ nullptr, 3, State::off, 0 },
                                         LampArtCase{ nullptr, 3, State::warnLit, 1 },
                                         LampArtCase{ nullptr, 3, State::goodLit, 2 },
                                         LampArtCase{ nullptr, 3, State::accentLit, 2 },
                                         LampArtCase{ R"({"frames": {"lamp": 2}})", 2, State::warnLit, 1 },
                                         LampArtCase{ R"({"frames": {"lamp": 2}})", 2, State::goodLit, 1 },
                                         LampArtCase{ R"({"frames": {"lamp": 2}})", 2, State::accentLit, 1 },
                                         // At least one frame.
                                         LampArtCase{ R"({"frames": {"lamp": 0}})", 1, State::accentLit, 0 }),
                       ::testing::Values(1.0f, 2.0f)));

TEST(Lamp, SkinWithoutLampArtDrawsByCode)
{
    kittest::SkinSet set([](kittest::FixtureArt& art) { art.addSharedManifest(); });
    vy::Lamp lamp("Lamp");
    lamp.skin = &set.skin;
    lamp.setBounds(0, 0, 40, 40);
    lamp.setState(State::accentLit, "on");
    EXPECT_TRUE(near(pixelAt(paintAt(lamp, 1.0f), 1.0f, 20, 20), vy::colours::accent));
}

TEST(DevReadout, HiddenSilentAndDrawsNothing)
{
    vy::DevReadout readout;
    EXPECT_FALSE(readout.isVisible());
    EXPECT_FALSE(readout.isAccessible());
    bool self = true, children = true;
    readout.getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self);
    EXPECT_FALSE(children);

    readout.setText("dsp 12 %");
    readout.setVisible(true);
    readout.setSize(80, 20);
    for (const float scale : { 1.0f, 2.0f })
    {
        const auto image = paintAt(readout, scale);
        EXPECT_EQ(kittest::countPainted(image, image.getBounds()), 0);
    }
}
} // namespace
