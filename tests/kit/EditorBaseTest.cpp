/*
 * Checks how the editor base sizes and lays itself out against a 634 x 840 design canvas: the
 * centred design area and its UI scale, the opening scale picked for a screen, the resize limits
 * and how a small room lowers them, manifest rectangles mapped into pixels, header and panel
 * painting, the about panel behind the logo badge, and the look-and-feel's popup menus. Each test
 * builds a TestProcessor and a TestEditor, sets a size and reads the results back. Art comes
 * either from an empty vy::ArtSource or from a FixtureArt filled by addProductLikeArt.
 */
#include "TestEditor.h"

#include <Colours.h>

#include <gtest/gtest.h>

namespace
{
using kittest::FixtureArt;
using kittest::TestEditor;
using kittest::TestProcessor;

// One editor size, with the design area and UI scale that size must yield.
struct AreaCase
{
    int width, height;
    juce::Rectangle<int> area;
    float uiScale;
};

class DesignArea : public ::testing::TestWithParam<AreaCase>
{
};

// The skin's scale is checked as well, so a resize must pass the new UI scale on to the skin and
// not only to the editor.
TEST_P(DesignArea, LargestCentredCanvasAndItsScale)
{
    const auto& c = GetParam();
    TestProcessor processor;
    TestEditor editor(processor, vy::ArtSource{});
    editor.setSize(c.width, c.height);
    EXPECT_EQ(editor.getDesignArea(), c.area);
    EXPECT_FLOAT_EQ(editor.getUiScale(), c.uiScale);
    EXPECT_FLOAT_EQ(editor.skin.scale, c.uiScale);
}

// Worked cases: at 700 x 840 the 66 spare pixels split 33 and 33; at 701 the odd pixel goes to the
// right margin, so x stays 33; at 634 x 1000 the 160 spare rows split 80 and 80. At 380 x 504 the
// width limits the scale to 380 / 634, which leaves a canvas 503 rows tall; at 400 x 210 the
// height limits it to 0.25.
INSTANTIATE_TEST_SUITE_P(
    Sizes, DesignArea,
    ::testing::Values(AreaCase{ 634, 840, { 0, 0, 634, 840 }, 1.0f }, AreaCase{ 700, 840, { 33, 0, 634, 840 }, 1.0f },
                      AreaCase{ 701, 840, { 33, 0, 634, 840 }, 1.0f }, AreaCase{ 634, 1000, { 0, 80, 634, 840 }, 1.0f },
                      AreaCase{ 951, 1260, { 0, 0, 951, 1260 }, 1.5f },
                      AreaCase{ 380, 504, { 0, 1, 380, 503 }, 380.0f / 634.0f },
                      // 634 x 0.25 = 158.5 and 634 x 0.75 = 475.5: halves go to the even neighbour.
                      AreaCase{ 400, 210, { 121, 0, 158, 210 }, 158.0f / 634.0f },
                      AreaCase{ 600, 630, { 62, 0, 476, 630 }, 476.0f / 634.0f }));

// When the canvas size given has no area, the design area is the whole editor at scale 1.
TEST(DesignAreaWithoutCanvas, IsTheWholeEditor)
{
    TestProcessor processor;
    TestEditor flat(processor, 0, 0);
    flat.setSize(300, 200);
    EXPECT_EQ(flat.getDesignArea(), juce::Rectangle<int>(0, 0, 300, 200));
    EXPECT_EQ(flat.getUiScale(), 1.0f);

    // With only the height zero, the scale follows the width: 300 pixels wide over the 100 given
    // is 3.
    TestEditor noHeight(processor, 100, 0);
    noHeight.setSize(300, 200);
    EXPECT_EQ(noHeight.getDesignArea(), juce::Rectangle<int>(0, 0, 300, 200));
    EXPECT_FLOAT_EQ(noHeight.getUiScale(), 3.0f);
}

struct RoomCase
{
    float width, height;
    float scale;
    int editorWidth, editorHeight;
};

class OpeningScale : public ::testing::TestWithParam<RoomCase>
{
};

TEST_P(OpeningScale, FitsTheRoom)
{
    const auto& c = GetParam();
    // The canvas size is passed in, so this static function needs no editor.
    const float s = vy::EditorBase::openingScaleForRoom(c.width, c.height, 634, 840);
    EXPECT_NEAR(s, c.scale, 1.0e-6f);
    EXPECT_EQ(juce::roundToInt(634.0f * s), c.editorWidth);
    EXPECT_EQ(juce::roundToInt(840.0f * s), c.editorHeight);
}

INSTANTIATE_TEST_SUITE_P(Rooms, OpeningScale,
                         ::testing::Values(RoomCase{ 1920, 1080, 1.0f, 634, 840 },
                                           RoomCase{ 2560, 1440, 1.2f, 761, 1008 },
                                           RoomCase{ 3840, 2160, 1.5f, 951, 1260 },
                                           RoomCase{ 1366, 768, 0.822857f, 522, 691 },
                                           RoomCase{ 640, 480, 0.6f, 380, 504 }, RoomCase{ 0, 1080, 1.5f, 951, 1260 },
                                           RoomCase{ 1920, -5, 1.5f, 951, 1260 }));

// A canvas side of zero or below leaves the scale at 1, whether it is given to openingScaleForRoom
// or to openingScale.
TEST(OpeningScaleEdges, NoCanvasOpensAtOne)
{
    EXPECT_EQ(vy::EditorBase::openingScaleForRoom(1920, 1080, 0, 840), 1.0f);
    EXPECT_EQ(vy::EditorBase::openingScaleForRoom(1920, 1080, 634, -1), 1.0f);
    EXPECT_EQ(vy::EditorBase::openingScale(0, 0), 1.0f);
}

// setDefaultSize opens at openingScale's size for the real screen, so the expected size is
// computed the same way rather than fixed. At least one layout pass must have run.
TEST(DefaultSize, ResizableWithLimitsAndOpeningSize)
{
    TestProcessor processor;
    TestEditor editor(processor, vy::ArtSource{});
    editor.setDefaultSize();
    EXPECT_TRUE(editor.isResizable());
    const auto s = vy::EditorBase::openingScale(634, 840);
    EXPECT_EQ(editor.getWidth(), juce::roundToInt(634.0f * s));
    EXPECT_EQ(editor.getHeight(), juce::roundToInt(840.0f * s));
    auto* constrainer = editor.getConstrainer();
    ASSERT_NE(constrainer, nullptr);
    // The smallest size, 380 x 504, is the canvas at 0.6.
    EXPECT_EQ(constrainer->getMinimumWidth(), 380);
    EXPECT_EQ(constrainer->getMinimumHeight(), 504);
    EXPECT_EQ(constrainer->getMaximumWidth(), 6000);
    EXPECT_EQ(constrainer->getMaximumHeight(), 6000);
    EXPECT_GE(editor.layouts, 1);
}

struct RoomLimitCase
{
    int roomWidth, roomHeight;
    int minimumWidth, minimumHeight;
};

class RoomLimit : public ::testing::TestWithParam<RoomLimitCase>
{
};

// A room that cannot hold the usual smallest size lowers it in proportion, to
// half the canvas at most; a larger room brings the usual one back.
TEST_P(RoomLimit, LowersTheSmallestSizeOnlyAsFarAsTheRoomNeeds)
{
    const auto& c = GetParam();
    TestProcessor processor;
    TestEditor editor(processor, vy::ArtSource{});
    editor.setDefaultSize();
    // Squeezing into 300 x 300 first shows that a later, larger room restores the limits instead
    // of only ever lowering them.
    editor.limitToRoom({ 300, 300 });
    editor.limitToRoom({ c.roomWidth, c.roomHeight });
    auto* constrainer = editor.getConstrainer();
    ASSERT_NE(constrainer, nullptr);
    EXPECT_EQ(constrainer->getMinimumWidth(), c.minimumWidth);
    EXPECT_EQ(constrainer->getMinimumHeight(), c.minimumHeight);
    EXPECT_EQ(constrainer->getMaximumWidth(), 6000);
    EXPECT_GE(editor.getWidth(), c.minimumWidth);
    EXPECT_GE(editor.getHeight(), c.minimumHeight);
    // squeezedSize stays half the canvas, 317 x 420, whatever room was given.
    EXPECT_EQ(editor.squeezedSize(), juce::Rectangle<int>(317, 420));
}

// An 800 x 426 room is limited by height: 634 x 426 / 840 = 321.5, which rounds to 322. A 340 x
// 900 room is limited by width: 840 x 340 / 634 is about 450.47, giving 450. Rooms smaller than
// 317 x 420, even 0 x 0, stop at that floor.
INSTANTIATE_TEST_SUITE_P(Rooms, RoomLimit,
                         ::testing::Values(RoomLimitCase{ 1920, 1080, 380, 504 }, RoomLimitCase{ 380, 504, 380, 504 },
                                           RoomLimitCase{ 800, 426, 322, 426 }, RoomLimitCase{ 340, 900, 340, 450 },
                                           RoomLimitCase{ 317, 420, 317, 420 }, RoomLimitCase{ 200, 100, 317, 420 },
                                           RoomLimitCase{ 0, 0, 317, 420 }));

TEST(Placing, ManifestRectsScaleWithTheEditor)
{
    TestProcessor processor;
    FixtureArt art;
    kittest::addProductLikeArt(art);
    TestEditor editor(processor, art.source());
    editor.setSize(951, 1260);
    // At 951 x 1260 the scale is 1.5, so 876, 1185, 66, 66 on screen is 584, 790, 44, 44 on the
    // canvas.
    EXPECT_EQ(editor.logoBounds(), juce::Rectangle<int>(876, 1185, 66, 66));
    EXPECT_EQ(editor.logoBadge.getBounds(), juce::Rectangle<int>(876, 1185, 66, 66));
    EXPECT_TRUE(editor.logoBadge.isVisible());
    EXPECT_EQ(editor.getContentArea(), juce::Rectangle<int>(0, 0, 951, 1260));
    EXPECT_EQ(editor.content, editor.getContentArea());
    // knobA's 150, 150, 120, 120 is 100, 100, 80, 80 times 1.5. A name that the manifest lacks
    // uses the fallback rectangle given, scaled the same way.
    EXPECT_EQ(editor.place("knobA", {}), juce::Rectangle<int>(150, 150, 120, 120));
    EXPECT_EQ(editor.place("missing", { 10, 10, 20, 20 }), juce::Rectangle<int>(15, 15, 30, 30));

    editor.setSize(1051, 1260); // 50 pixels of margin each side
    // The height still fixes the scale at 1.5, so the knob moves right by the 50-pixel margin and
    // keeps its size.
    EXPECT_EQ(editor.place("knobA", {}), juce::Rectangle<int>(200, 150, 120, 120));
}

// Coordinates near the float limit must come out clamped to plus or minus 2^28 rather than
// overflowing the int conversion, while the small height of 10 still scales normally to 15.
TEST(Placing, AbsurdRectsAreClampedNotOverflowed)
{
    TestProcessor processor;
    FixtureArt art;
    art.addJson("art_json", R"({"layout": {"huge": [3e38, -3e38, 3e38, 10]}})");
    TestEditor editor(processor, art.source());
    editor.setSize(951, 1260);
    const auto r = editor.place("huge", {});
    EXPECT_EQ(r.getX(), 1 << 28);
    EXPECT_EQ(r.getY(), -(1 << 28));
    EXPECT_EQ(r.getHeight(), 15);
}

TEST(ContentArea, WithoutArtInsideMarginsBelowTheHeader)
{
    TestProcessor processor;
    TestEditor editor(processor, vy::ArtSource{});
    editor.setSize(634, 840);
    // Without art, the content sits inside a 12-pixel margin and below a 42-pixel header at scale
    // 1: 840 - 42 - 12 = 786. At 1.5 these become 18 and 63, giving 951 - 36 = 915 wide and 1260 -
    // 63 - 18 = 1179 tall.
    EXPECT_EQ(editor.getContentArea(), juce::Rectangle<int>(12, 42, 610, 786));
    editor.setSize(951, 1260);
    EXPECT_EQ(editor.getContentArea(), juce::Rectangle<int>(18, 63, 915, 1179));
    EXPECT_EQ(editor.logoBounds(), juce::Rectangle<int>(897, 4, 36, 36)); // round(4.5) is 4
    // With no art the badge is hidden.
    EXPECT_FALSE(editor.logoBadge.isVisible());
}

TEST(ContentArea, ALayoutEntryAloneIsEnough)
{
    TestProcessor processor;
    FixtureArt art;
    kittest::addProductLikeArt(art, false, true);
    TestEditor editor(processor, art.source());
    editor.setSize(634, 840);
    // A manifest layout entry on its own, without panel art, already makes the content area the
    // whole editor.
    EXPECT_EQ(editor.getContentArea(), juce::Rectangle<int>(0, 0, 634, 840));
    // Without panel art the badge keeps the header's corner, not the manifest's "logo".
    EXPECT_EQ(editor.logoBounds(), juce::Rectangle<int>(598, 3, 24, 24));
    EXPECT_TRUE(editor.logoBadge.isVisible());
}

TEST(ControlParameterIndex, MinusOneOutsideAax)
{
    TestProcessor processor;
    TestEditor editor(processor, vy::ArtSource{});
    juce::Component child;
    child.getProperties().set(vy::controlParameterProperty(), 1);
    editor.addAndMakeVisible(child);
    // Outside an AAX build the index is -1 both for a child carrying the property and for the
    // editor itself.
    EXPECT_EQ(editor.getControlParameterIndex(child), -1);
    EXPECT_EQ(editor.getControlParameterIndex(editor), -1);
    // The identifier's text is pinned here so that a change to it cannot go unnoticed.
    EXPECT_EQ(vy::controlParameterProperty().toString(), "vyControlParameterIndex");
}

TEST(EditorPainting, PanelArtFillsTheDesignArea)
{
    TestProcessor processor;
    FixtureArt art;
    kittest::addProductLikeArt(art);
    TestEditor editor(processor, art.source());
    // At 734 pixels wide there is a 50-pixel margin each side of the canvas, so x = 10 falls in
    // the margin, and the badge point at 600, 790 on the canvas lands at 650, 810 in the editor.
    editor.setSize(734, 840);
    const auto image = editor.createComponentSnapshot(editor.getLocalBounds(), true, 1.0f);
    EXPECT_EQ(image.getPixelAt(10, 400), vy::colours::background);              // margin
    EXPECT_EQ(image.getPixelAt(360, 400), juce::Colour(0xff303a40u));           // panel
    EXPECT_EQ(image.getPixelAt(50 + 600, 790 + 20), juce::Colour(0xffc0a040u)); // badge
}

TEST(EditorPainting, DrawnHeaderWithoutArt)
{
    TestProcessor processor;
    TestEditor editor(processor, vy::ArtSource{});
    editor.setSize(634, 840);
    const auto image = editor.createComponentSnapshot(editor.getLocalBounds(), true, 1.0f);
    // The rule under the header is on row 30 and begins at the 12-pixel margin, which is why
    // column 5 stays background.
    EXPECT_EQ(image.getPixelAt(300, 30), vy::colours::outline);  // the rule under the header
    EXPECT_EQ(image.getPixelAt(5, 30), vy::colours::background); // starts at the margin
    EXPECT_EQ(image.getPixelAt(300, 400), vy::colours::background);
    // Name on the left, version on the right: text pixels in both halves of the header.
    int left = 0, right = 0;
    // Only header rows 0 to 29 between the margins are scanned, split at 317, which is half of
    // 634. More than 20 non-background pixels on each side counts as text.
    for (int y = 0; y < 30; ++y)
        for (int x = 12; x < 622; ++x)
            (x < 317 ? left : right) += image.getPixelAt(x, y) != vy::colours::background ? 1 : 0;
    EXPECT_GT(left, 20);
    EXPECT_GT(right, 20);
}

// The panel is created on the first logo click only. After that it is hidden and shown again
// rather than rebuilt, and it is resized to the editor each time it opens.
TEST(AboutPanel, OpensOverTheEditorAndIsReused)
{
    TestProcessor processor;
    FixtureArt art;
    kittest::addProductLikeArt(art);
    TestEditor editor(processor, art.source());
    editor.setSize(634, 840);
    EXPECT_EQ(editor.aboutPanel, nullptr);

    // The badge must have a click handler wired to it, and calling that handler is what opens the
    // panel.
    ASSERT_TRUE(editor.logoBadge.onClick != nullptr);
    editor.logoBadge.onClick();
    ASSERT_NE(editor.aboutPanel, nullptr);
    auto* panel = editor.aboutPanel.get();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->getBounds(), editor.getLocalBounds());
    EXPECT_EQ(panel->nameLabel.getText(), "Tarnwick");
    EXPECT_EQ(panel->versionLabel.getText(), "Version 0.1.3");
    EXPECT_EQ(panel->makerLabel.getText(), "Free, from Wendlebrook.");
    EXPECT_EQ(panel->linkButton.getTitle(), "Open " + panel->linkButton.getButtonText());
    EXPECT_EQ(panel->closeButton.getButtonText(), "Close");
    // At 634 x 840 the 300-wide block is centred: (634 - 300) / 2 = 167. From the name's top to
    // the close button's bottom the block is 475 + 28 - 337 = 166 tall, and (840 - 166) / 2 = 337.
    EXPECT_EQ(panel->nameLabel.getBounds(), juce::Rectangle<int>(167, 337, 300, 38));
    EXPECT_EQ(panel->linkButton.getBounds(), juce::Rectangle<int>(167, 443, 300, 28));
    EXPECT_EQ(panel->closeButton.getBounds(), juce::Rectangle<int>(167, 475, 300, 28));

    // Closing hides the panel but keeps it, so the next click reuses the same object.
    panel->closeButton.onClick();
    EXPECT_FALSE(panel->isVisible());

    editor.setSize(700, 900);
    // logoClicked is the same path as the badge's click: the pointer must not change, and the
    // bounds must follow the new editor size.
    editor.logoClicked();
    EXPECT_EQ(editor.aboutPanel.get(), panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->getBounds(), juce::Rectangle<int>(0, 0, 700, 900));
}

struct PanelCase
{
    int width, height;
    juce::Rectangle<int> name, close;
};

class AboutPanelLayout : public ::testing::TestWithParam<PanelCase>
{
};

// The block keeps its 166-pixel height and 300-pixel width where there is room; a narrower panel
// shrinks only the width.
TEST_P(AboutPanelLayout, CentredBlockNeverSqueezed)
{
    const auto& c = GetParam();
    vy::EditorBase::AboutPanel panel;
    panel.setSize(c.width, c.height);
    EXPECT_EQ(panel.nameLabel.getBounds(), c.name);
    EXPECT_EQ(panel.closeButton.getBounds(), c.close);
}

// 380 x 504 gives x = (380 - 300) / 2 = 40 and y = (504 - 166) / 2 = 169. At 200 x 300 the width
// falls to 200 - 2 x 12 = 176, and y = 67. At 400 x 100 the block is not squeezed, so y = (100 -
// 166) / 2 = -33 and it runs past both edges.
INSTANTIATE_TEST_SUITE_P(Sizes, AboutPanelLayout,
                         ::testing::Values(PanelCase{ 380, 504, { 40, 169, 300, 38 }, { 40, 307, 300, 28 } },
                                           PanelCase{ 200, 300, { 12, 67, 176, 38 }, { 12, 205, 176, 28 } },
                                           PanelCase{ 400, 100, { 50, -33, 300, 38 }, { 50, 105, 300, 28 } }));
} // namespace

namespace
{
// The badge is painted straight into an image for each state: plain draws the logo corner to
// corner, pressed draws it inset, hovered adds a lighter ellipse in the middle, and pressed while
// hovered adds no wash.
TEST(LogoBadge, DrawsTheLogoSunkWhenPressedAndWashedWhenHovered)
{
    TestProcessor processor;
    FixtureArt art;
    kittest::addProductLikeArt(art);
    TestEditor editor(processor, art.source());
    editor.setSize(634, 840);
    auto& badge = editor.logoBadge;
    badge.setSize(50, 50);
    const auto paint = [&](bool highlighted, bool down)
    {
        juce::Image image(juce::Image::ARGB, 50, 50, true);
        juce::Graphics g(image);
        badge.paintButton(g, highlighted, down);
        return image;
    };
    const juce::Colour logo(0xffc0a040u);
    EXPECT_EQ(paint(false, false).getPixelAt(1, 1), logo);
    const auto pressed = paint(false, true); // 4 % of 50 is 2 pixels on every side
    EXPECT_EQ(pressed.getPixelAt(1, 1).getAlpha(), 0);
    EXPECT_EQ(pressed.getPixelAt(2, 2), logo);
    EXPECT_EQ(pressed.getPixelAt(48, 48).getAlpha(), 0);
    const auto hovered = paint(true, false);
    EXPECT_GT(hovered.getPixelAt(25, 25).getBrightness(), logo.getBrightness());
    EXPECT_EQ(hovered.getPixelAt(1, 1), logo); // the wash is an ellipse
    // Pressed while hovered leaves out the wash, so the centre keeps the logo colour.
    EXPECT_EQ(paint(true, true).getPixelAt(25, 25), logo);

    // A badge built on its own, with no skin, draws nothing even when hovered.
    vy::EditorBase::LogoBadge unskinned;
    unskinned.setSize(50, 50);
    juce::Image image(juce::Image::ARGB, 50, 50, true);
    juce::Graphics g(image);
    unskinned.paintButton(g, true, false);
    EXPECT_EQ(kittest::countPainted(image, image.getBounds()), 0);
}

// Item count, editor height, and whether the popup must open at the first item.
struct ComboCase
{
    int items;
    int editorHeight;
    bool opensAtFirstItem;
};

class ComboBoxMenu : public ::testing::TestWithParam<ComboCase>
{
};

// Rows of 20 pixels: n x 20 + 2 x border + 8 must stay below the editor's height less 31.
TEST_P(ComboBoxMenu, OpensAtTheFirstItemWhenEverythingFits)
{
    const auto& c = GetParam();
    TestProcessor processor;
    TestEditor editor(processor, vy::ArtSource{});
    editor.setSize(634, c.editorHeight);
    juce::ComboBox box;
    for (int i = 1; i <= c.items; ++i)
        box.addItem("Item " + juce::String(i), i);
    // The last item is selected, so the options differ according to whether the menu keeps that
    // item in view or opens from the top.
    box.setSelectedId(c.items, juce::dontSendNotification);
    editor.addAndMakeVisible(box);
    juce::Label label;
    label.setSize(100, 20);
    const auto options = editor.lookAndFeel.getOptionsForComboBoxPopupMenu(box, label);
    EXPECT_EQ(options.getItemThatMustBeVisible() == 0, c.opensAtFirstItem);
    // Whatever the height, the menu is parented to the editor that holds the combo box.
    EXPECT_EQ(editor.lookAndFeel.getParentComponentForMenuOptions(options), &editor);
}

// The default border is 2: 10 items need 20 x 10 + 4 + 8 = 212 < height - 31.
INSTANTIATE_TEST_SUITE_P(Heights, ComboBoxMenu,
                         ::testing::Values(ComboCase{ 10, 244, true }, ComboCase{ 10, 243, false },
                                           ComboCase{ 3, 840, true }, ComboCase{ 60, 840, false }));

// With no explicit parent and no target component, the look-and-feel gives no parent; an explicit
// parent is returned unchanged.
TEST(MenuParent, DefaultWithoutParentOrTarget)
{
    vy::LookAndFeel lf;
    EXPECT_EQ(lf.getParentComponentForMenuOptions(juce::PopupMenu::Options()), nullptr);
    juce::Component parent;
    EXPECT_EQ(lf.getParentComponentForMenuOptions(juce::PopupMenu::Options().withParentComponent(&parent)), &parent);
}
} // namespace
