#pragma once

#include "DesignSpace.h"
#include "DragSlider.h"
#include "KnobKeys.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// The output fader: an invisible slider over the fader panel, and the cap
// drawn where the slider's (or the parameter's) value puts it.
class OutputFader
{
public:
    // The fader's slider, with fine dragging while Shift is held; Escape
    // cancels a drag. It shows the keyboard cue (drawn with the cap) while it
    // has the focus, which a click never gives it.
    struct Slider : vy::DragSlider
    {
        bool showsCue() const { return hasKeyboardFocus(false); }
        void focusGained(FocusChangeType cause) override;
        void focusLost(FocusChangeType cause) override;
    };

    OutputFader(DesignSpace& space, juce::AudioProcessorValueTreeState& state);
    ~OutputFader();

    Slider& getSlider() { return slider; }

    // Sets the slider over its hit area and its drag length to the travel.
    void place();
    // The cap follows the user's slider while it is held or focused, else the
    // parameter (which a host may automate); repaints where it moved.
    void follow();
    // Where the cap is drawn, and the value it was last drawn at (-1: not yet).
    juce::Rectangle<float> capRect() const;
    float getShown() const { return shown; }
    // The keyboard cue round the slot, then the cap.
    void paint(juce::Graphics& g) const;

private:
    // Draws no track or thumb: the cap is the fader's only picture.
    struct Blank : juce::LookAndFeel_V4
    {
        void drawLinearSlider(juce::Graphics&, int, int, int, int, float, float, float, juce::Slider::SliderStyle,
                              juce::Slider&) override
        {
        }
    };

    DesignSpace& space;
    juce::RangedAudioParameter* parameter;
    Blank look;
    Slider slider;
    // The knobs' keys: the fader's travel moves as a knob's does.
    vy::KnobKeys keys { slider, false };
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
    float shown = -1.0f;

    JUCE_DECLARE_NON_COPYABLE(OutputFader)
};
