// The standalone program's work on a large saved MIDI setup: the saved
// inputs read back at start, and written back into the device setup and its
// settings text at every change and at quit. It must grow linearly with the
// number of saved inputs (a settings file at its size limit holds some
// 68,000).

#include <benchmark/benchmark.h>

#include "MidiInputs.h"
#include "TextForms.h"

namespace
{
void savedMidiInputsWrittenBack(benchmark::State& state)
{
    std::vector<vy::standalone::midi::Device> saved;
    for (int i = 0; i < state.range(0); ++i)
        saved.push_back({ "Device number " + std::to_string(i), std::to_string(100 + i) + "-0" });
    juce::Value note { juce::var(juce::String()) };

    for (auto _ : state)
    {
        vy::standalone::MidiInputs inputs(note);
        inputs.start(saved, {});
        juce::XmlElement setup("DEVICESETUP");
        inputs.addUnopenedTo(setup);
        benchmark::DoNotOptimize(vy::standalone::oneLine(setup).length());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(savedMidiInputsWrittenBack)
    ->RangeMultiplier(2)
    ->Range(5000, 80000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
} // namespace
