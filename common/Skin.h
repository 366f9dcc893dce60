#pragma once

#include "ArtManifest.h"

namespace vy
{
class ArtImage;
class ArtStore;

// An editor's view of its art store: the kit's named art, a copy of the
// manifest and the editor's current interface scale. Borrows everything it
// points to from the store, which outlives it.
struct Skin
{
    const ArtImage* art(const juce::String& name) const;

    // The context's physical pixel scale times the interface scale: the value
    // that picks an art density.
    float pixelScale(juce::Graphics& g) const;

    const ArtImage* knob = nullptr;
    const ArtImage* toggle = nullptr;
    const ArtImage* button = nullptr;
    const ArtImage* lamp = nullptr;
    const ArtImage* bezel = nullptr;
    const ArtImage* glyphs = nullptr;
    const ArtImage* panel = nullptr;
    const ArtImage* lettering = nullptr;
    const ArtImage* selector = nullptr;
    ArtManifest manifest;
    const ArtStore* store = nullptr;
    float scale = 1.0f;
};

// The pixel scale for a control that may have no skin: the skin's, else the
// context's own.
float pixelScaleFor(const Skin* skin, juce::Graphics& g);
} // namespace vy
