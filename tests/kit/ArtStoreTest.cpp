/*
 * Checks vy::ArtStore. It is built from an ArtSource of named resources, reads the shared manifest
 * and "art_json" as two layers, and turns each non-empty PNG resource into an ArtImage keyed by
 * its case-sensitive base name, with the density taken from the suffix. makeSkin points the skin's
 * named slots at matching images and copies the manifest. releaseDecoded empties every cached
 * decode. ArtStoreCache gives one store per names table and, behind a SharedResourcePointer, lives
 * only while a holder exists.
 */
#include "KitFixtures.h"

#include <ArtStoreCache.h>

#include <gtest/gtest.h>

namespace
{
using kittest::FixtureArt;

TEST(ArtStoreBuild, ReadsCommonThenArtAndEveryPngByName)
{
    FixtureArt art;
    // Traced: "knob" and "Knob" stay separate. lamp_2x_PNG is found as "lamp" at density 2, and
    // the empty PNG and the text resource give no image. charset_json is never read, so toggle is
    // 4 from art_json, lamp is 3 from the shared layer, and the knob start stays at the shared
    // -150 degrees.
    art.addJson("art_json", R"({"frames": {"toggle": 4}})")
        .addJson("charset_json", R"({"frames": {"toggle": 9}, "knob": {"startDegrees": 0, "endDegrees": 10}})")
        .addSharedManifest()
        .addLayer("knob", 10, 10, juce::Colours::red)
        .addLayer("Knob", 10, 10, juce::Colours::blue, { 2 })
        .addLayer("panel", 4, 4, juce::Colours::green, { 1 })
        .add("lamp_2x_PNG", kittest::pngBytes(8, 8, juce::Colours::white))
        .add("empty2x_png", {})
        .add("notes_txt", kittest::textBytes("x"));

    const vy::ArtStore store(art.source());
    ASSERT_EQ(store.manifest.layers.size(), 2u); // common first, art last; charset never read
    EXPECT_EQ(store.manifest.frames("toggle", 0), 4);
    EXPECT_EQ(store.manifest.frames("lamp", 0), 3);
    EXPECT_FLOAT_EQ(store.manifest.knobAngles({}).getStart(), -150.0f * 0.017453292f);

    EXPECT_EQ(store.images.size(), 4u); // knob, Knob, panel, lamp
    ASSERT_NE(store.find("knob"), nullptr);
    EXPECT_EQ(store.find("knob")->maxScale, 3);
    ASSERT_NE(store.find("Knob"), nullptr);
    EXPECT_EQ(store.find("Knob")->maxScale, 2);
    EXPECT_NE(store.find("Knob"), store.find("knob")); // case-sensitive
    EXPECT_EQ(store.find("KNOB"), nullptr);
    ASSERT_NE(store.find("lamp"), nullptr); // underscore form, upper-case extension
    EXPECT_EQ(store.find("lamp")->maxScale, 2);
    EXPECT_EQ(store.find("empty"), nullptr);
    EXPECT_EQ(store.find("notes"), nullptr);

    // Slots whose names match an image point at it and the rest stay null. The skin keeps the
    // store, scale 1 and both manifest layers, and art() finds any name through the store.
    const auto skin = store.makeSkin();
    EXPECT_EQ(skin.knob, store.find("knob"));
    EXPECT_EQ(skin.panel, store.find("panel"));
    EXPECT_EQ(skin.lamp, store.find("lamp"));
    for (const auto* missing : { skin.toggle, skin.button, skin.bezel, skin.glyphs, skin.lettering, skin.selector })
        EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(skin.store, &store);
    EXPECT_EQ(skin.scale, 1.0f);
    EXPECT_EQ(skin.manifest.layers.size(), 2u);
    EXPECT_EQ(skin.art("Knob"), store.find("Knob"));
}

TEST(ArtStoreBuild, EmptySourcesGiveEmptyStores)
{
    FixtureArt art;
    art.addLayer("knob", 4, 4, juce::Colours::red);
    auto source = art.source();

    // A default source, a count of zero or below, or a null getter each build a store with no
    // images and no layers.
    for (auto broken :
         { vy::ArtSource{}, vy::ArtSource{ source.names, 0, source.get }, vy::ArtSource{ source.names, -3, source.get },
           vy::ArtSource{ source.names, source.count, nullptr } })
    {
        const vy::ArtStore store(broken);
        EXPECT_TRUE(store.images.empty());
        EXPECT_TRUE(store.manifest.layers.empty());
        EXPECT_EQ(store.find("knob"), nullptr);
        EXPECT_TRUE(store.manifest.lookup("frames.toggle").isVoid());
    }

    // A default Skin has no store, so art returns null, and its scale is 1.
    const vy::Skin defaultSkin;
    EXPECT_EQ(defaultSkin.art("knob"), nullptr);
    EXPECT_EQ(defaultSkin.scale, 1.0f);
}

TEST(ArtStoreBuild, ALaterResourceOfTheSameDensityReplacesTheEarlier)
{
    FixtureArt art;
    // Both names resolve to "dot" at density 1, and the later 5-pixel image replaces the earlier
    // 3-pixel one.
    art.add("dot1x_png", kittest::pngBytes(3, 3, juce::Colours::red))
        .add("dot_1x_png", kittest::pngBytes(5, 5, juce::Colours::blue));
    const vy::ArtStore store(art.source());
    ASSERT_NE(store.find("dot"), nullptr);
    EXPECT_EQ(store.find("dot")->forScale(1.0f).getWidth(), 5);
}

TEST(ArtStoreRelease, EmptiesEveryDecodedImage)
{
    FixtureArt art;
    art.addLayer("a", 2, 3, juce::Colours::red).addLayer("b", 1, 1, juce::Colours::red);
    const vy::ArtStore store(art.source());
    // forScale(2.0f) decodes "a" at 2x as 4 x 6 pixels. The release frees 4 * 6 * 4 = 96 plus 1 *
    // 1 * 4 = 4, which is 100 bytes, then 0 on the next call.
    store.find("a")->forScale(2.0f);
    store.find("b")->forScale(1.0f);
    EXPECT_EQ(store.releaseDecoded(), (juce::int64)(4 * 6 * 4 + 1 * 1 * 4));
    EXPECT_EQ(store.releaseDecoded(), 0);
}

TEST(ArtStoreCacheSharing, OneStorePerNamesTable)
{
    FixtureArt first, second;
    first.addLayer("knob", 4, 4, juce::Colours::red);
    second.addLayer("knob", 4, 4, juce::Colours::red);

    vy::ArtStoreCache cache;
    // The same table always returns the same store and a different table returns another. All
    // empty sources share one store, so the cache holds three.
    auto* store = cache.forSource(first.source());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(cache.forSource(first.source()), store);
    auto* other = cache.forSource(second.source());
    EXPECT_NE(other, store);
    EXPECT_EQ(cache.forSource(vy::ArtSource{}), cache.forSource(vy::ArtSource{}));
    EXPECT_EQ(cache.stores.size(), 3u);
}

TEST(ArtStoreCacheSharing, LastHolderGoneMeansRebuiltStore)
{
    FixtureArt art;
    art.addLayer("knob", 4, 4, juce::Colours::red);

    // std::optional lets each SharedResourcePointer be released at a chosen moment. Both holders
    // point at one cache.
    std::optional<juce::SharedResourcePointer<vy::ArtStoreCache>> a, b;
    a.emplace();
    b.emplace();
    EXPECT_EQ(&a->get(), &b->get());
    auto* store = (*a)->forSource(art.source());
    EXPECT_EQ((*b)->forSource(art.source()), store);
    store->find("knob")->forScale(1.0f);

    a.reset();
    EXPECT_EQ((*b)->forSource(art.source()), store); // still shared while one holder lives
    b.reset();

    // Once the last holder is gone, a new pointer gets an empty cache. Its rebuilt store has
    // decoded nothing, although the old store had.
    juce::SharedResourcePointer<vy::ArtStoreCache> fresh;
    EXPECT_TRUE(fresh->stores.empty());
    auto* rebuilt = fresh->forSource(art.source());
    ASSERT_NE(rebuilt->find("knob"), nullptr);
    EXPECT_EQ(rebuilt->releaseDecoded(), 0); // nothing decoded yet in the new store
}
} // namespace
