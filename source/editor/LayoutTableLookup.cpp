/*
 * Finds a name's rect by a linear scan of the table; the first exact match wins, and no match
 * gives an empty rect.
 */
#include "LayoutTable.h"

namespace tarnwick
{

juce::Rectangle<float> tableRect(const juce::String& name)
{
    for (const auto& row : layoutTable)
        if (name == row.name)
            return { row.x, row.y, row.width, row.height };
    return {};
}

} // namespace tarnwick
