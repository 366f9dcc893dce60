/*
 * Lays out and paints a notice strip: the area inset by 5 px, the button at the right, the label
 * in what remains.
 */
#include "StripLayout.h"

namespace vy::standalone::strip
{
void layOut(juce::Component& strip, juce::Component& label, juce::Component& button, int buttonWidth)
{
    auto area = strip.getLocalBounds();
    // jmax keeps a strip under 10 px from giving negative sizes.
    area = { area.getX() + 5, area.getY() + 5, juce::jmax(0, area.getWidth() - 10), juce::jmax(0, area.getHeight() - 10) };
    button.setBounds(area.removeFromRight(juce::jmin(buttonWidth, area.getWidth())));
    label.setBounds(area);
}

void paint(juce::Graphics& g, const juce::Component& strip, juce::Colour fill, juce::Colour line)
{
    auto area = strip.getLocalBounds();
    g.setColour(line);
    g.fillRect(area.removeFromBottom(juce::jmin(1, area.getHeight())));
    g.setColour(fill);
    g.fillRect(area);
}
} // namespace vy::standalone::strip
