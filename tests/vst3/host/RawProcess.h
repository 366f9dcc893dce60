#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_processors/format_types/juce_VST3Headers.h>

#include <array>

// A host's own side of a VST3 process call, for calling the module's
// IAudioProcessor directly as a host's audio thread does: parameter changes
// that live on the host's stack, and the module's interfaces behind the
// framework's hosted instance.
namespace vst3test
{
using namespace Steinberg;

// Interfaces of the host's own that live on the stack: no reference counting.
template <typename Interface>
struct HostObject : Interface
{
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
};

// One change of one parameter at the block's start.
struct Change : HostObject<Vst::IParamValueQueue>
{
    Vst::ParamID PLUGIN_API getParameterId() override { return id; }
    int32 PLUGIN_API getPointCount() override { return 1; }
    tresult PLUGIN_API getPoint(int32 index, int32& sampleOffset, Vst::ParamValue& v) override
    {
        if (index != 0)
            return kResultFalse;
        sampleOffset = 0;
        v = value;
        return kResultTrue;
    }
    tresult PLUGIN_API addPoint(int32, Vst::ParamValue, int32&) override { return kResultFalse; }

    Vst::ParamID id = 0;
    double value = 0.0;
};

template <size_t count>
struct Changes : HostObject<Vst::IParameterChanges>
{
    int32 PLUGIN_API getParameterCount() override { return static_cast<int32>(changes.size()); }
    Vst::IParamValueQueue* PLUGIN_API getParameterData(int32 index) override { return &changes[static_cast<size_t>(index)]; }
    Vst::IParamValueQueue* PLUGIN_API addParameterData(const Vst::ParamID&, int32&) override { return nullptr; }

    std::array<Change, count> changes;
};

inline Vst::IComponent* componentOf(juce::AudioPluginInstance& plugin)
{
    struct Finder : juce::ExtensionsVisitor
    {
        void visitVST3Client(const VST3Client& client) override { component = client.getIComponentPtr(); }
        Vst::IComponent* component = nullptr;
    } finder;
    plugin.getExtensions(finder);
    return finder.component;
}

inline Vst::IAudioProcessor* audioProcessorOf(juce::AudioPluginInstance& plugin)
{
    Vst::IAudioProcessor* processor = nullptr;
    if (auto* component = componentOf(plugin))
        component->queryInterface(Vst::IAudioProcessor::iid, reinterpret_cast<void**>(&processor));
    return processor;
}

// A stereo block over two channel arrays, in place, with the given changes.
struct StereoProcess
{
    StereoProcess(float* left, float* right, int32 frames, Vst::IParameterChanges* changes)
    {
        channels[0] = left;
        channels[1] = right;
        bus.numChannels = 2;
        bus.channelBuffers32 = channels;
        data.processMode = Vst::kRealtime;
        data.symbolicSampleSize = Vst::kSample32;
        data.numSamples = frames;
        data.numInputs = data.numOutputs = 1;
        data.inputs = data.outputs = &bus;
        data.inputParameterChanges = changes;
    }

    float* channels[2] {};
    Vst::AudioBusBuffers bus {};
    Vst::ProcessData data {};
};
} // namespace vst3test
