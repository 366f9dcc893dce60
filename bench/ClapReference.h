#pragma once

// What the benchmarks of a format against the CLAP plug-in share: the full
// chain's plain values, the control that moves every block, the noise, the
// per-frame counter, and the CLAP plug-in's run with one parameter event per
// block (or none), loaded through the project's small CLAP host.

#include <benchmark/benchmark.h>

#include "ParameterTable.h"
#include "host/EventList.h"
#include "host/Instance.h"
#include "host/PluginModule.h"
#include "host/TestHost.h"

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace clapref
{
constexpr double sampleRate = 48000.0;
constexpr uint32_t maxBlock = 1024;
constexpr size_t noiseLength = 48000;

// Every section in, as the CLAP benchmark's full chain: plain values.
inline const std::pair<const char*, float> fullChain[] = {
    { "drive_in", 1.0f }, { "drive", 50.0f }, { "drive_stage", 0.0f }, { "filt_in", 1.0f }, { "hpf", 80.0f },
    { "lpf", 12000.0f }, { "gate_in", 1.0f }, { "gate_thr", -60.0f }, { "eq_in", 1.0f }, { "eq_lf_gain", 3.0f },
    { "eq_lmf_gain", -2.0f }, { "eq_hmf_gain", 2.0f }, { "eq_hf_gain", 4.0f }, { "comp_in", 1.0f },
    { "comp_auto", 1.0f },
};

// The moving control: the EQ's high-mid frequency (a glide recomputed per
// tick), swept over its range and back.
inline const tarnwick::ParamSpec& moving = tarnwick::params::eqHmfFreq;

inline float sweep(size_t block)
{
    const double phase = static_cast<double>(block % 200) / 200.0;
    const double t = phase < 0.5 ? 2.0 * phase : 2.0 - 2.0 * phase;
    return static_cast<float>(moving.min * std::pow(moving.max / moving.min, t));
}

inline std::vector<float> noise(uint32_t seed)
{
    std::vector<float> v(noiseLength + maxBlock);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    for (float& x : v)
        x = uniform(rng) * 0.25f * std::sqrt(3.0f);
    return v;
}

inline void setCounters(benchmark::State& state, uint32_t block)
{
    state.counters["per_frame"] = benchmark::Counter(static_cast<double>(block),
                                                     benchmark::Counter::kIsIterationInvariantRate
                                                         | benchmark::Counter::kInvert);
}

// The CLAP value of a plain value: the position on a logarithmic range.
inline double clapLogValue(const tarnwick::ParamSpec& p, float plain)
{
    return std::log(plain / p.min) / std::log(p.max / p.min);
}

inline void clap(benchmark::State& state, bool moves)
{
    const auto block = static_cast<uint32_t>(state.range(0));
    std::string error;
    const auto module = claphost::PluginModule::open(TARNWICK_CLAP_PATH, error);
    if (module == nullptr || module->descriptors().empty())
    {
        state.SkipWithError(("cannot load the CLAP plug-in: " + error).c_str());
        return;
    }
    claphost::TestHost host;
    claphost::Instance instance(*module, host, module->descriptors()[0]->id);
    if (!instance.init())
    {
        state.SkipWithError("cannot start the CLAP plug-in");
        return;
    }
    claphost::EventList events;
    events.reserve(64);
    for (const auto& [id, value] : fullChain)
    {
        const auto& p = tarnwick::parameter(id);
        const bool stepped = p.kind == tarnwick::ParamKind::toggle || p.kind == tarnwick::ParamKind::stage;
        const bool log = p.kind == tarnwick::ParamKind::highPass || p.kind == tarnwick::ParamKind::lowPass;
        events.addParamValue(*instance.findParam(p.name), stepped ? value : log ? clapLogValue(p, value) : (value - p.min) / (p.max - p.min));
    }
    const clap_id movingId = *instance.findParam(moving.name);
    if (!instance.activate(sampleRate, 1, maxBlock) || !instance.startProcessing())
    {
        state.SkipWithError("cannot start the CLAP plug-in");
        return;
    }

    const auto inL = noise(1), inR = noise(2);
    std::vector<float> outL(maxBlock), outR(maxBlock);
    float* out[2] = { outL.data(), outR.data() };
    const float* first[2] = { inL.data(), inR.data() };
    instance.process(first, out, 2, block, &events);
    size_t offset = 0, count = 0;
    claphost::EventList move;
    move.reserve(4);
    const auto runBlock = [&]
    {
        const float* in[2] = { inL.data() + offset, inR.data() + offset };
        if (moves)
        {
            move.clear();
            move.addParamValue(movingId, clapLogValue(moving, sweep(count++)));
        }
        instance.process(in, out, 2, block, moves ? &move : nullptr);
        offset = (offset + block) % noiseLength;
        benchmark::DoNotOptimize(outL.data());
    };
    for (int i = 0; i < 200; ++i)
        runBlock();
    host.pump();
    for (auto _ : state)
        runBlock();
    setCounters(state, block);
}
} // namespace clapref
