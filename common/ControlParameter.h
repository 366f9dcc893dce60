#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace vy
{
// The component property that carries a control's parameter index, written by
// the controls and read by EditorBase::getControlParameterIndex.
inline const juce::Identifier& controlParameterProperty()
{
    static const juce::Identifier id{ "vyControlParameterIndex" };
    return id;
}

// Marks a control with its parameter's index; a missing parameter, or one the
// processor has not indexed, leaves the control unmarked.
inline void markControlParameter(juce::Component& control, const juce::AudioProcessorParameter* parameter)
{
    if (parameter != nullptr)
        if (const int index = parameter->getParameterIndex(); index >= 0)
            control.getProperties().set(controlParameterProperty(), index);
}

// Double-click (or Alt-click) returns the slider to the parameter's default.
inline void setDefaultReturn(juce::Slider& slider, const juce::RangedAudioParameter* parameter)
{
    if (parameter != nullptr)
        slider.setDoubleClickReturnValue(true, parameter->convertFrom0to1(parameter->getDefaultValue()),
                                         juce::ModifierKeys::altModifier);
}
} // namespace vy
