#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <memory>

namespace vst3test
{
// The built Tarnwick.vst3, loaded by the framework's own VST3 host as a DAW
// loads it: its own copy of the framework, behind the module's three entry
// points.
inline std::unique_ptr<juce::AudioPluginInstance> loadVst3(double sampleRate = 48000.0, int blockSize = 512)
{
    static juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile(found, TARNWICK_VST3_BUNDLE);
    if (found.isEmpty())
        return nullptr;
    juce::String error;
    auto instance = format.createInstanceFromDescription(*found.getFirst(), sampleRate, blockSize, error);
    EXPECT_TRUE(error.isEmpty()) << error;
    return instance;
}

// A hosted parameter by its name.
inline juce::AudioProcessorParameter* parameterNamed(juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* p : plugin.getParameters())
        if (p->getName(128) == name)
            return p;
    return nullptr;
}
} // namespace vst3test
