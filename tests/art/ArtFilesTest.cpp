// The baked art as the editor needs it: every layer it draws exists at three
// densities with sizes that match its layout rect, the manifest describes the
// design canvas, and knob art carries no light that would turn with the knob.

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include "ArtLayers.h"

#include <algorithm>
#include <set>

namespace
{
using namespace tarnwick::art;

const juce::File sourceDir { TARNWICK_SOURCE_DIR };
const juce::File artDir = sourceDir.getChildFile ("art");
const juce::File commonArtDir = sourceDir.getChildFile ("common/art");

const juce::var& manifest()
{
    static const juce::var parsed = juce::JSON::parse (artDir.getChildFile ("art.json"));
    return parsed;
}

juce::Rectangle<float> layoutRect (const juce::String& name)
{
    const auto entry = manifest()["layout"][juce::Identifier (name)];
    if (! entry.isArray() || entry.size() != 4)
        return {};
    return { (float) entry[0], (float) entry[1], (float) entry[2], (float) entry[3] };
}

juce::File layerFile (const juce::String& name, int density)
{
    const auto& dir = name == "logo" ? commonArtDir : artDir;
    return dir.getChildFile (name + "@" + juce::String (density) + "x.png");
}

juce::Image loadLayer (const juce::String& name, int density)
{
    return juce::ImageFileFormat::loadFrom (layerFile (name, density));
}
} // namespace

TEST (ArtManifest, DescribesTheDesignCanvas)
{
    ASSERT_TRUE (manifest().isObject());
    EXPECT_EQ ((int) manifest()["design"]["width"], 634);
    EXPECT_EQ ((int) manifest()["design"]["height"], 840);
    EXPECT_EQ (layoutRect ("content"), juce::Rectangle<float> (0, 0, 634, 840));
    EXPECT_EQ (layoutRect ("logo"), juce::Rectangle<float> (584, 790, 44, 44));
}

TEST (ArtManifest, EveryLayoutEntryIsFourNumbers)
{
    auto* layout = manifest()["layout"].getDynamicObject();
    ASSERT_NE (layout, nullptr);
    // The editor's 146 entries plus the kit's "content" and "logo".
    EXPECT_EQ (layout->getProperties().size(), 148);
    for (const auto& entry : layout->getProperties())
    {
        ASSERT_TRUE (entry.value.isArray()) << entry.name.toString();
        ASSERT_EQ (entry.value.size(), 4) << entry.name.toString();
        for (const auto& v : *entry.value.getArray())
            EXPECT_TRUE (v.isInt() || v.isDouble()) << entry.name.toString();
    }
}

TEST (ArtFolders, HoldOnlyTheLayersTheEditorDraws)
{
    std::set<std::string> found;
    for (const auto& dir : { artDir, commonArtDir })
        for (const auto& file : dir.findChildFiles (juce::File::findFiles, false, "*.png"))
        {
            const auto name = file.getFileNameWithoutExtension();
            ASSERT_TRUE (name.matchesWildcard ("*@?x", false)) << file.getFileName();
            found.insert (name.upToLastOccurrenceOf ("@", false, false).toStdString());
        }
    const auto expected = allLayerNames();
    EXPECT_EQ (found, std::set<std::string> (expected.begin(), expected.end()));
}

class ArtLayer : public ::testing::TestWithParam<std::string>
{
};

TEST_P (ArtLayer, HasThreeDensitiesSizedFromItsRect)
{
    const juce::String name (GetParam());
    const auto one = loadLayer (name, 1);
    ASSERT_TRUE (one.isValid()) << layerFile (name, 1).getFullPathName();

    for (int density : { 2, 3 })
    {
        const auto image = loadLayer (name, density);
        ASSERT_TRUE (image.isValid()) << layerFile (name, density).getFullPathName();
        EXPECT_EQ (image.getWidth(), one.getWidth() * density) << name;
        EXPECT_EQ (image.getHeight(), one.getHeight() * density) << name;
    }

    // A layer is stretched over its rect, so its 1x image is the rect in whole pixels.
    const auto area = name == "panel" ? juce::Rectangle<float> (0, 0, 634, 840) : layoutRect (name);
    if (name != "glyphs")
    {
        ASSERT_FALSE (area.isEmpty()) << name << " has no layout rect";
        EXPECT_EQ (one.getWidth(), juce::roundToInt (area.getWidth())) << name;
        EXPECT_EQ (one.getHeight(), juce::roundToInt (area.getHeight())) << name;
    }
}

INSTANTIATE_TEST_SUITE_P (Every, ArtLayer, ::testing::ValuesIn (allLayerNames()),
                          [] (const auto& info) { return info.param; });

TEST (GlyphSheet, FollowsTheCharsetTemplate)
{
    const auto charset = juce::JSON::parse (commonArtDir.getChildFile ("charset.json"));
    const auto order = manifest()["glyphs"]["order"].toString();
    ASSERT_TRUE (order.isNotEmpty());
    EXPECT_EQ (order, charset["order"].toString());

    const auto sheet = loadLayer ("glyphs", 1);
    ASSERT_TRUE (sheet.isValid());
    EXPECT_EQ (sheet.getWidth(), (int) charset["sheet"]["width"]);
    EXPECT_EQ (sheet.getHeight(), (int) charset["sheet"]["height"]);
    EXPECT_EQ (sheet.getWidth(), order.length() * (int) charset["cell"]["width"]);
}

class KnobArt : public ::testing::TestWithParam<const char*>
{
};

// The knob's image is turned as a whole; light that is not the same all round
// would turn with it. Away from the pointer (at twelve o'clock) the picture
// must look the same at three, six and nine o'clock, and the corners outside
// the knob stay clear for the plate underneath.
TEST_P (KnobArt, IsSquareAndLitTheSameAllRound)
{
    const auto image = loadLayer (GetParam(), 3);
    ASSERT_TRUE (image.isValid());
    ASSERT_EQ (image.getWidth(), image.getHeight());

    const int size = image.getWidth();
    const float c = (float) size * 0.5f;
    auto at = [&] (float radius, float degrees)
    {
        const auto a = juce::degreesToRadians (degrees);
        return image.getPixelAt (juce::roundToInt (c + radius * std::sin (a) - 0.5f),
                                 juce::roundToInt (c - radius * std::cos (a) - 0.5f));
    };

    for (float share : { 0.12f, 0.2f, 0.3f, 0.36f, 0.43f })
    {
        const float radius = share * (float) size;
        const auto right = at (radius, 90.0f);
        for (float degrees : { 180.0f, 270.0f })
        {
            const auto other = at (radius, degrees);
            EXPECT_NEAR (right.getBrightness(), other.getBrightness(), 0.04f)
                << GetParam() << " at radius " << share << ", " << degrees << " degrees";
            EXPECT_NEAR (right.getFloatAlpha(), other.getFloatAlpha(), 0.04f) << GetParam();
        }
    }

    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (size - 1, size - 1).getAlpha(), 0);
    // The pointer is lighter than the cap beside it.
    EXPECT_GT (at (0.32f * (float) size, 0.0f).getBrightness(), at (0.32f * (float) size, 90.0f).getBrightness() + 0.2f)
        << GetParam();
}

INSTANTIATE_TEST_SUITE_P (Every, KnobArt, ::testing::ValuesIn (knobNames),
                          [] (const auto& info) { return std::string (info.param); });

namespace
{
// The panel at 3x, sampled at a design point.
juce::Colour panelAt (float x, float y)
{
    static const auto panel = loadLayer ("panel", 3);
    return panel.getPixelAt (juce::roundToInt (x * 3.0f - 0.5f), juce::roundToInt (y * 3.0f - 0.5f));
}

juce::Colour onScale (const juce::String& prefix, float radius, float degrees)
{
    const auto pivot = layoutRect (prefix + "NeedlePivot");
    const auto a = juce::degreesToRadians (degrees);
    return panelAt (pivot.getX() + radius * std::sin (a), pivot.getY() - radius * std::cos (a));
}
} // namespace

// The needles are drawn by code at the layout's angles; the scales painted on
// the meter faces must put their marks exactly there.
TEST (PanelArt, MeterScalesHaveMarksAtTheNeedleAngles)
{
    struct Mark
    {
        const char* prefix;
        float degrees, clearDegrees;
    };
    const auto gr = layoutRect ("grNeedleAngles");
    const auto vu = layoutRect ("vuNeedleAngles");
    const Mark marks[] = {
        { "gr", gr.getY(), gr.getY() - 5.0f },                 // first tick
        { "gr", gr.getWidth(), gr.getWidth() + 5.0f },         // last tick
        { "vu", vu.getY(), vu.getY() - 5.0f },                 // -20
        { "vu", vu.getWidth(), vu.getWidth() - 3.0f },         // 0
        { "vu", vu.getHeight(), vu.getHeight() + 5.0f },       // +3
    };
    for (const auto& m : marks)
    {
        const auto mark = onScale (m.prefix, 28.8f, m.degrees);
        const auto face = onScale (m.prefix, 28.8f, m.clearDegrees);
        EXPECT_GT (face.getBrightness(), 0.85f) << m.prefix << " " << m.clearDegrees;
        EXPECT_LT (mark.getBrightness(), face.getBrightness() - 0.2f) << m.prefix << " " << m.degrees;
    }
}

TEST (PanelArt, FaderScaleHasEndTicksAtTheTravel)
{
    const auto travel = layoutRect ("faderTravel");
    const auto slot = layoutRect ("faderSlot");
    const float x = slot.getRight() + 4.5f;
    for (float y : { travel.getY(), travel.getHeight() })
    {
        EXPECT_GT (panelAt (x, y).getBrightness(), 0.8f) << y;
        EXPECT_LT (panelAt (x, y - 3.0f).getBrightness(), 0.35f) << y;
        EXPECT_LT (panelAt (x, y + 3.0f).getBrightness(), 0.35f) << y;
    }
}

// Knobs turn between the shared manifest's start and end angles; the engraved
// scale round each knob (on its plate, or on the panel for the input knob)
// must end exactly there and leave the gap at the bottom clear.
TEST (PlateArt, KnobScalesEndAtTheKnobsTravel)
{
    const auto common = juce::JSON::parse (commonArtDir.getChildFile ("common.json"));
    const auto start = (float) common["knob"]["startDegrees"];
    const auto end = (float) common["knob"]["endDegrees"];
    const char* const plates[] = { "plateDrive", "plateFilters", "plateGate", "plateEq", "plateComp" };

    for (const auto* knob : knobNames)
    {
        const auto area = layoutRect (knob);
        juce::String under = "panel";
        juce::Rectangle<float> origin (0, 0, 634, 840);
        for (const auto* plate : plates)
            if (layoutRect (plate).contains (area.getCentre()))
                origin = layoutRect (under = plate);

        const auto image = loadLayer (under, 3);
        ASSERT_TRUE (image.isValid()) << under;
        auto at = [&] (float degrees)
        {
            const auto a = juce::degreesToRadians (degrees);
            const float radius = area.getWidth() * 0.5f + 2.6f;
            const auto p = area.getCentre() + juce::Point<float> (radius * std::sin (a), -radius * std::cos (a)) - origin.getPosition();
            return image.getPixelAt (juce::roundToInt (p.x * 3.0f - 0.5f), juce::roundToInt (p.y * 3.0f - 0.5f));
        };
        EXPECT_GT (at (start).getBrightness(), 0.75f) << knob;
        EXPECT_GT (at (end).getBrightness(), 0.75f) << knob;
        EXPECT_LT (at (180.0f).getBrightness(), 0.35f) << knob;
    }
}

// The input knob sits on the meter bridge, just above the drive plate: its
// end ticks must end on the bridge (its lower edge is 1.5 px above the bay),
// not run under the plate.
TEST (PanelArt, InputKnobEndTicksShowAboveTheDrivePlate)
{
    const auto common = juce::JSON::parse (commonArtDir.getChildFile ("common.json"));
    const auto area = layoutRect ("knobInput");
    const float bridgeBottom = layoutRect ("plateDrive").getY() - 1.5f;
    for (const auto degrees : { (float) common["knob"]["startDegrees"], (float) common["knob"]["endDegrees"] })
    {
        const auto a = juce::degreesToRadians (degrees);
        // The end tick runs out to 4.4 px beyond the knob's edge; its round cap adds half its width.
        const float outer = area.getWidth() * 0.5f + 4.4f + 0.55f;
        EXPECT_LT (area.getCentreY() - outer * std::cos (a), bridgeBottom) << degrees;
        const float inner = area.getWidth() * 0.5f + 3.4f;
        EXPECT_GT (panelAt (area.getCentreX() + inner * std::sin (a), area.getCentreY() - inner * std::cos (a))
                       .getBrightness(),
                   0.75f)
            << degrees;
    }
}

// The numerals of both meter scales are at least 6 px tall at 1x: measured on
// the end numerals ("0" and "20" of the gain reduction, "20" and "3" of the
// level meter) as the rows that hold dark ink beyond the tick ends.
TEST (PanelArt, MeterNumeralsAreSixPixelsTallAtOneX)
{
    const auto panel = loadLayer ("panel", 1);
    ASSERT_TRUE (panel.isValid());
    struct End
    {
        const char* prefix;
        float degrees;
    };
    const auto gr = layoutRect ("grNeedleAngles");
    const auto vu = layoutRect ("vuNeedleAngles");
    for (const auto& end : { End { "gr", gr.getY() }, End { "gr", gr.getWidth() }, End { "vu", vu.getY() },
                             End { "vu", vu.getHeight() } })
    {
        const auto pivot = layoutRect (juce::String (end.prefix) + "NeedlePivot").getPosition();
        const auto window = layoutRect (juce::String (end.prefix) + "Window");
        const auto a = juce::degreesToRadians (end.degrees);
        const auto centre = pivot + juce::Point<float> (39.0f * std::sin (a), -39.0f * std::cos (a));
        int top = 10000, bottom = -1;
        for (int y = (int) (centre.y - 10.0f); y <= (int) (centre.y + 10.0f); ++y)
            for (int x = (int) (centre.x - 10.0f); x <= (int) (centre.x + 10.0f); ++x)
            {
                const juce::Point<float> p ((float) x + 0.5f, (float) y + 0.5f);
                if (! window.reduced (1.5f).contains (p) || p.getDistanceFrom (pivot) < 33.5f)
                    continue;
                const auto colour = panel.getPixelAt (x, y);
                // Dark ink, or the red of the level meter's overload numerals.
                if (colour.getBrightness() < 0.5f || (colour.getFloatRed() > 0.5f && colour.getFloatGreen() < 0.35f))
                {
                    top = std::min (top, y);
                    bottom = std::max (bottom, y);
                }
            }
        EXPECT_GE (bottom - top + 1, 6) << end.prefix << " " << end.degrees;
        EXPECT_LE (bottom - top + 1, 9) << end.prefix << " " << end.degrees; // one line of numerals, nothing else
    }
}

// The feelers turn about their pivots by up to 5.8 degrees either way; the ball
// at the tip must stay on the canvas, a pixel clear of its top edge so that the
// smoothing of the turned image does not reach it either, and everything the
// layer holds inside the area the editor repaints round it.
TEST (PanelArt, FeelersStayOnTheCanvasAtEverySwayAngle)
{
    for (const juce::String name : { "feelerL", "feelerR" })
    {
        const auto image = loadLayer (name, 3);
        ASSERT_TRUE (image.isValid()) << name;
        const auto area = layoutRect (name);
        const auto pivot = layoutRect (name + "Pivot").getPosition();
        const auto repaintArea = area.expanded (9.0f);
        float highest = 1000.0f;
        for (float degrees = -5.8f; degrees <= 5.801f; degrees += 0.2f)
        {
            const auto turn = juce::AffineTransform::rotation (juce::degreesToRadians (degrees), pivot.x, pivot.y);
            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                {
                    if (image.getPixelAt (x, y).getAlpha() < 8)
                        continue;
                    // Both corners of the 3x pixel, in design pixels, turned.
                    for (const auto& corner : { juce::Point<float> ((float) x, (float) y),
                                                juce::Point<float> ((float) x + 1.0f, (float) y + 1.0f) })
                    {
                        const auto p = (area.getPosition() + corner / 3.0f).transformedBy (turn);
                        highest = std::min (highest, p.y);
                        ASSERT_TRUE (repaintArea.contains (p)) << name << " at " << degrees << " degrees";
                    }
                }
        }
        EXPECT_GE (highest, 1.0f) << name;
    }
}
