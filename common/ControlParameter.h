#pragma once

#include <juce_core/juce_core.h>

namespace vy
{
// The component property that carries a control's parameter index, written by
// the controls and read by EditorBase::getControlParameterIndex.
inline const juce::Identifier& controlParameterProperty()
{
    static const juce::Identifier id{ "vyControlParameterIndex" };
    return id;
}
} // namespace vy
