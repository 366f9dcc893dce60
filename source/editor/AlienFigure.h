#pragma once

#include "DesignSpace.h"

#include <vector>

// The alien resting on the rack: random blinks and glances, swaying feelers.
// The panel art already shows the resting face, so drawing nothing is rest.
class AlienFigure
{
public:
    struct Step
    {
        int pose;
        float seconds;
    };

    // Finds the blink frames the art has and schedules the first blink and glance.
    AlienFigure(DesignSpace& space, juce::Random& random);

    // Advances by dt; `total` is the clock's running time, which the feelers
    // sway with. True while a blink or glance runs.
    bool step(float dt, double total);
    // True while a pose shows or a cross-fade runs (the clock then ticks fast).
    bool active() const { return !steps.empty() || fade < 1.0f; }
    bool running() const { return !steps.empty(); }
    void paint(juce::Graphics& g) const;

    const std::vector<juce::String>& getPoseNames() const { return poseNames; }
    int getBlinkFrames() const { return blinkFrames; }
    int getGlanceBase() const { return glanceBase; }
    int getPose() const { return pose; }
    float getFade() const { return fade; }
    float getNextBlink() const { return nextBlink; }
    void setNextBlink(float seconds) { nextBlink = seconds; }
    void setNextGlance(float seconds) { nextGlance = seconds; }
    float getFeelerL() const { return feelerL; }
    float getFeelerR() const { return feelerR; }

private:
    void poseStep(float dt);
    void feelerStep(double total);
    juce::Rectangle<float> feelerArea(const char* name) const;

    DesignSpace& space;
    juce::Random& random;

    std::vector<Step> steps;
    size_t stepIndex = 0;
    float stepLeft = 0.0f;
    float nextBlink = 0.0f, nextGlance = 0.0f;
    int stepPose = 0, pose = 0, prevPose = 0;
    std::vector<juce::String> poseNames;
    int blinkFrames = 0;
    int glanceBase = 1;
    std::vector<int> glanceBag;
    float fade = 1.0f;
    float feelerL = 0.0f, feelerR = 0.0f;
};
