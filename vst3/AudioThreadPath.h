#pragma once

// The framework's VST3 client (JUCE 7.0.5) locks the processor's callback
// lock around every block, copies each bus's channel mapping (a vector, so
// an allocation) for every block, and hands each parameter change the host
// sends with a block to the parameter's setValueNotifyingHost, whose
// listeners lock and, with the editor open, post messages (allocations) from
// the audio thread. For the client's own source only (included before it,
// with the framework's headers it reads first, in its order):
// - its one ScopedLock (the block's callback lock) becomes no lock: the
//   processor needs none (the CLAP and LV2 wrappers take none), and VST3
//   hosts never reconfigure a processor during process;
// - the input channels of a block are set up on the mapping itself, not a
//   copy (an explicit specialisation of the framework's step for float);
// - its setValueAndNotifyIfChanged calls go to tarnwickSetValue, which
//   leaves a value of the processor's own parameters in its HostValueInbox
//   and does what the framework does with any other (the host's bypass).
//   The framework's own function is then compiled under that name with a
//   third parameter nobody passes;
// - the processor it makes has that inbox opened (createProcessor).
// The framework's headers as the client reads them (the SDK's declarations
// only, as the module also hosts VST3; the X11 declarations).
#include <juce_core/system/juce_TargetPlatform.h>
#include <juce_core/system/juce_CompilerWarnings.h>
#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>
#undef JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_plugin_client/utility/juce_CreatePluginFilter.h>
#include <juce_audio_processors/utilities/juce_FlagCache.h>
#include <juce_audio_processors/format_types/juce_VST3Common.h>
// The client includes the flag cache again, and it has no include guard: its
// second copy gets names of its own, which nothing uses.
#define FlagCache TarnwickUnusedFlagCache
#define FlaggedFloatCache TarnwickUnusedFlaggedFloatCache

namespace juce
{
template <>
inline void ClientBufferMapperData<float>::setUpInputChannels(Steinberg::Vst::ProcessData& data, size_t vstInputs,
                                                              ScratchBuffer<float>& scratchBuffer,
                                                              const std::vector<DynamicChannelMapping>& map,
                                                              std::vector<float*>& channels)
{
    for (size_t busIndex = 0; busIndex < map.size(); ++busIndex)
    {
        const auto& mapping = map[busIndex];
        if (! mapping.isClientActive())
            continue;
        const auto originalSize = channels.size();
        for (size_t channelIndex = 0; channelIndex < mapping.size(); ++channelIndex)
            channels.push_back(scratchBuffer.getNextChannelBuffer());
        for (size_t channelIndex = 0; channelIndex < mapping.size(); ++channelIndex)
        {
            auto* juceChannel = channels[(size_t) mapping.getJuceChannelForVst3Channel((int) channelIndex) + originalSize];
            if (mapping.isHostActive() && busIndex < vstInputs)
                FloatVectorOperations::copy(juceChannel, data.inputs[busIndex].channelBuffers32[channelIndex], (size_t) data.numSamples);
            else
                FloatVectorOperations::clear(juceChannel, (size_t) data.numSamples);
        }
    }
}
} // namespace juce

namespace tarnwick::vst3
{
struct NoBlockLock
{
    explicit NoBlockLock(const juce::CriticalSection&) noexcept {}
};

// The processor as the client makes it, its inbox opened for host values.
std::unique_ptr<juce::AudioProcessor> createProcessor(juce::AudioProcessor::WrapperType type);
} // namespace tarnwick::vst3

namespace juce
{
struct TarnwickHostValue
{
};
void tarnwickSetValue(AudioProcessorParameter& parameter, float normalised, TarnwickHostValue);
} // namespace juce

#define ScopedLock ::tarnwick::vst3::NoBlockLock
#define setValueAndNotifyIfChanged(parameter, value) tarnwickSetValue(parameter, value, ::juce::TarnwickHostValue())
#define createPluginFilterOfType(type) ::tarnwick::vst3::createProcessor(type)
