/*
 * Ranks a running order of the five sections in the factorial number system, the inverse of the
 * decoding that builds orderTable.
 */
#include "Order.h"

namespace cstrip
{

const char* const sectionNames[numSections] = { "Drive", "Filters", "Gate", "EQ", "Comp" };

int orderIndexOf(const int (&sections)[numSections])
{
    int remaining[numSections] = { 0, 1, 2, 3, 4 };
    int left = numSections;
    int index = 0;

    for (int pos = 0; pos < numSections; ++pos)
    {
        // Searches only the ids not yet used, so a duplicate or unknown id is not found and gives
        // -1.
        int place = -1;
        for (int k = 0; k < left; ++k)
            if (remaining[k] == sections[pos])
                place = k;

        if (place < 0)
            return -1;

        // The last position has one id left and adds nothing.
        if (pos < numSections - 1)
            index += place * detail::orderWeights[pos];

        // Removing the used id makes each later place count among the ids left; for example,
        // {1,0,2,3,4} gives 1x24 and then zeros, index 24.
        for (int k = place; k < left - 1; ++k)
            remaining[k] = remaining[k + 1];
        --left;
    }

    return index;
}

} // namespace cstrip
