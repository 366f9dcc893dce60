/*
 * Resolves art by name through the borrowed store and gives the pixel scale that picks art
 * densities.
 */
#include "Skin.h"

#include "ArtStore.h"

namespace vy
{
const ArtImage* Skin::art(const juce::String& name) const { return store != nullptr ? store->find(name) : nullptr; }

// At a physical scale of 2 and an interface scale of 1.5, this gives 3.
float Skin::pixelScale(juce::Graphics& g) const { return g.getInternalContext().getPhysicalPixelScaleFactor() * scale; }

float pixelScaleFor(const Skin* skin, juce::Graphics& g)
{
    return skin != nullptr ? skin->pixelScale(g) : g.getInternalContext().getPhysicalPixelScaleFactor();
}
} // namespace vy
