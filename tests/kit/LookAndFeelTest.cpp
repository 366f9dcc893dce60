/*
 * Tests for the kit's look-and-feel painting. Each test builds a vy::LookAndFeel, sometimes points
 * its skin at one made by an ArtStore from fixture art, and paints a knob, button, toggle or value
 * text into an offscreen ARGB image. It then checks chosen pixels or counts painted pixels.
 * Without a skin the controls tested here are drawn by code in the fixed palette; with one,
 * film-strip frames picked from the control's state take the place of the drawn body, and art that
 * can't be used falls back to code. The look-and-feel holds its skin by raw pointer, so the Skin
 * must outlive every draw call made through it.
 */
#include "KitFixtures.h"

#include <Colours.h>
#include <Knob.h>
#include <LookAndFeel.h>
#include <ValueText.h>
#include <ArtStore.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using kittest::FixtureArt;

// Pins each palette entry to an exact ARGB value, so any change to a palette constant fails here
// first.
TEST(Palette, NineFixedColours)
{
    using namespace vy::colours;
    EXPECT_EQ(background.getARGB(), 0xff1f1d1bu);
    EXPECT_EQ(panel.getARGB(), 0xff2a2724u);
    EXPECT_EQ(outline.getARGB(), 0xff4a453fu);
    EXPECT_EQ(text.getARGB(), 0xfff2e9dcu);
    EXPECT_EQ(textDim.getARGB(), 0xff9a918au);
    EXPECT_EQ(accent.getARGB(), 0xffff7a3du);
    EXPECT_EQ(accentSoft.getARGB(), 0xff8a4a2au);
    EXPECT_EQ(good.getARGB(), 0xff7ed07eu);
    EXPECT_EQ(warn.getARGB(), 0xffffc857u);
}

TEST(LookAndFeelColours, InstalledOverTheFrameworkScheme)
{
    // A default LookAndFeel has no skin and has set the palette on the framework's colour ids, so
    // these lookups return kit colours rather than framework defaults.
    vy::LookAndFeel lf;
    EXPECT_EQ(lf.skin, nullptr);
    EXPECT_EQ(lf.findColour(juce::ResizableWindow::backgroundColourId), vy::colours::background);
    EXPECT_EQ(lf.findColour(juce::Slider::rotarySliderOutlineColourId), vy::colours::accentSoft);
    // The slider text box outline is fully transparent, so no box is drawn round a knob's value
    // text.
    EXPECT_EQ(lf.findColour(juce::Slider::textBoxOutlineColourId), juce::Colours::transparentBlack);
    EXPECT_EQ(lf.findColour(juce::TextButton::textColourOnId), vy::colours::background);
    EXPECT_EQ(lf.findColour(juce::PopupMenu::highlightedBackgroundColourId), vy::colours::accent);
    // The title font is bold and the body font is not, and the body font keeps exactly the height
    // passed in.
    EXPECT_TRUE(vy::LookAndFeel::titleFont(16).isBold());
    EXPECT_FALSE(vy::LookAndFeel::bodyFont(14).isBold());
    EXPECT_FLOAT_EQ(vy::LookAndFeel::bodyFont(14).getHeight(), 14.0f);
}

// Paints into a fresh transparent image with a 10-pixel margin on every side, so anything drawn
// outside the size x size square still lands in the image and can be caught. The sweep runs from
// -2.6 to 2.6 radians. The enabled state is set before painting because the colours used depend on
// it.
juce::Image paintSlider(vy::LookAndFeel& lf, juce::Slider& slider, int size, float position, bool enabled = true)
{
    slider.setEnabled(enabled);
    juce::Image image(juce::Image::ARGB, size + 20, size + 20, true);
    juce::Graphics g(image);
    lf.drawRotarySlider(g, 10, 10, size, size, position, -2.6f, 2.6f, slider);
    return image;
}

// The body, pointer and arcs of a code-drawn knob all stay inside the circle of
// the knob's radius, at every size; at a tiny radius the parts whose radius
// would be zero or below are left out rather than drawn turned inside out.
class CodeKnobSize : public ::testing::TestWithParam<int>
{
};

// For each position, every pixel with any alpha must lie within radius + 1.5 of the centre,
// measured from the pixel's own centre (x + 0.5). For example, size 30 gives centre 10 + 15 = 25
// and radius 15 - 6 = 9, so no painted pixel may be more than 10.5 from (25, 25).
TEST_P(CodeKnobSize, StaysInsideItsCircle)
{
    vy::LookAndFeel lf;
    juce::Slider slider;
    const int size = GetParam();
    for (const float position : { 0.0f, 0.5f, 1.0f })
    {
        const auto image = paintSlider(lf, slider, size, position);
        const float centre = 10.0f + (float) size / 2.0f;
        // The allowed radius is half the size less 6, and jmax keeps it from going negative; size
        // 12 gives 0 and size 13 gives 0.5.
        const float radius = juce::jmax(0.0f, (float) size / 2.0f - 6.0f);
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                if (image.getPixelAt(x, y).getAlpha() > 0)
                {
                    // The 1.5-pixel slack covers antialiased edges that spill partly into the next
                    // pixel.
                    EXPECT_LE(std::hypot((float) x + 0.5f - centre, (float) y + 0.5f - centre), radius + 1.5f)
                        << "size " << size << " at " << x << "," << y;
                }
            }
    }
}

// Sizes 12 to 14 put the radius at 0, 0.5 and 1, where parts of the knob would shrink to nothing;
// the larger sizes check ordinary knobs.
INSTANTIATE_TEST_SUITE_P(Radii, CodeKnobSize, ::testing::Values(12, 13, 14, 16, 18, 20, 24, 30, 60));

TEST(CodeKnob, TinyRadiusDrawsNothingAtAll)
{
    vy::LookAndFeel lf;
    juce::Slider slider;
    // Size 14 gives radius 14 / 2 - 6 = 1, too small for any part, so the whole 34 x 34 image (14
    // plus the 20-pixel margin) must stay empty.
    EXPECT_EQ(kittest::countPainted(paintSlider(lf, slider, 14, 0.7f), { 0, 0, 34, 34 }), 0); // radius 1
}

TEST(CodeKnob, ValueArcOnlyPastZeroAndDimmedWhenDisabled)
{
    vy::LookAndFeel lf;
    juce::Slider slider;
    // Counts only pixels exactly equal to the colour, so antialiased edge pixels blended with
    // other colours are not counted, only solid strokes.
    const auto countColour = [](const juce::Image& image, juce::Colour colour)
    {
        int n = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                n += image.getPixelAt(x, y) == colour ? 1 : 0;
        return n;
    };
    // At position 0 no pixel is the accent colour, while at 0.8 the value arc paints more than 50
    // of them.
    EXPECT_EQ(countColour(paintSlider(lf, slider, 80, 0.0f), vy::colours::accent), 0);
    EXPECT_GT(countColour(paintSlider(lf, slider, 80, 0.8f), vy::colours::accent), 50);
    // Disabled at the same 0.8 position, the knob paints no accent at all, but many solid pixels
    // in the dim text and outline colours.
    const auto disabled = paintSlider(lf, slider, 80, 0.8f, false);
    EXPECT_EQ(countColour(disabled, vy::colours::accent), 0);
    EXPECT_GT(countColour(disabled, vy::colours::textDim), 50);
    EXPECT_GT(countColour(disabled, vy::colours::outline), 50);
}

// Builds a skinned look-and-feel whose "dial" knob art is a strip of three 10 x 10 cells (red,
// lime, blue), with the frame count taken from the given manifest JSON. The slider selects that
// art by property, with the margin property set to 0. lf.skin points into this struct's own skin,
// so a KnobArt must not be copied or moved once built.
struct KnobArt
{
    KnobArt(const char* framesJson)
    {
        art.addSharedManifest()
            .addJson("art_json", framesJson)
            .add("dial1x_png",
                 kittest::stripBytes(10, 10, { juce::Colours::red, juce::Colours::lime, juce::Colours::blue }));
        // The store is heap-held so it can be built in the constructor body after the art has been
        // filled in; the skin is then made from it.
        store = std::make_unique<vy::ArtStore>(art.source());
        skin = store->makeSkin();
        lf.skin = &skin;
        slider.getProperties().set(vy::knobArtProperty(), "dial");
        slider.getProperties().set(vy::knobMarginProperty(), 0);
    }

    FixtureArt art;
    std::unique_ptr<vy::ArtStore> store;
    vy::Skin skin;
    vy::LookAndFeel lf;
    juce::Slider slider;
};

// With 3 frames, the cases fit a frame index of position x (frames - 1) rounded to nearest: 0.74 x
// 2 = 1.48 gives lime, 0.76 x 2 = 1.52 gives blue, and 0 and 1 give the two ends.
TEST(ArtKnob, FilmStripFrameFollowsThePosition)
{
    KnobArt k(R"({"frames": {"dial": 3}})");
    for (const auto& [position, colour] :
         { std::pair{ 0.0f, juce::Colours::red }, std::pair{ 0.5f, juce::Colours::lime },
           std::pair{ 0.74f, juce::Colours::lime }, std::pair{ 0.76f, juce::Colours::blue },
           std::pair{ 1.0f, juce::Colours::blue } })
    {
        juce::Image image(juce::Image::ARGB, 40, 40, true);
        juce::Graphics g(image);
        k.lf.drawRotarySlider(g, 0, 0, 40, 40, position, 0.0f, 1.0f, k.slider);
        EXPECT_EQ(image.getPixelAt(20, 20), colour) << position;
    }
}

TEST(ArtKnob, SingleImageIsRotatedInItsSquareAndVeiledWhenDisabled)
{
    KnobArt k("{}"); // no frame count: one 30 x 10 image, rotated
    juce::Image image(juce::Image::ARGB, 60, 40, true);
    {
        juce::Graphics g(image);
        k.slider.setEnabled(false);
        // Position 0.5 on a sweep from 0 to pi is an angle of pi/2, a quarter turn.
        k.lf.drawRotarySlider(g, 0, 0, 60, 40, 0.5f, 0.0f, juce::MathConstants<float>::pi, k.slider);
    }
    // Square of side 40 centred at (30, 20); the 30-wide strip scales to 40 and turns upright.
    EXPECT_GT(image.getPixelAt(30, 3).getAlpha(), 0);
    // (5, 20) lies left of the centred 40-wide square, which runs from x = 10 to 50, so nothing is
    // painted there.
    EXPECT_EQ(image.getPixelAt(5, 20).getAlpha(), 0);
    const auto veil = image.getPixelAt(12, 20); // inside the square, beside the image
    // The veil is translucent, with alpha near 140 of 255, and its red channel matches the
    // background colour, so the disabled square is covered even where the image itself is empty.
    EXPECT_NEAR(veil.getAlpha(), 140, 2);
    EXPECT_NEAR(veil.getRed(), vy::colours::background.getRed(), 2);
}

// Art that can't give a usable frame is treated as missing, so the knob is drawn by code, and the
// drawn body's centre pixel is the panel colour.
TEST(ArtKnob, MissingOrUnusableArtFallsBackToCode)
{
    KnobArt k(R"({"frames": {"dial": 40}})"); // cells would be 0 pixels wide
    juce::Image image(juce::Image::ARGB, 80, 80, true);
    {
        juce::Graphics g(image);
        k.lf.drawRotarySlider(g, 0, 0, 80, 80, 0.5f, -2.0f, 2.0f, k.slider);
    }
    EXPECT_EQ(image.getPixelAt(40, 40), vy::colours::panel); // the drawn body
}

// Without a skin the button colour depends on state: off is panel, on is accent, down darkens
// panel by 0.2 and highlighted brightens it by 0.08. The hot pink passed in shows in none of these
// four cases.
TEST(Buttons, DrawnBodyWithoutButtonArt)
{
    vy::LookAndFeel lf;
    juce::TextButton button;
    button.setSize(40, 20);
    const auto paintButton = [&](bool on, bool highlighted, bool down)
    {
        button.setToggleState(on, juce::dontSendNotification);
        juce::Image image(juce::Image::ARGB, 40, 20, true);
        juce::Graphics g(image);
        lf.drawButtonBackground(g, button, juce::Colours::hotpink, highlighted, down);
        return image.getPixelAt(20, 10);
    };
    EXPECT_EQ(paintButton(false, false, false), vy::colours::panel);
    EXPECT_EQ(paintButton(true, false, false), vy::colours::accent);
    EXPECT_EQ(paintButton(false, false, true), vy::colours::panel.darker(0.2f));
    EXPECT_EQ(paintButton(false, true, false), vy::colours::panel.brighter(0.08f));
}

// expectedCell is the strip cell whose colour should show at the button's centre, or -1 when the
// whole strip is drawn as a single frame.
struct ButtonFrameCase
{
    const char* manifest;
    bool on, highlighted, down;
    int expectedCell;
};

class ButtonArtFrames : public ::testing::TestWithParam<ButtonFrameCase>
{
};

TEST_P(ButtonArtFrames, StateChoosesTheFrame)
{
    const auto& c = GetParam();
    // One cell per frame the manifest gives (two when it gives none).
    std::vector<juce::Colour> cells{ juce::Colours::red, juce::Colours::lime, juce::Colours::blue };
    // A manifest of "{}" gives no frame count, and the strip then holds two cells; the other
    // manifests get three.
    if (juce::String(c.manifest) == "{}")
        cells.pop_back();
    FixtureArt art;
    art.addJson("art_json", c.manifest).add("button1x_png", kittest::stripBytes(10, 10, cells));
    const vy::ArtStore store(art.source());
    auto skin = store.makeSkin();
    vy::LookAndFeel lf;
    lf.skin = &skin;
    juce::TextButton button;
    button.setSize(40, 20);
    button.setToggleState(c.on, juce::dontSendNotification);
    juce::Image image(juce::Image::ARGB, 40, 20, true);
    {
        juce::Graphics g(image);
        // No colour is passed, because the art takes the place of the drawn body.
        lf.drawButtonBackground(g, button, {}, c.highlighted, c.down);
    }
    // With one frame the whole 30-pixel strip is that frame.
    const auto expected = c.expectedCell < 0 ? juce::Colours::red : cells[(size_t) c.expectedCell];
    // With one frame, the 30-wide strip stretches to 40 wide, so its red first cell covers roughly
    // x 0 to 13 and x = 3 reads red. Otherwise the centre, x = 20, shows the chosen cell, which
    // fills the button.
    EXPECT_EQ(image.getPixelAt(c.expectedCell < 0 ? 3 : 20, 10), expected) << c.manifest;
}

// With two frames (none given), idle or highlighted picks cell 0, and on or down picks cell 1.
// With three frames, highlighted alone picks 2, but on takes precedence over highlighted. Counts
// of 0 and -5 are read as a single frame.
INSTANTIATE_TEST_SUITE_P(States, ButtonArtFrames,
                         ::testing::Values(ButtonFrameCase{ "{}", false, false, false, 0 },
                                           ButtonFrameCase{ "{}", false, true, false, 0 },
                                           ButtonFrameCase{ "{}", true, false, false, 1 },
                                           ButtonFrameCase{ "{}", false, false, true, 1 },
                                           ButtonFrameCase{ R"({"frames": {"button": 3}})", false, true, false, 2 },
                                           ButtonFrameCase{ R"({"frames": {"button": 3}})", true, true, false, 1 },
                                           ButtonFrameCase{ R"({"frames": {"button": 0}})", true, false, true, -1 },
                                           ButtonFrameCase{ R"({"frames": {"button": -5}})", false, true, false, -1 }));

TEST(ValueText, GlyphSheetWithCapitalsOnly)
{
    // A sheet of four 5 x 10 cells, "AB1 ", each its own colour.
    const std::vector<juce::Colour> cells{ juce::Colours::red, juce::Colours::lime, juce::Colours::blue,
                                           juce::Colours::yellow };
    FixtureArt art;
    // The order string assigns cells in sequence, so 'A' is red, 'B' lime, '1' blue and space
    // yellow. The lower-case 'a' and 'b' drawn below show that lookup folds letters to capitals.
    art.addJson("art_json", R"({"glyphs": {"order": "AB1 "}})").add("glyphs1x_png", kittest::stripBytes(5, 10, cells));
    const vy::ArtStore store(art.source());
    const auto skin = store.makeSkin();
    // ASSERT stops the test here if no glyph sheet was built, since every drawing check below
    // depends on one.
    ASSERT_NE(skin.glyphs, nullptr);

    juce::Image image(juce::Image::ARGB, 100, 20, true);
    float width = 0;
    {
        juce::Graphics g(image);
        // Height 20: each glyph is 10 wide; "a?b" is 30 wide, centred in 100 from x = 35.
        width = vy::drawValueText(g, skin, "a?b", { 0, 0, 100, 20 }, juce::Justification::centred, 1.0f,
                                  juce::Colours::white);
    }
    EXPECT_FLOAT_EQ(width, 30.0f);
    // 'a' spans x 35 to 45, so x 40 is red; 'b' spans 55 to 65, giving lime at 60; and x 30 lies
    // left of the text, so it is empty.
    EXPECT_EQ(image.getPixelAt(40, 10), juce::Colours::red);
    EXPECT_EQ(image.getPixelAt(50, 10).getAlpha(), 0); // "?" is not in the sheet: an empty cell
    EXPECT_EQ(image.getPixelAt(60, 10), juce::Colours::lime);
    EXPECT_EQ(image.getPixelAt(30, 10).getAlpha(), 0);

    juce::Graphics g(image);
    // Empty text returns the full width of its bounds, 77 here, rather than 0.
    EXPECT_FLOAT_EQ(vy::drawValueText(g, skin, "", { 0, 0, 77, 20 }, juce::Justification::left, 1.0f, {}), 77.0f);
}

// An empty Skin has no glyph sheet, so the text is drawn with a font. The width returned is then
// the full 100 of the bounds, and more than 10 pixels get painted.
TEST(ValueText, FontWithoutASheet)
{
    juce::Image image(juce::Image::ARGB, 100, 20, true);
    juce::Graphics g(image);
    EXPECT_FLOAT_EQ(vy::drawValueText(g, vy::Skin{}, "12.5", { 0, 0, 100, 20 }, juce::Justification::centred, 1.0f,
                                      juce::Colours::white),
                    100.0f);
    EXPECT_GT(kittest::countPainted(image, image.getBounds()), 10);
}

class ToggleArt : public ::testing::TestWithParam<bool>
{
};

// Toggle art shows the on frame; its text is drawn over it only when the skin
// has no panel art (a panel carries its own lettering).
TEST_P(ToggleArt, TextOnlyWithoutPanelArt)
{
    // The parameter says whether the skin also carries panel art.
    const bool withPanel = GetParam();
    FixtureArt art;
    // Two 10 x 10 cells, and the on toggle is expected to show the second one, lime.
    art.add("toggle1x_png", kittest::stripBytes(10, 10, { juce::Colours::red, juce::Colours::lime }));
    if (withPanel)
        art.addLayer("panel", 4, 4, juce::Colours::grey, { 1 });
    const vy::ArtStore store(art.source());
    auto skin = store.makeSkin();
    vy::LookAndFeel lf;
    lf.skin = &skin;
    juce::ToggleButton toggle("ON");
    toggle.setSize(60, 30);
    toggle.setToggleState(true, juce::dontSendNotification);
    juce::Image image(juce::Image::ARGB, 60, 30, true);
    {
        juce::Graphics g(image);
        lf.drawToggleButton(g, toggle, false, false);
    }
    // (2, 2) is a corner away from the label, so it shows the stretched on frame.
    EXPECT_EQ(image.getPixelAt(2, 2), juce::Colours::lime);
    int textPixels = 0;
    // Counts pixels that aren't lime in the middle band where the label sits. With panel art none
    // may appear; without it, the "ON" label must paint more than 5.
    for (int y = 9; y < 21; ++y)
        for (int x = 2; x < 58; ++x) // inside the stretched frame's resampled edges
            textPixels += image.getPixelAt(x, y) != juce::Colours::lime ? 1 : 0;
    if (withPanel)
        EXPECT_EQ(textPixels, 0);
    else
        EXPECT_GT(textPixels, 5);
}

INSTANTIATE_TEST_SUITE_P(Panel, ToggleArt, ::testing::Bool());

// Without a skin the toggle is drawn by code, and when on, the pixel near its corner is the accent
// colour.
TEST(Toggles, WithoutArtADrawnBodyAndText)
{
    vy::LookAndFeel lf;
    juce::ToggleButton toggle("Auto");
    toggle.setSize(60, 30);
    toggle.setToggleState(true, juce::dontSendNotification);
    juce::Image image(juce::Image::ARGB, 60, 30, true);
    {
        juce::Graphics g(image);
        lf.drawToggleButton(g, toggle, false, false);
    }
    EXPECT_EQ(image.getPixelAt(4, 4), vy::colours::accent);
}
} // namespace
