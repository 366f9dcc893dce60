// Cost of the processor per stereo frame at 48 kHz, with white noise at about
// -12 dBFS and denormals flushed as hosts do. Read the "per_frame" counter:
// the time of one block (copying the input in, then processBlock) divided by
// the block size. "copyOnly" is the copy alone, to subtract.

#include <benchmark/benchmark.h>

#include "PluginProcessor.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

namespace
{
// The rate passed to both setRateAndBufferSizeDetails and prepareToPlay; the 960- and 1920-sample
// periods below mean 20 ms and 40 ms only at this rate.
constexpr double sampleRate = 48000.0;

// One parameter to set before the processor is prepared: its id in the parameter tree and its
// plain, not normalised, value.
struct Setting
{
    const char* id;
    float value;
};

// Converts the plain value into the parameter's 0..1 range and sets it through the host-notifying
// path; id must name a parameter that apvts holds.
void set(TarnwickProcessor& p, const char* id, float value)
{
    auto* param = p.apvts.getParameter(id);
    param->setValueNotifyingHost(param->convertTo0to1(value));
}

struct Rig
{
    // The processor comes from the plug-in's own factory function, cast to the concrete type so
    // that apvts can be reached.
    std::unique_ptr<TarnwickProcessor> proc { static_cast<TarnwickProcessor*>(createPluginFilter()) };
    juce::AudioBuffer<float> noise;
    juce::AudioBuffer<float> work;
    juce::MidiBuffer midi;
    int blockSize;
    // The read position in noise; it stays below 48000, so a block copy never reads past the
    // padded end.
    int offset = 0;

    // Settings are applied before prepareToPlay, so the processor is prepared with them already in
    // place.
    Rig(int block, std::initializer_list<Setting> settings) : blockSize(block)
    {
        for (const auto& s : settings)
            set(*proc, s.id, s.value);
        proc->setRateAndBufferSizeDetails(sampleRate, block);
        proc->prepareToPlay(sampleRate, block);

        // One second of noise at about -12 dBFS RMS, played in a loop.
        const int length = 48000;
        // The extra block of samples lets a copy that starts near the end of the one-second loop
        // read a full block without wrapping; for example, block 256 at offset 47872 reads up to
        // sample 48127 of 48256.
        noise.setSize(2, length + block);
        // A fixed seed, so every run and every benchmark gets the same noise.
        juce::Random r(1234);
        // Uniform noise in [-a, a] has an RMS of a/√3, so this amplitude gives an RMS of 0.25,
        // about -12 dBFS.
        const float amplitude = 0.25f * std::sqrt(3.0f);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < noise.getNumSamples(); ++i)
                noise.setSample(ch, i, (r.nextFloat() * 2.0f - 1.0f) * amplitude);
        // Refilled from noise on every block, so processing always starts from fresh input and
        // never from its own earlier output.
        work.setSize(2, block);
    }

    // When false, block does the copy only, which is what copyOnly measures.
    bool process = true;

    void block()
    {
        for (int ch = 0; ch < 2; ++ch)
            work.copyFrom(ch, 0, noise, ch, offset, blockSize);
        // Moves on by one block and wraps at the one-second loop length.
        offset = (offset + blockSize) % 48000;
        if (process)
            proc->processBlock(work, midi);
        // Keeps the compiler from discarding the copy and the processing as unused.
        benchmark::DoNotOptimize(work.getReadPointer(0));
    }
};

void runRig(benchmark::State& state, std::initializer_list<Setting> settings,
            const std::function<void(Rig&, int)>& perBlock = {}, bool process = true)
{
    // Flushes denormals for the whole run, including the settling blocks.
    juce::ScopedNoDenormals noDenormals;
    const int block = static_cast<int>(state.range(0));
    Rig rig(block, settings);
    rig.process = process;

    // Settle fades and glides before measuring.
    for (int i = 0; i < 200; ++i)
        rig.block();

    // Counts perBlock calls; only timed iterations advance it, so the 200 settling blocks do not.
    int n = 0;
    for (auto _ : state)
    {
        // Parameter changes run with the timer paused, so only the copy and processBlock are
        // counted.
        if (perBlock)
        {
            state.PauseTiming();
            perBlock(rig, n++);
            state.ResumeTiming();
        }
        rig.block();
    }

    // Seconds per frame, printed with an SI prefix ("2.1n" is 2.1 ns).
    state.counters["per_frame"] = benchmark::Counter(static_cast<double>(block),
                                                     benchmark::Counter::kIsIterationInvariantRate
                                                         | benchmark::Counter::kInvert);
}

// Every stage switched in; full, orderCrossfade and glide all start from it, so those three differ
// only in how parameters move.
const std::initializer_list<Setting> fullChain = {
    { "drive_in", 1 }, { "drive", 50 }, { "drive_stage", 0 }, { "filt_in", 1 }, { "hpf", 80 },
    { "lpf", 12000 }, { "gate_in", 1 }, { "gate_thr", -60 }, { "eq_in", 1 }, { "eq_lf_gain", 3 },
    { "eq_lmf_gain", -2 }, { "eq_hmf_gain", 2 }, { "eq_hf_gain", 4 }, { "comp_in", 1 }, { "comp_auto", 1 },
};

// The same loop with processing switched off, so its per_frame is the copy cost to subtract from
// the others.
void copyOnly(benchmark::State& s) { runRig(s, {}, {}, false); }
// No settings are applied, so every parameter stays at its default.
void allOff(benchmark::State& s) { runRig(s, {}); }
void driveStage1(benchmark::State& s) { runRig(s, { { "drive_in", 1 }, { "drive", 50 }, { "drive_stage", 0 } }); }
void driveStage2(benchmark::State& s) { runRig(s, { { "drive_in", 1 }, { "drive", 50 }, { "drive_stage", 1 } }); }
void driveStage3(benchmark::State& s) { runRig(s, { { "drive_in", 1 }, { "drive", 50 }, { "drive_stage", 2 } }); }
void filters(benchmark::State& s) { runRig(s, { { "filt_in", 1 }, { "hpf", 80 }, { "lpf", 12000 } }); }
void gate(benchmark::State& s) { runRig(s, { { "gate_in", 1 }, { "gate_thr", -30 } }); }
void equaliser(benchmark::State& s)
{
    runRig(s, { { "eq_in", 1 }, { "eq_lf_gain", 3 }, { "eq_lmf_gain", -2 }, { "eq_hmf_gain", 2 }, { "eq_hf_gain", 4 } });
}
void compressor(benchmark::State& s) { runRig(s, { { "comp_in", 1 } }); }
void compressorAuto(benchmark::State& s) { runRig(s, { { "comp_in", 1 }, { "comp_auto", 1 } }); }
void full(benchmark::State& s) { runRig(s, fullChain); }

// A new order every 20 ms keeps an order crossfade running all the time.
void orderCrossfade(benchmark::State& s)
{
    const int block = static_cast<int>(s.range(0));
    // Blocks between order changes: 960 samples is 20 ms at 48 kHz, so block 32 gives 30 and block
    // 256 gives 3, while block 1024 gives 0, raised to 1, so the order then changes every block.
    const int blocksPerFade = std::max(1, 960 / block);
    runRig(s, fullChain, [blocksPerFade](Rig& rig, int n)
    {
        // Switches between the two order values at each change.
        if (n % blocksPerFade == 0)
            set(*rig.proc, "order", (float) ((n / blocksPerFade) % 2 == 0 ? 119 : 0));
    });
}

// Frequencies and gains retargeted every 40 ms keep the glides moving.
void glide(benchmark::State& s)
{
    const int block = static_cast<int>(s.range(0));
    // 1920 samples is 40 ms, so block 32 gives 60, block 256 gives 7 (7.5 truncated) and block
    // 1024 gives 1.
    const int blocksPerGlide = std::max(1, 1920 / block);
    runRig(s, fullChain, [blocksPerGlide](Rig& rig, int n)
    {
        if (n % blocksPerGlide == 0)
        {
            // up flips at each retarget, so each parameter swings between its two values.
            const bool up = (n / blocksPerGlide) % 2 == 0;
            set(*rig.proc, "hpf", up ? 200.0f : 60.0f);
            set(*rig.proc, "eq_hmf_freq", up ? 4000.0f : 1000.0f);
            set(*rig.proc, "eq_hmf_gain", up ? 6.0f : -6.0f);
            set(*rig.proc, "drive", up ? 70.0f : 30.0f);
        }
    });
}
} // namespace

// Registers each benchmark at block sizes 32, 256 and 1024, which reach it as state.range(0).
#define TARNWICK_BENCH(fn) BENCHMARK(fn)->Arg(32)->Arg(256)->Arg(1024)

TARNWICK_BENCH(copyOnly);
TARNWICK_BENCH(allOff);
TARNWICK_BENCH(driveStage1);
TARNWICK_BENCH(driveStage2);
TARNWICK_BENCH(driveStage3);
TARNWICK_BENCH(filters);
TARNWICK_BENCH(gate);
TARNWICK_BENCH(equaliser);
TARNWICK_BENCH(compressor);
TARNWICK_BENCH(compressorAuto);
TARNWICK_BENCH(full);
TARNWICK_BENCH(orderCrossfade);
TARNWICK_BENCH(glide);
