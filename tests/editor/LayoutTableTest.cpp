/*
 * Checks the static layout table behind tableRect: every name appears once and the row count is
 * pinned, names not in the table and near misses give an empty rectangle, and chosen rows keep
 * their stored four floats. Several rows pack values other than a rectangle into those floats
 * (needle angles, fader travel, a rest Y), and the parametrised case compares them field by field
 * all the same. A last test checks that the five plates stack with no gaps between the drive
 * plate's top and the comp plate's bottom.
 */
#include <gtest/gtest.h>

#include "editor/LayoutTable.h"

#include <set>
#include <string>

using tarnwick::layoutTable;
using tarnwick::tableRect;

TEST(LayoutTable, NamesAreUnique)
{
    std::set<std::string> names;
    for (const auto& row : layoutTable)
        EXPECT_TRUE(names.insert(row.name).second) << row.name;
    // Pinning the count makes an added or dropped row fail here as well as in the uniqueness
    // check.
    EXPECT_EQ(names.size(), 146u);
}

TEST(LayoutTable, KitEntriesAreNotInTheTable)
{
    // Entries handled outside the table have no row, so lookup falls back to an empty rectangle.
    EXPECT_TRUE(tableRect("content").isEmpty());
    EXPECT_TRUE(tableRect("logo").isEmpty());
}

TEST(LayoutTable, LookupIsExactAndCaseSensitive)
{
    EXPECT_EQ(tableRect("plateDrive"), juce::Rectangle<float>(17.0f, 200.0f, 595.0f, 98.0f));
    // Only the letter case differs from "plateDrive", and the result is a default rectangle:
    // matching is exact.
    EXPECT_EQ(tableRect("platedrive"), juce::Rectangle<float>());
    // A prefix of a real name does not match either.
    EXPECT_EQ(tableRect("plate"), juce::Rectangle<float>());
}

struct LayoutCase
{
    const char* name;
    float x, y, w, h;
};

// An empty fixture is enough; each case carries its own expected values.
class LayoutRows : public ::testing::TestWithParam<LayoutCase>
{
};

TEST_P(LayoutRows, HoldsTheShippedValue)
{
    const auto& c = GetParam();
    const auto r = tableRect(c.name);
    // EXPECT_FLOAT_EQ allows only a few ULPs, so the values must match the table's literals, not
    // merely come close.
    EXPECT_FLOAT_EQ(r.getX(), c.x) << c.name;
    EXPECT_FLOAT_EQ(r.getY(), c.y) << c.name;
    EXPECT_FLOAT_EQ(r.getWidth(), c.w) << c.name;
    EXPECT_FLOAT_EQ(r.getHeight(), c.h) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Samples, LayoutRows,
                         ::testing::Values(LayoutCase { "grWindow", 244.76f, 96.06f, 119.34f, 45.97f },
                                           LayoutCase { "grNeedleAngles", -71.8f, -71.8f, 71.6f, 0.0f },
                                           LayoutCase { "vuNeedleAngles", -72.7f, -68.7f, 36.6f, 70.9f },
                                           LayoutCase { "alienGlanceRight", 90.65f, 8.25f, 264.01f, 77.79f },
                                           LayoutCase { "logoTollArmRest", 0.0f, -10.3f, 0.0f, 0.0f },
                                           LayoutCase { "logoViceKnobUnder", 209.0f, 629.0f, 46.0f, 55.0f },
                                           LayoutCase { "plateComp", 16.0f, 595.0f, 597.0f, 92.0f },
                                           LayoutCase { "faderTravel", 59.71f, 713.24f, 59.71f, 812.01f },
                                           LayoutCase { "faderRestY", 739.89f, 0.0f, 0.0f, 0.0f },
                                           LayoutCase { "lcdFrameDim", 396.0f, 734.0f, 112.0f, 32.0f },
                                           LayoutCase { "lcdText", 417.15f, 742.49f, 78.33f, 13.39f }));

TEST(LayoutTable, BayRunsFromDriveTopToCompBottom)
{
    EXPECT_FLOAT_EQ(tableRect("plateDrive").getY(), 200.0f);
    EXPECT_FLOAT_EQ(tableRect("plateComp").getBottom(), 687.0f);
    // The five plates tile the bay without gaps in the art's own order.
    const char* plates[] = { "plateDrive", "plateFilters", "plateGate", "plateEq", "plateComp" };
    // Starts at 1 so each plate is compared with the one above it; for example drive is 200 + 98 =
    // 298 at its bottom, which must be the filters plate's top, and comp ends at 595 + 92 = 687.
    for (int i = 1; i < 5; ++i)
        EXPECT_FLOAT_EQ(tableRect(plates[i]).getY(), tableRect(plates[i - 1]).getBottom()) << plates[i];
}
