// Cost of the VST3 plug-in against the CLAP plug-in on the same full chain:
// the VST3 module's process call as a host's audio thread makes it, with one
// parameter change per block (or none), against the CLAP plug-in with one
// parameter event per process call (or none). The VST3 is loaded by the
// framework's own VST3 host, the CLAP by the project's small CLAP host. Read
// "per_frame": the time of one block divided by its length.

#include "ClapReference.h"
#include "RawProcess.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
using namespace clapref;

std::unique_ptr<juce::AudioPluginInstance> loadVst3(int block)
{
    static juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile(found, TARNWICK_VST3_BUNDLE);
    juce::String error;
    return found.isEmpty() ? nullptr : format.createInstanceFromDescription(*found.getFirst(), sampleRate, block, error);
}

juce::AudioProcessorParameter* parameterNamed(juce::AudioPluginInstance& plugin, const char* name)
{
    for (auto* p : plugin.getParameters())
        if (p->getName(128) == name)
            return p;
    return nullptr;
}

// The module's normalised value of a plain value, from its own text parser.
float normalisedOf(juce::AudioProcessorParameter& p, float plain)
{
    return p.getValueForText(juce::String(plain));
}

void vst3(benchmark::State& state, bool moves)
{
    const auto block = static_cast<int>(state.range(0));
    const juce::ScopedJuceInitialiser_GUI framework;
    auto plugin = loadVst3(block);
    auto* processor = plugin != nullptr ? vst3test::audioProcessorOf(*plugin) : nullptr;
    if (processor == nullptr)
    {
        state.SkipWithError("cannot load the VST3 plug-in");
        return;
    }
    // The full chain, delivered with a first block through the framework's host.
    for (const auto& [id, value] : fullChain)
    {
        auto* p = parameterNamed(*plugin, tarnwick::parameter(id).name);
        p->setValueNotifyingHost(normalisedOf(*p, value));
    }
    plugin->prepareToPlay(sampleRate, block);
    juce::AudioBuffer<float> first(2, block);
    juce::MidiBuffer midi;
    first.clear();
    plugin->processBlock(first, midi);

    auto* movingParameter = parameterNamed(*plugin, moving.name);
    vst3test::Changes<1> change;
    change.changes[0].id = static_cast<Steinberg::Vst::ParamID>(
        dynamic_cast<juce::HostedAudioProcessorParameter&>(*movingParameter).getParameterID().getLargeIntValue());
    std::vector<double> sweepValues;
    for (size_t i = 0; i < 200; ++i)
        sweepValues.push_back(normalisedOf(*movingParameter, sweep(i)));

    const auto inL = noise(1), inR = noise(2);
    std::vector<float> outL(maxBlock), outR(maxBlock);
    size_t offset = 0, count = 0;
    const auto runBlock = [&]
    {
        // In place, as VST3 hosts often run an insert.
        std::copy_n(inL.data() + offset, block, outL.data());
        std::copy_n(inR.data() + offset, block, outR.data());
        if (moves)
            change.changes[0].value = sweepValues[count++ % sweepValues.size()];
        vst3test::StereoProcess data(outL.data(), outR.data(), block, moves ? &change : nullptr);
        processor->process(data.data);
        offset = (offset + static_cast<size_t>(block)) % noiseLength;
        benchmark::DoNotOptimize(outL.data());
    };
    for (int i = 0; i < 200; ++i)
        runBlock();
    for (auto _ : state)
        runBlock();
    setCounters(state, static_cast<uint32_t>(block));
    processor->release();
}
} // namespace

BENCHMARK_CAPTURE(vst3, still, false)->Arg(32)->Arg(256);
BENCHMARK_CAPTURE(clap, still, false)->Arg(32)->Arg(256);
BENCHMARK_CAPTURE(vst3, change_every_block, true)->Arg(32)->Arg(256);
BENCHMARK_CAPTURE(clap, event_every_block, true)->Arg(32)->Arg(256);
BENCHMARK_MAIN();
