#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's compiled-in layout: every name the editor places, in design
// pixels of the 634 x 840 canvas. The product manifest's "layout" object holds
// the same rows (plus "content" and "logo", which the kit reads) and wins over
// this table; the table keeps the editor usable when an entry is missing.
// The rows are written by tools/art/build.py from tools/art/layout.py
// (LayoutTable.cpp); the lookup is in LayoutTableLookup.cpp.
namespace tarnwick
{

struct LayoutRow
{
    const char* name;
    float x, y, width, height;
};

constexpr int layoutRowCount = 146;
extern const LayoutRow layoutTable[layoutRowCount];

// The table's rect of that exact (case-sensitive) name, or (0, 0, 0, 0).
juce::Rectangle<float> tableRect(const juce::String& name);

} // namespace tarnwick
