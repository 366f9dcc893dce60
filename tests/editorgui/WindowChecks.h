#pragma once

#include <Colours.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

namespace guitest
{
inline bool haveDisplay()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

// Pixels of the palette's accent (the colour of the focus cues) over a
// component's bounds, with the editor (or window) it lies in painted whole.
inline int accentPixels(juce::Component& editor, juce::Component& c)
{
    const auto area = editor.getLocalArea(c.getParentComponent(), c.getBounds()).getIntersection(editor.getLocalBounds());
    if (area.isEmpty())
        return 0;
    const auto image = editor.createComponentSnapshot(area, true, 1.0f);
    const auto a = vy::colours::accent;
    int n = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto p = image.getPixelAt(x, y);
            n += std::abs(p.getRed() - a.getRed()) + std::abs(p.getGreen() - a.getGreen())
                         + std::abs(p.getBlue() - a.getBlue())
                     < 40
                   ? 1
                   : 0;
        }
    return n;
}
} // namespace guitest
