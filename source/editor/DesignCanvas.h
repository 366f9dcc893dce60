#pragma once

#include "DesignSpace.h"

#include <map>

// The design space of a kit editor: rects from the skin's manifest (with the
// layout table behind it), art layers from the skin, and the mapping to the
// editor's pixels at its current scale.
class DesignCanvas : public DesignSpace
{
public:
    DesignCanvas(vy::EditorBase& editor, const vy::Skin& skin);

    juce::Rectangle<float> rect(const juce::String& name) const override;
    bool hasRect(const juce::String& name) const override;
    const vy::ArtImage* layer(const juce::String& name) const override;
    void drawLayer(juce::Graphics& g, const juce::String& name, juce::Rectangle<float> design,
                   juce::AffineTransform transform, float opacity) const override;
    tarnwick::DesignMap designMap() const override;
    juce::Rectangle<float> toScreen(juce::Rectangle<float> design) const override;
    juce::Rectangle<int> toScreenInt(juce::Rectangle<float> design) const override;
    void repaintDesign(juce::Rectangle<float> design, float margin) override;
    void repaintScreen(juce::Rectangle<int> area) override;
    bool clipMeets(juce::Graphics& g, juce::Rectangle<float> design) const override;
    float pixelScale(juce::Graphics& g) const override;

    // Rects are looked up afresh after the manifest changed.
    void forgetRects() { rectCache.clear(); }

private:
    vy::EditorBase& editor;
    const vy::Skin& skin;
    mutable std::map<juce::String, juce::Rectangle<float>> rectCache;
};
