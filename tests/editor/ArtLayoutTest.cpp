/*
 * Checks that the layout object in the embedded art_json resource matches tarnwick::layoutTable
 * row by row: the same names in the same order, leaving out content and logo, and each row's first
 * four numbers equal to x, y, width and height within 1e-4. The test skips when there is no such
 * object.
 */
#include <gtest/gtest.h>

#include "editor/LayoutTable.h"

#include <VYArt.h>

namespace
{
juce::var shippedLayout()
{
    int size = 0;
    const char* data = VYArt::getNamedResource("art_json", size);
    // A void var has no dynamic object, so a missing resource leads to the skip below.
    if (data == nullptr || size <= 0)
        return {};
    return juce::JSON::parse(juce::String::fromUTF8(data, size)).getProperty("layout", {});
}
} // namespace

TEST(ArtLayout, ManifestLayoutEqualsTheCompiledInTable)
{
    const auto layout = shippedLayout();
    auto* object = layout.getDynamicObject();
    if (object == nullptr)
        GTEST_SKIP() << "art.json is not in the art set yet";

    juce::StringArray names;
    for (const auto& entry : object->getProperties())
        if (entry.name.toString() != "content" && entry.name.toString() != "logo")
            names.add(entry.name.toString());

    // Names are compared by index, so this depends on the parsed object keeping the file's key
    // order.
    ASSERT_EQ(names.size(), tarnwick::layoutRowCount);
    for (int i = 0; i < tarnwick::layoutRowCount; ++i)
    {
        const auto& row = tarnwick::layoutTable[i];
        EXPECT_EQ(names[i], row.name) << "row " << i;
        const auto value = object->getProperty(row.name);
        ASSERT_TRUE(value.isArray()) << row.name;
        ASSERT_GE(value.size(), 4) << row.name;
        const float expected[4] = { row.x, row.y, row.width, row.height };
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR((float) value[k], expected[k], 1e-4f) << row.name << " slot " << k;
    }
}
