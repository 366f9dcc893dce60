#include "DragShadow.h"

#include <cmath>

namespace csface
{

DragShadow::DragShadow()
{
    setInterceptsMouseClicks(false, false);
    setWantsKeyboardFocus(false);
    setAccessible(false);
}

juce::Rectangle<int> DragShadow::reach(juce::Rectangle<int> plate, float s)
{
    // The outermost of the four layers spreads 7 scaled px to the sides, and
    // reaches 0.5 above the plate's top and 13.5 below its bottom.
    const int side = (int) std::ceil(7.0f * s) + 1;
    const int top = (int) std::ceil(0.5f * s) + 1, bottom = (int) std::ceil(13.5f * s) + 1;
    return { plate.getX() - side, plate.getY() - top, plate.getWidth() + 2 * side,
             plate.getHeight() + top + bottom };
}

void DragShadow::follow(juce::Rectangle<int> plate, float scale)
{
    // Only ever moved with the plate or resized with the scale, both of
    // which repaint the old and the new place.
    plateBounds = plate;
    uiScale = scale;
    setBounds(reach(plate, scale));
}

void DragShadow::paint(juce::Graphics& g)
{
    // Four soft layers add up to a shadow 2 to 6.5 scaled pixels below the plate.
    const auto b = (plateBounds - getPosition()).toFloat();
    const float s = uiScale;
    g.setColour(juce::Colours::black.withAlpha(0.11f));
    for (int j = 0; j < 4; ++j)
    {
        const float e = (2.0f * (float) j + 1.0f) * s;
        g.fillRoundedRectangle(b.translated(0.0f, (2.0f + 1.5f * (float) j) * s).expanded(e),
                               (3.0f + 2.0f * (float) j) * s);
    }
}

} // namespace csface
