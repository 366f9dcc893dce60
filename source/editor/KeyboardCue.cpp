#include "KeyboardCue.h"

namespace csface
{

void drawKeyboardCue(juce::Graphics& g, juce::Rectangle<float> area, float corner)
{
    // Line widths grow with the area's height but never below their base.
    const float k = juce::jmax(area.getHeight() / 40.0f, 1.0f);
    const juce::Rectangle<float> ring(area.getX() + 1.5f, area.getY() + 1.5f, juce::jmax(0.0f, area.getWidth() - 3.0f),
                                      juce::jmax(0.0f, area.getHeight() - 3.0f));

    // Three strokes on one line: their alphas add up to a glow densest on it.
    const auto glow = juce::Colour(0xffffc46b).withAlpha(0.1f);
    for (float width : { 4.2f, 2.8f, 1.4f })
    {
        g.setColour(glow);
        g.drawRoundedRectangle(ring, corner, width * k);
    }

    g.setColour(juce::Colour(0xff1a140e).withAlpha(0.75f));
    g.drawRoundedRectangle(ring, corner, 0.9f * k);
}

} // namespace csface
