#pragma once

namespace cstrip
{

enum SectionId
{
    driveId = 0,
    filtersId = 1,
    gateId = 2,
    eqId = 3,
    compId = 4
};

constexpr int numSections = 5;
constexpr int numOrders = 120;

extern const char* const sectionNames[numSections];

namespace detail
{
// Weights of the factorial number system that ranks a permutation of five.
constexpr int orderWeights[numSections] = { 24, 6, 2, 1, 1 };

struct OrderRows
{
    int rows[numOrders][numSections] {};

    constexpr OrderRows()
    {
        for (int index = 0; index < numOrders; ++index)
        {
            int remaining[numSections] = { 0, 1, 2, 3, 4 };
            int left = numSections;
            int rest = index;

            for (int pos = 0; pos < numSections; ++pos)
            {
                const int place = rest / orderWeights[pos];
                rest %= orderWeights[pos];
                rows[index][pos] = remaining[place];

                for (int k = place; k < left - 1; ++k)
                    remaining[k] = remaining[k + 1];
                --left;
            }
        }
    }
};

inline constexpr OrderRows orderRows {};
} // namespace detail

// The 120 permutations of the section ids in lexicographic order; row i is
// the running order (first to last) of order index i. Generated at compile
// time by the decoding rule, so table and decoding cannot disagree.
inline constexpr const int (&orderTable)[numOrders][numSections] = detail::orderRows.rows;

// Rank of a running order among all permutations in lexicographic order
// (0..119), or -1 when the five ids are not a permutation of the sections.
int orderIndexOf(const int (&sections)[numSections]);

} // namespace cstrip
