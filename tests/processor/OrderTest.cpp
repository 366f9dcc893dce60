/*
 * Checks the table of 120 section orders and the conversions built on it. Each row of
 * cstrip::orderTable is a permutation of the five section numbers, and orderIndexOf ranks a row
 * back to its index, or gives -1 for a row that is not a permutation. TarnwickProcessor::orderText
 * names an index's sections joined by " > " and clamps out-of-range indices. orderFromText reads
 * such text back to an index, in any letter case or spacing, and also accepts a bare number.
 */
#include <gtest/gtest.h>

#include "PluginProcessor.h"
#include "cstrip/Order.h"

namespace
{
// Takes a reference to a five-element array, so only complete rows can be ranked.
int rankOf(const int (&row)[5])
{
    return cstrip::orderIndexOf(row);
}

TEST(SectionOrder, TableRowsAreLexicographicPermutationsRankedByIndex)
{
    const int first[5] = { 0, 1, 2, 3, 4 };
    const int second[5] = { 0, 1, 2, 4, 3 };
    const int third[5] = { 0, 1, 3, 2, 4 };
    const int last[5] = { 4, 3, 2, 1, 0 };
    EXPECT_TRUE(std::equal(first, first + 5, cstrip::orderTable[0]));
    EXPECT_TRUE(std::equal(second, second + 5, cstrip::orderTable[1]));
    EXPECT_TRUE(std::equal(third, third + 5, cstrip::orderTable[2]));
    // Index 119 is the last of 5! = 120 rows, and it holds the full reversal.
    EXPECT_TRUE(std::equal(last, last + 5, cstrip::orderTable[119]));

    // Every row must rank back to its own index and sort strictly after the row before it, which
    // together pin the table to lexicographic order.
    for (int i = 0; i < cstrip::numOrders; ++i)
    {
        EXPECT_EQ(rankOf(cstrip::orderTable[i]), i);
        if (i > 0)
        {
            EXPECT_TRUE(std::lexicographical_compare(cstrip::orderTable[i - 1], cstrip::orderTable[i - 1] + 5,
                                                     cstrip::orderTable[i], cstrip::orderTable[i] + 5));
        }
    }

    // Worked rank: 2 has two smaller unused numbers, 2*24 = 48; 0 adds 0; 4 has two smaller left
    // among {1,3,4}, 2*2 = 4; 1 adds 0; the total is 52.
    const int gateDriveCompFiltersEq[5] = { 2, 0, 4, 1, 3 };
    EXPECT_EQ(rankOf(gateDriveCompFiltersEq), 52);
    // A repeated section makes the row no permutation, so the rank is -1.
    const int repeated[5] = { 0, 0, 2, 3, 4 };
    EXPECT_EQ(rankOf(repeated), -1);
}

TEST(SectionOrder, EveryIndexSurvivesTextAndBack)
{
    for (int i = 0; i < cstrip::numOrders; ++i)
        EXPECT_EQ(TarnwickProcessor::orderFromText(TarnwickProcessor::orderText(i)), i) << i;

    // Index 0 names the sections in their numbering, Drive 0, Filters 1, Gate 2, EQ 3, Comp 4, and
    // index 119 lists them reversed.
    EXPECT_EQ(TarnwickProcessor::orderText(0), "Drive > Filters > Gate > EQ > Comp");
    EXPECT_EQ(TarnwickProcessor::orderText(119), "Comp > EQ > Gate > Filters > Drive");
    // Out-of-range indices clamp to the nearer end instead of failing.
    EXPECT_EQ(TarnwickProcessor::orderText(-5), TarnwickProcessor::orderText(0));
    EXPECT_EQ(TarnwickProcessor::orderText(500), TarnwickProcessor::orderText(119));
}

struct OrderTextCase
{
    const char* text;
    int index;
};

class OrderParse : public ::testing::TestWithParam<OrderTextCase>
{
};

TEST_P(OrderParse, GivesIndex)
{
    EXPECT_EQ(TarnwickProcessor::orderFromText(GetParam().text), GetParam().index);
}

// Unknown tokens such as x are skipped, so the reversed order with x still gives 119. Duplicate,
// missing or extra sections, and empty text, fall back to 0, while a bare number is clamped into 0
// to 119.
INSTANTIATE_TEST_SUITE_P(Texts, OrderParse,
                         ::testing::Values(OrderTextCase { "comp > eq > gate > filters > drive", 119 },
                                           OrderTextCase { "Drive>Filters>Gate>EQ>Comp", 0 },
                                           OrderTextCase { "DRIVE > filters > Gate > eq > COMP", 0 },
                                           OrderTextCase { "Gate > Drive > Comp > Filters > EQ", 52 },
                                           OrderTextCase { "Drive > Drive > Gate > EQ > Comp", 0 },
                                           OrderTextCase { "Drive > Filters > Gate > EQ", 0 },
                                           OrderTextCase { "Drive > x > Filters > Gate > EQ > Comp", 0 },
                                           OrderTextCase { "Comp > x > EQ > Gate > Filters > Drive", 119 },
                                           OrderTextCase { "Drive > Filters > Gate > EQ > Comp > Drive", 0 },
                                           OrderTextCase { "52", 52 },
                                           OrderTextCase { "200", 119 },
                                           OrderTextCase { "-3", 0 },
                                           OrderTextCase { "", 0 }));
} // namespace
