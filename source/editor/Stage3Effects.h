#pragma once

#include "DesignSpace.h"

// The drive's third stage on screen: the lamp's flicker, sparks and smoke
// above the drive plate. The plate's own layers (scorch, lamp) take the
// levels this part works out.
class Stage3Effects
{
public:
    Stage3Effects(DesignSpace& space, juce::Random& random);

    // Advances by dt with the stage on or off; `plateOffset` is how far the
    // drive plate sits below its home (design pixels). True while it runs.
    bool step(float dt, bool on, float plateOffset);
    bool isOn() const { return on; }
    float getLampLevel() const { return lampLevel; }

    // Smoke rises at the running time `total`; sparks flash between ticks' draws.
    void paintSmoke(juce::Graphics& g, double total, float plateOffset) const;
    void paintSparks(juce::Graphics& g, float plateOffset) const;

private:
    juce::Rectangle<float> smokeArea(float plateOffset) const;
    juce::Rectangle<float> sparksArea(float plateOffset) const;
    void repaintUnion(juce::Rectangle<int>& dirty, juce::Rectangle<int> now, bool keep);

    DesignSpace& space;
    juce::Random& random;
    bool on = false;
    float lampLevel = 1.0f, lampTarget = 1.0f, lampHold = 0.0f;
    float sparkBurst = 0.0f, sparkGap = 0.3f, sparkRot = 0.0f, sparkScale = 1.0f, sparkAlpha = 0.0f;
    juce::Rectangle<int> smokeDirty, sparksDirty;
};
