// The art as the editor receives it: the embedded table read through the
// kit's store finds every layer the editor draws at all three densities, and
// the layered manifest gives the editor the rects, canvas and glyph order.

#include <gtest/gtest.h>

#include "ArtLayers.h"
#include "ArtStore.h"
#include "VYArt.h"

namespace
{
using namespace tarnwick::art;

const vy::ArtStore& store()
{
    static const vy::ArtStore built ({ VYArt::namedResourceList, VYArt::namedResourceListSize,
                                       VYArt::getNamedResource });
    return built;
}
} // namespace

TEST (EmbeddedArt, HoldsEveryLayerTheEditorDrawsAndNothingElse)
{
    const auto names = allLayerNames();
    EXPECT_EQ (store().images.size(), names.size());
    for (const auto& name : names)
    {
        const auto* image = store().find (name);
        ASSERT_NE (image, nullptr) << name;
        EXPECT_EQ (image->maxScale, 3) << name;
        for (int density : { 1, 2, 3 })
            EXPECT_EQ (image->scaleFor ((float) density), density) << name;
    }
}

TEST (EmbeddedArt, ManifestGivesTheEditorItsCanvasAndRects)
{
    const auto& manifest = store().manifest;
    EXPECT_EQ (manifest.designSize ({}), juce::Point<int> (634, 840));
    EXPECT_EQ (manifest.rect ("knobDrive", {}), juce::Rectangle<float> (175.22f, 206.85f, 84.86f, 84.86f));
    EXPECT_EQ (manifest.rect ("faderTravel", {}), juce::Rectangle<float> (59.71f, 713.24f, 59.71f, 812.01f));
    EXPECT_TRUE (manifest.hasRect ("vuNeedlePivot"));
    EXPECT_TRUE (manifest.hasRect ("vuWindow"));
    EXPECT_EQ (manifest.glyphOrder ({}), "0123456789.-+% ABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

TEST (EmbeddedArt, SkinFindsThePanelAndTheGlyphSheet)
{
    const auto skin = store().makeSkin();
    EXPECT_NE (skin.panel, nullptr);
    EXPECT_NE (skin.glyphs, nullptr);
    // The product draws its knobs from their own art; none of the kit's stock pieces ship.
    EXPECT_EQ (skin.knob, nullptr);
    EXPECT_EQ (skin.lettering, nullptr);
}
