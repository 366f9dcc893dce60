#pragma once

// Where the editor draws a part of its design canvas (634 by 840) in its
// window: scaled uniformly into the middle of the window, at the shipped
// layout's rectangles.

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

namespace lv2test
{
// A rectangle of the shipped layout, in design pixels.
inline juce::Rectangle<float> layoutRect(const char* name)
{
    const auto manifest = juce::JSON::parse(juce::File(TARNWICK_SOURCE_DIR "/art/art.json"));
    const auto* r = manifest.getProperty("layout", {}).getProperty(name, {}).getArray();
    if (r == nullptr || r->size() != 4)
        return {};
    return { (float) (*r)[0], (float) (*r)[1], (float) (*r)[2], (float) (*r)[3] };
}

// A design point in an editor window that lies at the given screen area.
inline juce::Point<int> designToScreen(juce::Rectangle<int> window, juce::Point<float> design)
{
    const float s = std::min(window.getWidth() / 634.0f, window.getHeight() / 840.0f);
    const float left = (window.getWidth() - 634.0f * s) / 2.0f, top = (window.getHeight() - 840.0f * s) / 2.0f;
    return { window.getX() + juce::roundToInt(left + design.x * s), window.getY() + juce::roundToInt(top + design.y * s) };
}
} // namespace lv2test
