#pragma once

// The wrapper linked into the test program, so that a test can reach the
// processor behind an instance, as the editor will.

#include "ClapTestSupport.h"
#include "plugin/Entry.h"
#include "plugin/PluginInstance.h"

namespace claptest
{
inline const claphost::PluginModule& inProcessModule()
{
    static const auto module = claphost::PluginModule::fromEntry(clapwrap::pluginEntry(), "in-process");
    return *module;
}

inline juce::AudioProcessor& processorOf(const claphost::Instance& instance)
{
    return *clapwrap::PluginInstance::from(instance.raw())->getProcessor();
}

inline juce::RangedAudioParameter& parameterOf(const claphost::Instance& instance, const char* id)
{
    for (auto* p : processorOf(instance).getParameters())
        if (auto* r = dynamic_cast<juce::RangedAudioParameter*>(p); r != nullptr && r->getParameterID() == id)
            return *r;
    std::abort();
}
} // namespace claptest
