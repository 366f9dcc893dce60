/*
 * Checks the generated table that embeds the product's art. Every name must parse by the resource
 * naming rule, have bytes, and match its original file name. Every PNG layer must come at
 * densities 1, 2 and 3 with sizes scaled to match, the manifests must parse into the expected
 * layout, and the table must hold exactly the png and json files of the art folders in the source
 * tree.
 */
#include <ArtStore.h>
#include <ResourceName.h>

#include <VYArt.h>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace
{
// The product's art set as the editor hands it over: the generated table's
// own names, its own count and its lookup.
vy::ArtSource productArt()
{
    return { VYArt::namedResourceList, VYArt::namedResourceListSize, VYArt::getNamedResource };
}

TEST(RealArtTable, EveryNameSplitsAndEveryEntryHasBytes)
{
    ASSERT_GT(VYArt::namedResourceListSize, 0);
    std::set<std::string> seen;
    for (int i = 0; i < VYArt::namedResourceListSize; ++i)
    {
        const char* name = VYArt::namedResourceList[i];
        ASSERT_NE(name, nullptr);
        // set::insert reports false for a name it has already seen, so a duplicate entry fails
        // here.
        EXPECT_TRUE(seen.insert(name).second) << name;
        juce::String artName, extension;
        int scale = 0;
        EXPECT_TRUE(vy::splitResourceName(name, artName, scale, extension)) << name;
        EXPECT_TRUE(extension == "png" || extension == "json") << name;
        int size = 0;
        EXPECT_NE(VYArt::getNamedResource(name, size), nullptr) << name;
        EXPECT_GT(size, 0) << name;

        // The original file name and the variable name agree on the naming rule.
        const juce::String original(VYArt::getNamedResourceOriginalFilename(name));
        EXPECT_EQ(original.removeCharacters("@").replaceCharacter('.', '_'), juce::String(name)) << original;
    }
    int missingSize = 0;
    // A name that isn't in the table must give null, not some other entry.
    EXPECT_EQ(VYArt::getNamedResource("noSuchArt1x_png", missingSize), nullptr);
}

TEST(RealArtTable, SharedManifestsAreEmbedded)
{
    int size = 0;
    EXPECT_NE(VYArt::getNamedResource("common_json", size), nullptr);
    EXPECT_NE(VYArt::getNamedResource("charset_json", size), nullptr);
}

TEST(RealArtTable, EveryPngDecodesAndEachLayerHasItsThreeDensitiesAtMatchingSizes)
{
    const vy::ArtStore store(productArt());
    std::map<std::string, std::set<int>> densities;
    for (int i = 0; i < VYArt::namedResourceListSize; ++i)
    {
        juce::String artName, extension;
        int scale = 0;
        if (vy::splitResourceName(VYArt::namedResourceList[i], artName, scale, extension) && extension == "png")
            densities[artName.toStdString()].insert(scale);
    }
    // Each distinct art name among the PNGs must be exactly one image in the store, so the
    // densities of a name are grouped into one entry.
    EXPECT_EQ(densities.size(), store.images.size());

    for (const auto& [name, present] : densities)
    {
        EXPECT_EQ(present, (std::set<int>{ 1, 2, 3 })) << name;
        const auto* image = store.find(name);
        ASSERT_NE(image, nullptr) << name;
        const auto& one = image->decode(1);
        ASSERT_TRUE(one.isValid()) << name;
        for (const int d : { 2, 3 })
        {
            const auto& dense = image->decode(d);
            ASSERT_TRUE(dense.isValid()) << name << " @" << d << "x";
            // A d-times density must be exactly d times the 1x width and height; for example, a 44
            // x 44 base must be 88 x 88 at 2x.
            EXPECT_EQ(dense.getWidth(), one.getWidth() * d) << name << " @" << d << "x";
            EXPECT_EQ(dense.getHeight(), one.getHeight() * d) << name << " @" << d << "x";
        }
    }
    // Drops the decoded images once every check is done; the references taken from decode are not
    // used after this.
    store.releaseDecoded();
}

TEST(RealArtTable, ManifestsParse)
{
    const vy::ArtStore store(productArt());
    int size = 0;
    const bool hasProductManifest = VYArt::getNamedResource("art_json", size) != nullptr;
    // The store always has one manifest layer, and a second when the product's art_json is
    // embedded.
    EXPECT_EQ(store.manifest.layers.size(), hasProductManifest ? 2u : 1u);
    // The merged manifests must give the toggle 2 frames, with 0 as the value used if none is
    // found.
    EXPECT_EQ(store.manifest.frames("toggle", 0), 2);
    if (hasProductManifest)
    {
        EXPECT_EQ(store.manifest.designSize({}), juce::Point<int>(634, 840));
        EXPECT_EQ(store.manifest.rect("content", {}), juce::Rectangle<float>(0, 0, 634, 840));
        EXPECT_EQ(store.manifest.rect("logo", {}), juce::Rectangle<float>(584, 790, 44, 44));
    }
}
} // namespace

namespace
{
// The table holds exactly the art files of the tree: nothing left out, nothing
// extra, and its count is the number of files.
TEST(RealArtTable, HoldsEveryArtFileOfTheTree)
{
    // Collects png and json files directly inside the two art folders, by file name only; the
    // search is not recursive, so subfolders are ignored.
    const juce::File root(TARNWICK_SOURCE_DIR);
    juce::StringArray files;
    for (const auto* folder : { "art", "common/art" })
        for (const auto* pattern : { "*.png", "*.json" })
            for (const auto& file : root.getChildFile(folder).findChildFiles(juce::File::findFiles, false, pattern))
                files.add(file.getFileName());
    // Both lists are sorted case-sensitively, so the comparison doesn't depend on order.
    files.sort(false);

    juce::StringArray embedded;
    for (int i = 0; i < VYArt::namedResourceListSize; ++i)
        embedded.add(VYArt::getNamedResourceOriginalFilename(VYArt::namedResourceList[i]));
    embedded.sort(false);

    EXPECT_EQ(VYArt::namedResourceListSize, files.size());
    EXPECT_EQ(embedded, files);
}
} // namespace
