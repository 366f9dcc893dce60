/*
 * Checks vy::ArtManifest, which stacks JSON objects as layers. It answers dotted-path lookups from
 * the latest layer that holds a non-null value, and adds typed readers for rectangles, frame
 * counts, glyph order, design size and knob angles. manifestOf builds a manifest from literal
 * layers. sharedOver puts the bundled "common_json" resource from VYArt under one product layer.
 * The tests cover what becomes a layer, key-by-key override, arrays, malformed rectangles, and
 * numbers that are huge, infinite or of the wrong type.
 */
#include "KitFixtures.h"

#include <ArtManifest.h>

#include <VYArt.h>

#include <gtest/gtest.h>

namespace
{
vy::ArtManifest manifestOf(std::initializer_list<const char*> layers)
{
    vy::ArtManifest manifest;
    // Each literal is passed with its strlen as the size, so the terminating null is not included.
    for (const auto* json : layers)
        manifest.addLayer(json, (int) std::strlen(json));
    return manifest;
}

vy::ArtManifest sharedOver(const char* product)
{
    int size = 0;
    // getNamedResource writes the resource's byte length into size, which then goes with the bytes
    // to addLayer.
    const auto* common = VYArt::getNamedResource("common_json", size);
    vy::ArtManifest manifest;
    manifest.addLayer(common, size);
    manifest.addLayer(product, (int) std::strlen(product));
    return manifest;
}

TEST(ArtManifestLayers, OnlyJsonObjectsBecomeLayers)
{
    // Only "{\"a\": 1}" and "{}" are objects. The array, the broken text, the bare number and the
    // empty string are dropped, leaving two layers.
    const auto manifest = manifestOf({ "{\"a\": 1}", "[1, 2]", "not json {", "42", "", "{}" });
    EXPECT_EQ(manifest.layers.size(), 2u);

    vy::ArtManifest nothing;
    // A null pointer or a zero size adds no layer. Any lookup in an empty manifest gives a void
    // var.
    nothing.addLayer(nullptr, 10);
    nothing.addLayer("{\"a\": 1}", 0);
    EXPECT_TRUE(nothing.layers.empty());
    EXPECT_TRUE(nothing.lookup("a").isVoid());
}

TEST(ArtManifestLayers, LaterLayerWinsKeyByKeyAndNullFallsBack)
{
    // The two "frames" objects merge key by key rather than the later one replacing the earlier.
    // toggle comes from the product, while lamp and x.y reach the base layer.
    const auto manifest = manifestOf({ R"({"frames": {"toggle": 2, "lamp": 3}, "x": {"y": "base"}})",
                                       R"({"frames": {"toggle": 5, "lamp": null}, "x": 7})" });
    EXPECT_EQ((int) manifest.lookup("frames.toggle"), 5);
    EXPECT_EQ((int) manifest.lookup("frames.lamp"), 3);   // null in the product falls back
    EXPECT_EQ(manifest.lookup("x.y").toString(), "base"); // product's "x" is not an object
    EXPECT_TRUE(manifest.lookup("frames.button").isVoid());
    EXPECT_TRUE(manifest.lookup("").isVoid());
}

TEST(ArtManifestLayers, ArraysAreNeverEntered)
{
    // Numeric tokens never index an array. A path that passes through an array is void even when
    // an element has the key.
    const auto manifest = manifestOf({ R"({"layout": {"a": [1, 2, 3, 4]}, "list": [{"k": 1}]})" });
    EXPECT_TRUE(manifest.lookup("layout.a.0").isVoid());
    EXPECT_TRUE(manifest.lookup("list.0.k").isVoid());
    EXPECT_TRUE(manifest.lookup("list.k").isVoid());
    EXPECT_TRUE(manifest.lookup("layout..a").isVoid()); // the empty token is a name of its own
}

struct RectCase
{
    const char* entry;
    bool hasRect;
    juce::Rectangle<float> expected;
};

class ManifestRect : public ::testing::TestWithParam<RectCase>
{
};

TEST_P(ManifestRect, ReadsFourNumbersOrFallsBack)
{
    const auto& c = GetParam();
    // The entry becomes the value of layout.e, for example {"layout": {"e": [1, 2, 3]}}.
    const auto json = juce::String(R"({"layout": {"e": )") + c.entry + "}}";
    vy::ArtManifest manifest;
    manifest.addLayer(json.toRawUTF8(), (int) json.getNumBytesAsUTF8());
    const juce::Rectangle<float> fallback(1, 2, 3, 4);
    EXPECT_EQ(manifest.hasRect("e"), c.hasRect) << c.entry;
    EXPECT_EQ(manifest.rect("e", fallback), c.expected) << c.entry;
}

// Traced cases: four or more numbers make a rectangle, and a fifth is ignored. Fewer than four
// numbers, an object, a number or null give hasRect false and the fallback (1, 2, 3, 4). 1e300 and
// 1e999 still count as a rect entry, but rect returns the fallback.
INSTANTIATE_TEST_SUITE_P(Entries, ManifestRect,
                         ::testing::Values(RectCase{ "[584, 790, 44, 44]", true, { 584, 790, 44, 44 } },
                                           RectCase{ "[10.5, -2, 0, 0, 99]", true, { 10.5f, -2, 0, 0 } },
                                           RectCase{ "[1, 2, 3]", false, { 1, 2, 3, 4 } },
                                           RectCase{ "[]", false, { 1, 2, 3, 4 } },
                                           RectCase{ "{\"x\": 1}", false, { 1, 2, 3, 4 } },
                                           RectCase{ "12", false, { 1, 2, 3, 4 } },
                                           RectCase{ "null", false, { 1, 2, 3, 4 } },
                                           // A number too large for a float cannot place anything.
                                           RectCase{ "[1e300, 0, 10, 10]", true, { 1, 2, 3, 4 } },
                                           RectCase{ "[0, 0, 1e999, 10]", true, { 1, 2, 3, 4 } }));

TEST(ArtManifestLookups, SharedDefaultsAndProductOverrides)
{
    // With an empty product, the shared manifest gives toggle and button 2 frames and lamp and
    // selector 3. It has no knob count or design size, so the fallbacks 9 and (5, 6) come back.
    const auto shared = sharedOver("{}");
    EXPECT_EQ(shared.frames("toggle", 9), 2);
    EXPECT_EQ(shared.frames("button", 9), 2);
    EXPECT_EQ(shared.frames("lamp", 9), 3);
    EXPECT_EQ(shared.frames("selector", 9), 3);
    EXPECT_EQ(shared.frames("knob", 9), 9);
    EXPECT_EQ(shared.glyphOrder("x"), "0123456789.-+% ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(shared.designSize({ 5, 6 }), juce::Point<int>(5, 6));

    const auto product =
        sharedOver(R"({"frames": {"toggle": 0, "lamp": -4}, "design": {"width": 634, "height": 840}})");
    // A product count of 0 or -4 becomes 1, so a frame count is at least one.
    EXPECT_EQ(product.frames("toggle", 9), 1);
    EXPECT_EQ(product.frames("lamp", 9), 1);
    EXPECT_EQ(product.designSize({}), juce::Point<int>(634, 840));
}

TEST(ArtManifestLookups, KnobAnglesFromTheSharedManifest)
{
    const auto angles = sharedOver("{}").knobAngles({ 0.1f, 0.2f });
    // 0.017453292 is pi / 180, converting the shared sweep of -150 to 150 degrees into radians.
    EXPECT_FLOAT_EQ(angles.getStart(), -150.0f * 0.017453292f);
    EXPECT_FLOAT_EQ(angles.getEnd(), 150.0f * 0.017453292f);

    // An end before the start gives an empty range at the start.
    const auto backwards = sharedOver(R"({"knob": {"endDegrees": -170}})").knobAngles({});
    EXPECT_FLOAT_EQ(backwards.getStart(), -150.0f * 0.017453292f);
    EXPECT_TRUE(backwards.isEmpty());

    // Only one of the two present: the fallback.
    const auto one = manifestOf({ R"({"knob": {"startDegrees": 10}})" }).knobAngles({ 0.1f, 0.2f });
    EXPECT_EQ(one, juce::Range<float>(0.1f, 0.2f));
}

struct AbsurdCase
{
    const char* json;
    int frames;
    juce::Range<float> angles;
    juce::Point<int> design;
};

class AbsurdNumbers : public ::testing::TestWithParam<AbsurdCase>
{
};

// Numbers from a broken manifest must neither overflow a conversion nor reach
// code that loops on them: frames and sizes are clamped, impossible angles
// give the fallback.
TEST_P(AbsurdNumbers, AreClampedOrRefused)
{
    // Each manifest is read for toggle frames, knob angles and design size, each with its own
    // fallback.
    const auto& c = GetParam();
    const auto manifest = manifestOf({ c.json });
    EXPECT_EQ(manifest.frames("toggle", 2), c.frames) << c.json;
    EXPECT_EQ(manifest.knobAngles({ 0.5f, 1.5f }), c.angles) << c.json;
    EXPECT_EQ(manifest.designSize({ 7, 8 }), c.design) << c.json;
}

// Traced cases: 1e30 frames and design sizes clamp to plus or minus 65536, while plus or minus
// 1e30 degrees give the fallback angles. 1e999 frames give 1, and a 1e999 width drops the whole
// design size to the fallback (7, 8) even with a valid height. The strings "12" and "840" are read
// as numbers, 634.9 truncates to 634, and plus or minus 3600 degrees pass through.
INSTANTIATE_TEST_SUITE_P(
    Manifests, AbsurdNumbers,
    ::testing::Values(AbsurdCase{ R"({"frames": {"toggle": 1e30}, "knob": {"startDegrees": -1e30, "endDegrees": 1e30},
                        "design": {"width": 1e30, "height": -1e30}})",
                                  65536,
                                  { 0.5f, 1.5f },
                                  { 65536, -65536 } },
                      AbsurdCase{ R"({"frames": {"toggle": 1e999}, "knob": {"startDegrees": -1e999, "endDegrees": 0},
                        "design": {"width": 1e999, "height": 10}})",
                                  1,
                                  { 0.5f, 1.5f },
                                  { 7, 8 } },
                      AbsurdCase{ R"({"frames": {"toggle": "12"}, "knob": {"startDegrees": -3600, "endDegrees": 3600},
                        "design": {"width": 634.9, "height": "840"}})",
                                  12,
                                  { -3600.0f * 0.017453292f, 3600.0f * 0.017453292f },
                                  { 634, 840 } }));
} // namespace
