/*
 * Checks how vy::ArtButton paints from a skin built by the kittest fixtures. It covers which cell
 * of the "button" strip shows when the button is down, toggled on or hovered, and when a cell of
 * the "words" strip replaces the button's text in the middle. It also checks that the framework
 * paints the button when there is no button art. Each test builds a SkinSet from a buttonArt
 * callback, points the button's skin at it and sizes it. It then renders the button through
 * paintButtonAt at scale 1 or 2 and compares sampled pixels with the fixture colours scaled by
 * controlArtAt.
 */
#include "ControlPaint.h"
#include "KitFixtures.h"

#include <ArtButton.h>
#include <ArtStore.h>
#include <Colours.h>

#include <gtest/gtest.h>

namespace
{
using kittest::near;

// A button strip of the first `cells` fixture colours, words art when asked,
// under an optional product manifest.
std::function<void(kittest::FixtureArt&)> buttonArt(bool words, const char* product = nullptr, int cells = 2)
{
    // The lambda captures words, product and cells by value, so it stays valid when the SkinSet
    // calls it after buttonArt has returned. Product JSON, when given, is added as "art_json"
    // after the shared manifest and the strips.
    return [=](kittest::FixtureArt& art) {
        const auto& colours = kittest::controlart::button;
        // Only the first `cells` fixture colours go into the strip. With cells 3 a hover cell
        // exists; with 1 only cell 0 does.
        art.addSharedManifest().addStrip("button", 40, 16, { colours.begin(), colours.begin() + cells });
        if (words)
            art.addStrip("words", 40, 16, kittest::controlart::words);
        if (product != nullptr)
            art.addJson("art_json", product);
    };
}

// paintButton straight into an image at a pixel scale, with the state given.
juce::Image paintButtonAt(vy::ArtButton& button, float scale, bool highlighted, bool down)
{
    // The image is the button's size times the scale, rounded, and starts cleared, so pixels the
    // button leaves alone stay transparent. For example, 120 x 40 at scale 2 gives 240 x 80.
    juce::Image image(juce::Image::ARGB, juce::roundToInt((float) button.getWidth() * scale),
                      juce::roundToInt((float) button.getHeight() * scale), true);
    juce::Graphics g(image);
    // With this transform, paintButton draws in component coordinates while each unit covers
    // `scale` pixels, as on a high-density display.
    g.addTransform(juce::AffineTransform::scale(scale));
    button.paintButton(g, highlighted, down);
    return image;
}

// Pixels within a few steps of a colour.
int countNear(const juce::Image& image, juce::Colour colour, int tolerance)
{
    // Scans every pixel. The count is only used as a lower bound, to show that some ink was drawn
    // at all.
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += near(image.getPixelAt(x, y), colour, tolerance) ? 1 : 0;
    return count;
}

TEST(ArtButton, TitledLabelledAndUnlettered)
{
    vy::ArtButton button("Hot");
    EXPECT_EQ(button.getName(), "Hot");
    EXPECT_EQ(button.getButtonText(), "Hot");
    EXPECT_EQ(button.getTitle(), "Hot");
    EXPECT_EQ(button.getDescription(), "Hot");
    // A fresh button has no lettering frame (-1), a count of zero and a null skin.
    // setLetteringFrame stores both of its values as given.
    EXPECT_EQ(button.letteringFrame, -1);
    EXPECT_EQ(button.letteringFrames, 0);
    EXPECT_EQ(button.skin, nullptr);
    button.setLetteringFrame(2, 4);
    EXPECT_EQ(button.letteringFrame, 2);
    EXPECT_EQ(button.letteringFrames, 4);
}

// One frame-choice case: the product manifest or null, how many strip cells the fixture supplies,
// the three button states, and the cell index whose colour the frame's edges must show.
struct ArtButtonFrameCase
{
    const char* product;
    int cells; // frames in the strip, as the manifest counts them
    bool highlighted, down, on;
    int frame;
};

class ArtButtonFrames : public ::testing::TestWithParam<std::tuple<ArtButtonFrameCase, float>>
{
};

// Down or on shows frame 1; hovered shows frame 2 only when the strip has more
// than two frames; the result is capped at the last frame.
TEST_P(ArtButtonFrames, DownOnOrHovered)
{
    // The tuple comes from Combine, so every case runs at both scale 1 and scale 2.
    const auto [c, scale] = GetParam();
    kittest::SkinSet set(buttonArt(true, c.product, c.cells));
    vy::ArtButton button("Hot");
    button.skin = &set.skin;
    button.setSize(120, 40);
    button.setToggleState(c.on, juce::dontSendNotification);
    button.setLetteringFrame(1, 4); // lettering over the middle, the frame shows at the edges
    const auto image = paintButtonAt(button, scale, c.highlighted, c.down);
    const auto expected = kittest::controlArtAt(kittest::controlart::button[(size_t) c.frame], scale);
    // The words art is drawn over the whole button, so check a copy without it.
    vy::ArtButton plain("");
    plain.skin = &set.skin;
    plain.setSize(120, 40);
    plain.setToggleState(c.on, juce::dontSendNotification);
    const auto frameOnly = paintButtonAt(plain, scale, c.highlighted, c.down);
    // The two samples sit two pixels in from the top-left and bottom-right corners, outside the
    // lettering.
    for (const auto& at :
         { juce::Point<int>(2, 2), juce::Point<int>(frameOnly.getWidth() - 3, frameOnly.getHeight() - 3) })
        EXPECT_TRUE(near(frameOnly.getPixelAt(at.x, at.y), expected)) << frameOnly.getPixelAt(at.x, at.y).toString();
    // Cell 1 of the words strip, because setLetteringFrame(1, 4) was called on the first button.
    // The lettering covers the button's centre.
    const auto words = kittest::controlArtAt(kittest::controlart::words[1], scale);
    EXPECT_TRUE(near(image.getPixelAt(image.getWidth() / 2, image.getHeight() / 2), words));
}

// Manifest overrides for the button's frame count. With 3 a hover cell exists; with 1 every state
// is capped to cell 0.
constexpr const char* buttonThreeFrames = R"({"frames": {"button": 3}})";
constexpr const char* buttonOneFrame = R"({"frames": {"button": 1}})";

// Traced cases: with two cells, hovered alone stays at 0 because hover needs more than two. With
// three cells, hover gives 2, but on or down wins and gives 1. With one cell, down and on would
// give 1 but the cap brings it back to 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArtButtonFrames,
    ::testing::Combine(::testing::Values(ArtButtonFrameCase{ nullptr, 2, false, false, false, 0 },
                                         ArtButtonFrameCase{ nullptr, 2, false, true, false, 1 },
                                         ArtButtonFrameCase{ nullptr, 2, false, false, true, 1 },
                                         ArtButtonFrameCase{ nullptr, 2, true, false, false, 0 },
                                         ArtButtonFrameCase{ buttonThreeFrames, 3, true, false, false, 2 },
                                         ArtButtonFrameCase{ buttonThreeFrames, 3, true, false, true, 1 },
                                         ArtButtonFrameCase{ buttonThreeFrames, 3, true, true, false, 1 },
                                         ArtButtonFrameCase{ buttonOneFrame, 1, false, true, true, 0 }),
                       ::testing::Values(1.0f, 2.0f)));

// One lettering case: whether a words strip exists, the frame and count given to
// setLetteringFrame, the toggle state, and whether the centre must show the words cell rather than
// text.
struct ArtButtonLetteringCase
{
    bool words;
    int frame, frames;
    bool on;
    bool lettered; // the words frame drawn; else the text
};

class ArtButtonLettering : public ::testing::TestWithParam<ArtButtonLetteringCase>
{
};

TEST_P(ArtButtonLettering, WordsFrameOrTheText)
{
    const auto& c = GetParam();
    kittest::SkinSet set(buttonArt(c.words));
    vy::ArtButton button("HOT");
    button.skin = &set.skin;
    button.setSize(120, 40);
    button.setToggleState(c.on, juce::dontSendNotification);
    button.setLetteringFrame(c.frame, c.frames);
    // The same button is painted at both scales, so the lettering box and ink checks must hold at
    // each density.
    for (const float scale : { 1.0f, 2.0f })
    {
        const auto image = paintButtonAt(button, scale, false, false);
        const auto centre = image.getPixelAt(image.getWidth() / 2, image.getHeight() / 2);
        if (c.lettered)
        {
            const auto expected = kittest::controlArtAt(kittest::controlart::words[(size_t) c.frame], scale);
            EXPECT_TRUE(near(centre, expected)) << centre.toString();
            continue;
        }
        // The text in background when on, else in text, inside the lettering box only.
        const auto ink = c.on ? vy::colours::background : vy::colours::text;
        // A tolerance of 40 allows for blended text edges. More than four matching pixels shows
        // that the text was drawn.
        const auto inked = countNear(image, ink, 40);
        EXPECT_GT(inked, 4) << scale;
        const int w = image.getWidth(), h = image.getHeight();
        int stray = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                // The box spans 10% to 90% of the width and 30% to 70% of the height, widened by
                // one pixel each side. At 120 x 40 and scale 1 that is x 11 to 109 and y 11 to 29;
                // at scale 2 it is x 23 to 217 and y 23 to 57.
                const bool inBox = x >= (int) (0.1f * (float) w) - 1 && x <= (int) (0.9f * (float) w) + 1 &&
                                   y >= (int) (0.3f * (float) h) - 1 && y <= (int) (0.7f * (float) h) + 1;
                if (!inBox && near(image.getPixelAt(x, y), ink, 40))
                    ++stray;
            }
        EXPECT_EQ(stray, 0) << scale;
    }
}

// The first two cases show the lettered cell follows the frame index whatever the toggle state.
INSTANTIATE_TEST_SUITE_P(Cases, ArtButtonLettering,
                         ::testing::Values(ArtButtonLetteringCase{ true, 2, 4, false, true },
                                           ArtButtonLetteringCase{ true, 0, 4, true, true },
                                           // Frame set but no words art: the text instead.
                                           ArtButtonLetteringCase{ false, 2, 4, false, false },
                                           ArtButtonLetteringCase{ false, 2, 4, true, false },
                                           // No frame, or no frame count: the text.
                                           ArtButtonLetteringCase{ true, -1, 4, false, false },
                                           ArtButtonLetteringCase{ true, 1, 0, false, false }));

// With only a words strip, and with no skin at all, the framework paints more than 1000 pixels.
// The centre (60, 20) is not words cell 1, so the lettering frame has no effect.
TEST(ArtButton, WithoutButtonArtTheFrameworkPaints)
{
    kittest::SkinSet set([](kittest::FixtureArt& art) {
        art.addSharedManifest().addStrip("words", 40, 16, kittest::controlart::words);
    });
    // The casts give both items the type const vy::Skin*, so one initializer list can hold both
    // null and the fixture skin.
    for (const vy::Skin* s : { static_cast<const vy::Skin*>(nullptr), static_cast<const vy::Skin*>(&set.skin) })
    {
        vy::ArtButton button("Hot");
        button.skin = s;
        button.setSize(120, 40);
        button.setLetteringFrame(1, 4); // ignored without button art
        const auto image = paintButtonAt(button, 1.0f, false, false);
        EXPECT_GT(kittest::countPainted(image, image.getBounds()), 1000);
        EXPECT_FALSE(near(image.getPixelAt(60, 20), kittest::controlart::words[1]));
    }
}
} // namespace
