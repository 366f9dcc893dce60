#include "ControlPaint.h"
#include "TestEditor.h"

#include <ArtStore.h>
#include <Colours.h>
#include <Knob.h>
#include <LookAndFeel.h>
#include <ValueText.h>

#include <gtest/gtest.h>

namespace
{
using kittest::FixtureArt;
using kittest::TestProcessor;

constexpr float degrees = 0.017453292f;

// A knob art set with the shared manifest, optionally with panel art and a
// product manifest of its own.
struct KnobSet
{
    explicit KnobSet(bool panel, const char* product = nullptr)
    {
        art.addSharedManifest().addLayer("knobGain", 20, 20, juce::Colours::orange);
        if (product != nullptr)
            art.addJson("art_json", product);
        if (panel)
            art.addLayer("panel", 10, 10, juce::Colours::grey, { 1 });
        store = std::make_unique<vy::ArtStore>(art.source());
        skin = store->makeSkin();
    }

    FixtureArt art;
    std::unique_ptr<vy::ArtStore> store;
    vy::Skin skin;
};

TEST(Knob, WithoutSkinLabelAboveAndTextBoxBelow)
{
    TestProcessor processor;
    vy::Knob knob(processor.state, "mix", "Mix");
    knob.setSize(80, 100);
    EXPECT_EQ(knob.nameLabel.getText(), "Mix");
    EXPECT_TRUE(knob.nameLabel.isVisible());
    EXPECT_EQ(knob.nameLabel.getBounds(), juce::Rectangle<int>(0, 0, 80, 18));
    EXPECT_EQ(knob.slider.getBounds(), juce::Rectangle<int>(0, 18, 80, 82));
    EXPECT_EQ(knob.slider.getTextBoxPosition(), juce::Slider::TextBoxBelow);
    EXPECT_EQ(knob.slider.getTextBoxWidth(), 72);
    EXPECT_EQ(knob.slider.getTextBoxHeight(), 18);
    EXPECT_FALSE(knob.slider.isTextBoxEditable() == false);
    EXPECT_EQ(knob.slider.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ(knob.slider.getTitle(), "Mix");
    EXPECT_EQ(knob.valueWindow.getTitle(), "Mix");
    EXPECT_FALSE(knob.artMode());
    EXPECT_EQ((int) knob.getProperties()[vy::controlParameterProperty()], 1);
    EXPECT_DOUBLE_EQ(knob.slider.getValue(), 50.0); // attached to the parameter

    // Value window on a knob without art stays hidden.
    knob.setValueWindowEnabled(true);
    knob.mouseEnter(kittest::clickOn(knob.slider));
    EXPECT_FALSE(knob.valueWindow.isVisible());
}

juce::Label* knobTextBox(vy::Knob& knob)
{
    for (auto* child : knob.slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*>(child))
            return label;
    return nullptr;
}

void expectKitTextBox(vy::Knob& knob, const char* where)
{
    auto* box = knobTextBox(knob);
    ASSERT_NE(box, nullptr) << where;
    EXPECT_FLOAT_EQ(box->getFont().getHeight(), 14.0f) << where;
    EXPECT_FALSE(box->getFont().isBold()) << where;
    EXPECT_EQ(box->getJustificationType(), juce::Justification::centred) << where;
    EXPECT_EQ(box->findColour(juce::Label::textColourId), vy::colours::text) << where;
    EXPECT_EQ(box->findColour(juce::Label::outlineColourId), juce::Colours::transparentBlack) << where;
    EXPECT_EQ(box->findColour(juce::Label::backgroundColourId), juce::Colours::transparentBlack) << where;
    // 72 x 18, centred below the knob in its 80 x 82 slider area.
    EXPECT_EQ(box->getBounds(), juce::Rectangle<int>(4, 64, 72, 18)) << where;
}

// The box is built while the knob has no parent, by the framework's own
// look-and-feel; it must still come out in the kit's style, and keep it
// through every later rebuild.
TEST(KnobTextBox, KitStyleWhateverBuildsIt)
{
    TestProcessor processor;
    vy::Knob knob(processor.state, "mix", "Mix");
    knob.setSize(80, 100);
    expectKitTextBox(knob, "alone");

    juce::Component parent;
    juce::LookAndFeel_V4 plain;
    parent.addAndMakeVisible(knob);
    parent.setLookAndFeel(&plain);
    expectKitTextBox(knob, "under a plain look-and-feel");

    vy::LookAndFeel kit;
    parent.setLookAndFeel(&kit);
    expectKitTextBox(knob, "under the kit's look-and-feel");

    KnobSet set(true);
    knob.setSkin(&set.skin, "knobGain");
    EXPECT_EQ(knobTextBox(knob), nullptr); // art: no box
    knob.setSkin(nullptr, "knobGain");
    expectKitTextBox(knob, "back from art");
    parent.setLookAndFeel(nullptr);
    expectKitTextBox(knob, "back to the default");
    parent.removeChildComponent(&knob);
}

// Painted: the value in the palette's text colour on nothing at all.
TEST(KnobTextBox, PaintsOnlyTheText)
{
    TestProcessor processor;
    vy::Knob knob(processor.state, "mix", "Mix");
    knob.setSize(80, 100);
    auto* box = knobTextBox(knob);
    ASSERT_NE(box, nullptr);
    for (const float scale : { 1.0f, 2.0f })
    {
        const auto image = box->createComponentSnapshot(box->getLocalBounds(), true, scale);
        int ink = 0, other = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto p = image.getPixelAt(x, y);
                // Any well-covered pixel is the text colour (faint edge pixels
                // lose their colour to premultiplication).
                if (p.getAlpha() < 128)
                    continue;
                const bool textColour = std::abs(p.getRed() - vy::colours::text.getRed()) <= 2 &&
                                        std::abs(p.getGreen() - vy::colours::text.getGreen()) <= 2 &&
                                        std::abs(p.getBlue() - vy::colours::text.getBlue()) <= 2;
                (textColour ? ink : other)++;
            }
        EXPECT_GT(ink, 10) << scale;
        EXPECT_EQ(other, 0) << scale; // no outline, no background
        // The corners: neither outline nor fill.
        EXPECT_EQ(image.getPixelAt(0, 0).getAlpha(), 0);
        EXPECT_EQ(image.getPixelAt(image.getWidth() - 1, image.getHeight() - 1).getAlpha(), 0);
    }
}

TEST(Knob, UnknownParameterLeavesItUnbound)
{
    TestProcessor processor;
    vy::Knob knob(processor.state, "nope", "Nope");
    EXPECT_FALSE(knob.getProperties().contains(vy::controlParameterProperty()));
    knob.slider.setValue(0.3);
    EXPECT_DOUBLE_EQ(knob.slider.getValue(), 0.3);
}

TEST(Knob, ShortKnobGivesItAllToTheLabel)
{
    TestProcessor processor;
    vy::Knob knob(processor.state, "gain", "Gain");
    knob.setSize(50, 12);
    EXPECT_EQ(knob.nameLabel.getHeight(), 12);
    EXPECT_TRUE(knob.slider.getBounds().isEmpty());
    knob.setNameVisible(false);
    EXPECT_EQ(knob.slider.getBounds(), juce::Rectangle<int>(0, 0, 50, 12));
}

TEST(Knob, ArtWithPanelFillsTheWholeKnobAndTurns210To510Degrees)
{
    TestProcessor processor;
    KnobSet set(true);
    vy::Knob knob(processor.state, "gain", "Gain");
    knob.setSize(90, 90);
    knob.setSkin(&set.skin, "knobGain");
    EXPECT_TRUE(knob.artMode());
    EXPECT_FALSE(knob.nameLabel.isVisible());
    EXPECT_EQ(knob.slider.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_EQ(knob.slider.getBounds(), knob.getLocalBounds());
    EXPECT_EQ(knob.slider.getProperties()[vy::knobArtProperty()].toString(), "knobGain");

    const auto rotary = knob.slider.getRotaryParameters();
    EXPECT_NEAR(rotary.startAngleRadians, 210.0f * degrees, 1.0e-5f);
    EXPECT_NEAR(rotary.endAngleRadians, 510.0f * degrees, 1.0e-5f);
    EXPECT_TRUE(rotary.stopAtEnd);

    // The value window: 62 % by 24 % of the slider area, centred, 22 % lower.
    EXPECT_EQ(knob.valueWindow.getBounds(), juce::Rectangle<int>(17, 54, 56, 22));
}

TEST(Knob, ArtWithoutPanelKeepsTheLabel)
{
    TestProcessor processor;
    KnobSet set(false);
    vy::Knob knob(processor.state, "gain", "Gain");
    knob.setSize(90, 108);
    knob.setSkin(&set.skin, "knobGain");
    EXPECT_TRUE(knob.nameLabel.isVisible());
    EXPECT_EQ(knob.slider.getBounds(), juce::Rectangle<int>(0, 18, 90, 90));

    // Back to a skin without that art: text box and label return.
    knob.setSkin(&set.skin, "knobMissing");
    EXPECT_FALSE(knob.artMode());
    EXPECT_EQ(knob.slider.getTextBoxPosition(), juce::Slider::TextBoxBelow);
    knob.setSkin(nullptr, "knobGain");
    EXPECT_FALSE(knob.artMode());
}

struct AngleCase
{
    const char* product;
    float start, end; // degrees; the slider's own defaults when the manifest gives nothing usable
};

class KnobAngles : public ::testing::TestWithParam<AngleCase>
{
};

// Whatever the manifest says, setting the skin ends and leaves the slider with
// angles it can use.
TEST_P(KnobAngles, NormalisedOrLeftAsTheyWere)
{
    const auto& c = GetParam();
    TestProcessor processor;
    KnobSet set(true, c.product);
    vy::Knob knob(processor.state, "gain", "Gain");
    const auto before = knob.slider.getRotaryParameters();
    knob.setSkin(&set.skin, "knobGain");
    const auto after = knob.slider.getRotaryParameters();
    if (c.start < 0)
    {
        EXPECT_EQ(after.startAngleRadians, before.startAngleRadians) << c.product;
        EXPECT_EQ(after.endAngleRadians, before.endAngleRadians) << c.product;
        return;
    }
    EXPECT_NEAR(after.startAngleRadians, c.start * degrees, 1.0e-4f) << c.product;
    EXPECT_NEAR(after.endAngleRadians, c.end * degrees, 1.0e-4f) << c.product;
}

INSTANTIATE_TEST_SUITE_P(
    Manifests, KnobAngles,
    ::testing::Values(AngleCase{ "{}", 210, 510 },
                      AngleCase{ R"({"knob": {"startDegrees": 0, "endDegrees": 270}})", 0, 270 },
                      AngleCase{ R"({"knob": {"startDegrees": -720, "endDegrees": -450}})", 0, 270 },
                      AngleCase{ R"({"knob": {"startDegrees": -3000, "endDegrees": -2900}})", 240, 340 },
                      // End not after start: left unchanged.
                      AngleCase{ R"({"knob": {"endDegrees": -150}})", -1, -1 },
                      // Impossible numbers: the fallback, which is the slider's own range.
                      AngleCase{ R"({"knob": {"startDegrees": -1e30, "endDegrees": 1e30}})", -1, -1 },
                      AngleCase{ R"({"knob": {"startDegrees": -1e999, "endDegrees": 0}})", -1, -1 }));

TEST(ValueWindowStates, ActiveOnlyWithArtAndWhileEnabled)
{
    TestProcessor processor;
    KnobSet set(true);
    vy::Knob knob(processor.state, "gain", "Gain");
    knob.setSize(90, 90);
    knob.setValueWindowEnabled(false);
    knob.setSkin(&set.skin, "knobGain");
    knob.mouseEnter(kittest::clickOn(knob.slider));
    EXPECT_FALSE(knob.valueWindow.isVisible()); // art, but the window is switched off

    knob.setValueWindowEnabled(true);
    knob.mouseEnter(kittest::clickOn(knob.slider));
    EXPECT_TRUE(knob.valueWindow.isVisible());
    EXPECT_EQ(knob.valueWindow.valueText, knob.slider.getTextFromValue(knob.slider.getValue()));
    EXPECT_EQ(knob.valueWindow.getDescription(), "Gain: " + knob.valueWindow.valueText);

    // While active, value changes rewrite the text.
    knob.slider.setValue(12.0, juce::sendNotificationSync);
    EXPECT_EQ(knob.valueWindow.valueText, knob.slider.getTextFromValue(12.0));

    // The pointer is not over the knob (no display): exit hides it.
    knob.mouseExit(kittest::clickOn(knob.slider));
    EXPECT_FALSE(knob.valueWindow.isVisible());

    knob.mouseEnter(kittest::clickOn(knob.slider));
    knob.setValueWindowEnabled(false);
    EXPECT_FALSE(knob.valueWindow.isVisible());
    const auto frozen = knob.valueWindow.valueText;
    knob.slider.setValue(-6.0, juce::sendNotificationSync);
    EXPECT_EQ(knob.valueWindow.valueText, frozen); // inactive: not updated

    knob.setValueWindowEnabled(true);
    knob.mouseEnter(kittest::clickOn(knob.slider));
    knob.setSkin(&set.skin, "knobMissing"); // losing the art makes it inactive and hides it
    EXPECT_FALSE(knob.valueWindow.isVisible());
}

// The value window shows a parameter's own text, never the float's digits
// ("67.9999924" for a drag that lands next to 68).
TEST(ValueWindowText, ShowsTheParametersOwnText)
{
    struct Case
    {
        const char* id;
        double value;
        const char* text;
    };
    for (const Case c : { Case { "mix", 67.9999924, "68 %" }, Case { "mix", 0.0, "0 %" }, Case { "gain", 12.0, "+12.0 dB" },
                          Case { "gain", -3.0000002, "-3.0 dB" }, Case { "gain", -0.01, "0.0 dB" } })
    {
        TestProcessor processor;
        KnobSet set(true);
        vy::Knob knob(processor.state, c.id, c.id);
        knob.setSize(90, 90);
        knob.setSkin(&set.skin, "knobGain");
        knob.mouseEnter(kittest::clickOn(knob.slider));
        knob.slider.setValue(c.value, juce::sendNotificationSync);
        EXPECT_EQ(knob.valueWindow.valueText, c.text) << c.id << " " << c.value;
    }
}

TEST(ValueWindowText, DescriptionAndNoRepeatNotification)
{
    vy::ValueWindow window("Drive");
    window.setText("3.2 dB", {});
    EXPECT_EQ(window.valueText, "3.2 dB");
    EXPECT_EQ(window.getDescription(), "Drive: 3.2 dB");
    window.setText("3.2 dB", "three point two");
    EXPECT_EQ(window.getDescription(), "Drive: three point two");
    EXPECT_EQ(window.getTitle(), "Drive");
    auto handler = window.createAccessibilityHandler();
    EXPECT_EQ(handler->getRole(), juce::AccessibilityRole::staticText);
}

TEST(ValueWindowPaint, FramedBoxWithoutSkinAndNothingWithPanelArt)
{
    vy::ValueWindow window("Gain");
    window.setSize(60, 20);
    window.setText("-3.0", {});
    const auto plain = window.createComponentSnapshot(window.getLocalBounds(), true, 1.0f);
    EXPECT_EQ(plain.getPixelAt(30, 1), vy::colours::background.darker(0.4f));
    EXPECT_GT(kittest::countPainted(plain, plain.getBounds()), 1000);

    KnobSet set(true);
    window.skin = &set.skin;
    window.setText("", {});
    const auto onPanel = window.createComponentSnapshot(window.getLocalBounds(), true, 1.0f);
    EXPECT_EQ(kittest::countPainted(onPanel, onPanel.getBounds()), 0);

    window.setSize(0, 20); // narrower than the outline's inset
    EXPECT_NO_FATAL_FAILURE(window.createComponentSnapshot({ 0, 0, 1, 20 }, true, 1.0f));
}
// A value too long for its window is drawn lower, never past the window's
// ends: in a glyph sheet's lettering, and in the body font.
TEST(ValueWindowPaint, LongValuesFitTheWindow)
{
    // A sheet of three 5 x 10 cells, "-1.", each its own colour.
    const std::vector<juce::Colour> cells{ juce::Colours::red, juce::Colours::lime, juce::Colours::blue };
    FixtureArt art;
    art.addJson("art_json", R"({"glyphs": {"order": "-1."}})").add("glyphs1x_png", kittest::stripBytes(5, 10, cells));
    const vy::ArtStore store(art.source());
    const auto skin = store.makeSkin();
    ASSERT_NE(skin.glyphs, nullptr);

    vy::ValueWindow window("Mix");
    window.skin = &skin;
    window.setSize(60, 20);
    window.setText("-1.11111111111", {}); // 14 glyphs, 87 px at the window's own text height

    // Painted with room on both sides, so ink past either end would show.
    constexpr int margin = 40;
    juce::Image image(juce::Image::ARGB, 60 + 2 * margin, 20, true);
    {
        juce::Graphics g(image);
        g.setOrigin(margin, 0);
        window.paint(g);
    }
    auto isGlyph = [&](juce::Colour c)
    {
        for (const auto& cell : cells)
            if (c.getAlpha() > 0 && std::abs(c.getRed() - cell.getRed()) + std::abs(c.getGreen() - cell.getGreen())
                                            + std::abs(c.getBlue() - cell.getBlue())
                                        < 60)
                return true;
        return false;
    };
    int inside = 0, outside = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (isGlyph(image.getPixelAt(x, y)))
                ++(x >= margin && x < margin + 60 ? inside : outside);
    EXPECT_EQ(outside, 0);
    EXPECT_GT(inside, 50);

    // The font's width does not scale exactly with its height: the fitted
    // area still holds the whole text.
    const juce::Rectangle<float> area(3.6f, 3.8f, 52.8f, 12.4f);
    for (const juce::String text : { "-12.345678901 dB", "1.0", "20000.000001 Hz" })
    {
        SCOPED_TRACE(text);
        const auto fitted = vy::fitValueText(vy::Skin{}, text, area, 1.0f);
        EXPECT_LE(vy::LookAndFeel::bodyFont(fitted.getHeight()).getStringWidthFloat(text), area.getWidth());
        EXPECT_EQ(fitted.getCentre(), area.getCentre());
        EXPECT_FLOAT_EQ(fitted.getWidth(), area.getWidth());
    }
    EXPECT_EQ(vy::fitValueText(vy::Skin{}, "1.0", area, 1.0f), area); // a short value keeps its height
}
} // namespace
