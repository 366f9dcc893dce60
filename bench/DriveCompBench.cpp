// Cost per sample of the drive stages and the compressor.

#include <benchmark/benchmark.h>

#include "cstrip/CompSection.h"
#include "cstrip/DriveSection.h"

#include <cmath>
#include <vector>

namespace
{
constexpr double sr = 48000.0;
constexpr int block = 256;

// A loud 1 kHz tone with some noise, so that every path of the curves runs.
std::vector<double> testSignal(int n, double amplitude)
{
    std::vector<double> x(static_cast<size_t>(n));
    unsigned state = 1;
    for (int i = 0; i < n; ++i)
    {
        state = state * 1664525u + 1013904223u;
        const double noise = (static_cast<double>(state >> 8) / 16777216.0 - 0.5) * 0.1;
        x[static_cast<size_t>(i)] = amplitude * (std::sin(2.0 * 3.141592653589793 * 1000.0 * i / sr) + noise);
    }
    return x;
}

// One channel through one stage, straight through runStage.
void stage(benchmark::State& state)
{
    const int index = static_cast<int>(state.range(0));
    cstrip::DriveSection drive;
    drive.prepare(sr);
    cstrip::Params p;
    p.driveIn = true;
    p.drive = 100.0;
    p.driveStage = index;
    drive.setTargets(p, true);
    drive.snapToTargets();

    const auto x = testSignal(block, 0.5);
    cstrip::DriveSection::Channel ch;
    for (auto _ : state)
    {
        double sum = 0.0;
        for (const double v : x)
            sum += drive.runStage(index, ch, v, 0.6, 0.45);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * block);
}
BENCHMARK(stage)->DenseRange(0, 2)->ArgName("stage");

// Times a prepared section over the same stereo test block, keeping the
// control tick grid running as the chain would.
template <typename Section>
void runSectionStereo(benchmark::State& state, Section& section)
{
    const auto source = testSignal(block, 0.5);
    std::vector<double> l(source);
    std::vector<double> r(source);
    int phase = 0;
    for (auto _ : state)
    {
        l = source;
        r = source;
        section.process(l.data(), r.data(), block, phase);
        phase = (phase + block) % 32;
        benchmark::DoNotOptimize(l.data());
    }
    state.SetItemsProcessed(state.iterations() * block);
}

// The whole section in stereo: stage, envelope, fade and tick handling.
void driveSection(benchmark::State& state)
{
    cstrip::DriveSection drive;
    drive.prepare(sr);
    cstrip::Params p;
    p.driveIn = true;
    p.drive = 100.0;
    p.driveStage = static_cast<int>(state.range(0));
    drive.setTargets(p, true);
    drive.snapToTargets();

    runSectionStereo(state, drive);
}
BENCHMARK(driveSection)->DenseRange(0, 2)->ArgName("stage");

// The compressor in stereo, with automatic makeup off and on.
void compSection(benchmark::State& state)
{
    cstrip::CompSection comp;
    comp.prepare(sr);
    cstrip::Params p;
    p.compIn = true;
    p.compThr = -30.0;
    p.compAuto = state.range(0) != 0;
    comp.setTargets(p, true);
    comp.snapToTargets();

    runSectionStereo(state, comp);
}
BENCHMARK(compSection)->Arg(0)->Arg(1)->ArgName("auto");

} // namespace
