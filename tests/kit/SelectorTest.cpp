/*
 * Tests vy::Selector, a combo box that either cycles through its items on a left click or opens
 * the framework's popup, and that can paint itself from skin art with one film-strip frame per
 * item. Clicks go straight to mouseDown, and the results are read back at once. The art tests
 * build a skin from fixture control art plus a four-frame "curves" strip, paint the selector at 1x
 * and 2x, and compare sampled pixels with the expected frame colour. Without its art the selector
 * leaves painting to the framework and uses the palette text colour.
 */
#include "ControlPaint.h"
#include "KitFixtures.h"

#include <ArtStore.h>
#include <Colours.h>
#include <Selector.h>

#include <gtest/gtest.h>

namespace
{
using kittest::clickOn;
using kittest::near;
using kittest::paintAt;
using kittest::pixelAt;
using Mode = vy::Selector::Mode;

// The control art and a four-frame "curves" strip with no manifest entry,
// under an optional product manifest.
std::function<void(kittest::FixtureArt&)> selectorArt(const char* product = nullptr)
{
    // The lambda captures product by value, and every caller here passes a string literal, so the
    // pointer stays valid when the fixture runs the lambda.
    return [=](kittest::FixtureArt& art) {
        art.addSharedManifest();
        kittest::addControlArt(art);
        art.addStrip("curves", 40, 16, kittest::controlart::words);
        if (product != nullptr)
            art.addJson("art_json", product);
    };
}

void addItems(vy::Selector& selector, int count)
{
    // Item ids start at 1, since the framework treats id 0 as no item.
    for (int i = 0; i < count; ++i)
        selector.addItem("Item " + juce::String(i + 1), i + 1);
}

TEST(Selector, UnnamedWithTitleAndDefaults)
{
    vy::Selector selector("Curve", Mode::cycle);
    // The constructor's text becomes the title and the description, not the component name; the
    // art name defaults to "selector" and no skin is set.
    EXPECT_TRUE(selector.getName().isEmpty());
    EXPECT_EQ(selector.getTitle(), "Curve");
    EXPECT_EQ(selector.getDescription(), "Curve");
    EXPECT_EQ(selector.artName, "selector");
    EXPECT_EQ(selector.mode, Mode::cycle);
    EXPECT_EQ(selector.skin, nullptr);
    EXPECT_FALSE(selector.hasArt());
}

// selectedAfter uses -1 for no selection; changes counts the onChange calls made during the single
// click.
struct SelectorClickCase
{
    Mode mode;
    int items;
    int selectedBefore; // -1: nothing selected
    bool right;
    int selectedAfter;
    bool menu; // the framework's popup handling ran
    int changes;
};

class SelectorClicks : public ::testing::TestWithParam<SelectorClickCase>
{
};

TEST_P(SelectorClicks, CycleWrapAndRightClick)
{
    const auto& c = GetParam();
    vy::Selector selector("Curve", c.mode);
    selector.setSize(80, 20);
    addItems(selector, c.items);
    if (c.selectedBefore >= 0)
        selector.setSelectedItemIndex(c.selectedBefore, juce::dontSendNotification);
    int changes = 0;
    selector.onChange = [&] { ++changes; };

    // mouseDown is called directly, so the selection and the change count are checked with no
    // message loop running.
    selector.mouseDown(clickOn(selector, c.right));
    EXPECT_EQ(selector.getSelectedItemIndex(), c.selectedAfter);
    EXPECT_EQ(changes, c.changes); // synchronous
    EXPECT_EQ(selector.isPopupActive(), c.menu);
    // Closes any popup the click opened before the selector is destroyed.
    selector.hidePopup();
}

// In cycle mode a left click moves to the next item, wraps from the last to the first, and goes
// from no selection to the first; a single item stays put and reports no change. A right click in
// cycle mode, or a cycle selector with no items, opens the popup instead. Popup mode is the
// reverse: a left click opens the popup and a right click does nothing.
INSTANTIATE_TEST_SUITE_P(Cases, SelectorClicks,
                         ::testing::Values(SelectorClickCase{ Mode::cycle, 3, 2, false, 0, false, 1 },
                                           SelectorClickCase{ Mode::cycle, 3, 0, false, 1, false, 1 },
                                           SelectorClickCase{ Mode::cycle, 3, -1, false, 0, false, 1 },
                                           SelectorClickCase{ Mode::cycle, 1, 0, false, 0, false, 0 },
                                           SelectorClickCase{ Mode::cycle, 3, 2, true, 2, true, 0 },
                                           SelectorClickCase{ Mode::cycle, 0, -1, false, -1, true, 0 },
                                           SelectorClickCase{ Mode::popup, 3, 1, false, 1, true, 0 },
                                           SelectorClickCase{ Mode::popup, 3, 1, true, 1, false, 0 }));

TEST(Selector, TextColourFollowsTheArt)
{
    kittest::SkinSet set(selectorArt());
    vy::Selector selector("Curve", Mode::popup);
    selector.setSkin(&set.skin, "selector");
    EXPECT_TRUE(selector.hasArt());
    // With its art present, the text colour is transparent so the frame shows through; with
    // missing art or no skin it reverts to the palette text colour, while artName still records
    // the name that was asked for.
    EXPECT_EQ(selector.findColour(juce::ComboBox::textColourId), juce::Colours::transparentBlack);
    selector.setSkin(&set.skin, "missing");
    EXPECT_FALSE(selector.hasArt());
    EXPECT_EQ(selector.artName, "missing");
    EXPECT_EQ(selector.findColour(juce::ComboBox::textColourId), vy::colours::text);
    selector.setSkin(nullptr, "selector");
    EXPECT_FALSE(selector.hasArt());
}

struct SelectorFrameCase
{
    const char* artName;
    const char* product;
    int items;
    int selected;
    int frame;
    const std::vector<juce::Colour>* colours;
};

class SelectorFrames : public ::testing::TestWithParam<std::tuple<SelectorFrameCase, float>>
{
};

TEST_P(SelectorFrames, OneFramePerItemCappedAtTheLast)
{
    // Both the case and the scale are taken by value from the parameter tuple.
    const auto [c, scale] = GetParam();
    kittest::SkinSet set(selectorArt(c.product));
    vy::Selector selector("Curve", Mode::cycle);
    selector.setBounds(0, 0, 80, 24);
    addItems(selector, c.items);
    if (c.selected >= 0)
        selector.setSelectedItemIndex(c.selected, juce::dontSendNotification);
    selector.setSkin(&set.skin, c.artName);
    const auto image = paintAt(selector, scale);
    const auto expected = kittest::controlArtAt((*c.colours)[(size_t) c.frame], scale);
    // The item's text is transparent over the art: the frame shows unchanged.
    for (const float x : { 2.0f, 20.0f })
        EXPECT_TRUE(near(pixelAt(image, scale, x, 12), expected))
            << x << " " << pixelAt(image, scale, x, 12).toString();
}

const auto* const selectorColours = &kittest::controlart::selector;
const auto* const curveColours = &kittest::controlart::words;

// Index 1 of 3 shows frame 1, index 4 of 5 is capped at the last frame, 2, and no selection shows
// frame 0. With the manifest giving curves 4 frames, item 1 of 2 shows frame 1 rather than the
// wide second half.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectorFrames,
    ::testing::Combine(::testing::Values(SelectorFrameCase{ "selector", nullptr, 3, 1, 1, selectorColours },
                                         SelectorFrameCase{ "selector", nullptr, 5, 4, 2, selectorColours },
                                         SelectorFrameCase{ "selector", nullptr, 3, -1, 0, selectorColours },
                                         // No manifest entry: one frame per item.
                                         SelectorFrameCase{ "curves", nullptr, 4, 3, 3, curveColours },
                                         // ... so with two items the strip is read as two wide frames.
                                         SelectorFrameCase{ "curves", nullptr, 2, 1, 2, curveColours },
                                         SelectorFrameCase{ "curves", R"({"frames": {"curves": 4}})", 2, 1, 1,
                                                            curveColours }),
                       ::testing::Values(1.0f, 2.0f)));

// Missing art leaves the whole box to the framework: more than 80 x 20 pixels get painted, and the
// centre matches none of the art's colours.
TEST(Selector, WithoutItsArtTheFrameworkPaintsTheBox)
{
    kittest::SkinSet set(selectorArt());
    vy::Selector selector("Curve", Mode::popup);
    selector.setBounds(0, 0, 80, 24);
    addItems(selector, 3);
    selector.setSelectedItemIndex(0, juce::dontSendNotification);
    selector.setSkin(&set.skin, "missing");
    const auto image = paintAt(selector, 1.0f);
    // The framework's box: painted, and in none of the art's colours.
    EXPECT_GT(kittest::countPainted(image, image.getBounds()), 80 * 20);
    for (const auto& colour : kittest::controlart::selector)
        EXPECT_FALSE(near(image.getPixelAt(40, 12), colour));
}
} // namespace
