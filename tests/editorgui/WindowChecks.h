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
// component's bounds, with the editor painted whole.
inline int accentPixels(juce::Component& editor, juce::Component& c)
{
    juce::Image image(juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    {
        juce::Graphics g(image);
        editor.paintEntireComponent(g, true);
    }
    const auto area = editor.getLocalArea(c.getParentComponent(), c.getBounds()).getIntersection(image.getBounds());
    const auto a = vy::colours::accent;
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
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
