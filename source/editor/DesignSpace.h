#pragma once

#include "EditorMath.h"
#include "VyCommon.h"

// The 634 x 840 design canvas as the editor's parts see it: named rects and
// art layers from the manifest, drawing in design pixels and repainting
// design areas. Plates, grips and animated parts work through this alone.
class DesignSpace
{
public:
    virtual ~DesignSpace() = default;

    virtual juce::Rectangle<float> rect(const juce::String& name) const = 0;
    // Whether the art's manifest itself names the rect (no fallback to the table).
    virtual bool hasRect(const juce::String& name) const = 0;
    // A layer with art at scale 1 or more, or null.
    virtual const vy::ArtImage* layer(const juce::String& name) const = 0;
    virtual void drawLayer(juce::Graphics& g, const juce::String& name, juce::Rectangle<float> design,
                           juce::AffineTransform transform, float opacity) const = 0;
    virtual tarnwick::DesignMap designMap() const = 0;
    virtual juce::Rectangle<float> toScreen(juce::Rectangle<float> design) const = 0;
    virtual juce::Rectangle<int> toScreenInt(juce::Rectangle<float> design) const = 0;
    virtual void repaintDesign(juce::Rectangle<float> design, float margin) = 0;
    // Repaints an area already in component pixels.
    virtual void repaintScreen(juce::Rectangle<int> area) = 0;
    // Whether the graphics' clip meets a design rect.
    virtual bool clipMeets(juce::Graphics& g, juce::Rectangle<float> design) const = 0;
    // Device pixels per component pixel while painting into g.
    virtual float pixelScale(juce::Graphics& g) const = 0;

    // Draws a layer's art stretched over a rect in g's own pixels (a plate's,
    // say); false when the layer has no art or it could not be drawn.
    bool drawArt(juce::Graphics& g, const juce::String& name, juce::Rectangle<float> local, float scale) const
    {
        const auto* art = layer(name);
        return art != nullptr && art->draw(g, local, scale, juce::RectanglePlacement::stretchToFit);
    }
};
