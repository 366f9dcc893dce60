// The processor's face to the plug-in wrappers (vy::plugin::HostedProcessor).

#include "PluginProcessor.h"

std::atomic<float>* TarnwickProcessor::rawParameterValue(const juce::String& parameterID)
{
    return apvts.getRawParameterValue(parameterID);
}

void TarnwickProcessor::rawParameterValueChanged(const juce::String& parameterID)
{
    // The tree's own flush sees no change (the raw value already holds the
    // new one), so the copy that a save writes is brought up to it here.
    auto* value = apvts.getRawParameterValue(parameterID);
    auto child = apvts.state.getChildWithProperty("id", parameterID);
    if (value != nullptr && child.isValid())
        child.setProperty("value", value->load(std::memory_order_relaxed), nullptr);
}

bool TarnwickProcessor::isLoadableState(const void* data, int sizeInBytes) const
{
    return loadableStateXml(data, sizeInBytes) != nullptr;
}
