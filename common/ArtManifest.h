#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace vy
{
// The layered JSON manifest: the first layer holds the shared defaults, the
// last the product's own; lookups search from the last layer to the first.
class ArtManifest
{
public:
    void addLayer(const void* data, int size);

    // The value at a dot-separated path in the highest-priority layer that has
    // a non-void value there; arrays are never entered.
    juce::var lookup(const juce::String& path) const;

    juce::Rectangle<float> rect(const juce::String& name, juce::Rectangle<float> fallback) const;
    bool hasRect(const juce::String& name) const;
    int frames(const juce::String& kind, int fallback) const;
    juce::String glyphOrder(const juce::String& fallback) const;
    juce::Range<float> knobAngles(juce::Range<float> fallback) const;
    juce::Point<int> designSize(juce::Point<int> fallback) const;

    std::vector<juce::var> layers;
};
} // namespace vy
