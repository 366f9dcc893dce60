#pragma once

#include "DesignSpace.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

// The LCD readout: shows the control being touched (lit, and for 2 s after)
// or, at rest, the last row (dim); glitches while the drive's third stage runs.
class LcdReadout
{
public:
    // One control the readout can show: the component (or an ancestor of the
    // touched one), its parameter and the label.
    struct Entry
    {
        juce::Component* component;
        const char* paramId;
        const char* label;
    };

    // What the readout looks at on an update.
    struct Inputs
    {
        double now;                  // seconds
        bool buttonDown;             // any mouse button is held
        juce::Component* focused;    // the component with keyboard focus, or null
        bool stage3;                 // the drive's third stage runs (glitches)
    };

    // Touches are looked up among the components inside `root`.
    LcdReadout(DesignSpace& space, juce::AudioProcessorValueTreeState& state, juce::Component& root);

    // The rows; the last is shown at rest.
    void setEntries(std::vector<Entry> rows) { entries = std::move(rows); }
    const std::vector<Entry>& getEntries() const { return entries; }

    // The row of a component or of its nearest listed ancestor, or -1.
    int find(juce::Component* component) const;
    // Marks a row touched (held while a button stays down); -1 is ignored.
    // True if it took the touch (then update).
    bool touch(int row, bool held, double now);
    // Works out what to show and repaints when that changed.
    void update(const Inputs& in);
    // Whether the window shows lit now (a glitch may flash or darken it).
    bool isLit() const;
    // Whether the shown row is a touched one (the clock keeps ticking).
    bool shownLit() const { return lcdShownLit; }
    void paint(juce::Graphics& g) const;

    const juce::String& getText() const { return lcdText; }
    const juce::String& getLabel() const { return lcdLabel; }
    bool glitching() const { return glitchOn; }
    const juce::String& getGlitchText() const { return glitchText; }
    int getGlitchMode() const { return glitchMode; }
    double getGlitchNext() const { return glitchNext; }
    void expireGlitch() { glitchNext = 0.0; }
    void setTouchTime(double seconds) { lcdTouchTime = seconds; }

private:
    void glitch(bool lit, const juce::String& text, double now);
    void paintValue(juce::Graphics& g, juce::Rectangle<float> area) const;
    void paintWindow(juce::Graphics& g, juce::Rectangle<float> window, juce::Colour backlight) const;

    DesignSpace& space;
    juce::AudioProcessorValueTreeState& state;
    juce::Component& root;

    std::vector<Entry> entries;
    int lcdTouched = -1;
    bool lcdHeld = false;
    double lcdTouchTime = -100.0;
    int lcdFocusRow = -1;
    float lcdFocusValue = 0.0f;
    juce::String lcdLabel, lcdText;
    bool lcdShownLit = false;
    bool glitchOn = false;
    double glitchNext = 0.0;
    int glitchSteps = 0;
    juce::String glitchText;
    int glitchMode = 0;
    float glitchShift = 0.0f;
    bool glitchTopHalf = true;
    int glitchMirror = -1;
    juce::Random lcdRandom;
};
