#include "BezelBackground.h"

#include "ArtImage.h"
#include "Colours.h"

namespace vy
{
void drawBezelBackground(juce::Graphics& g, const Skin* skin, juce::Rectangle<float> area, float pixelScale,
                         float cornerRadius)
{
    const auto* bezel = skin != nullptr ? skin->bezel : nullptr;
    // The bezel is tried only over a non-empty area whose chosen density decodes to a valid image;
    // a false return from draw falls through as well.
    if (bezel != nullptr && !area.isEmpty() && bezel->forScale(pixelScale).isValid() &&
        bezel->draw(g, area, pixelScale, juce::RectanglePlacement::stretchToFit))
        return;
    // A panel with no drawable bezel gets nothing painted, so the panel art shows.
    if (skin != nullptr && skin->panel != nullptr)
        return;

    g.setColour(colours::background.darker(0.4f));
    g.fillRoundedRectangle(area, cornerRadius);
    g.setColour(colours::outline);
    g.drawRoundedRectangle(area.reduced(0.5f), cornerRadius, 1.0f);
}
} // namespace vy
