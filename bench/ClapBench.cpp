// Cost of CLAP plug-ins side by side, loaded through the project's own CLAP
// test host: tarnwick.clap with its full chain against Debian's ZAM
// compressor, gate and equaliser, alone and in series, with the same white
// noise at about -12 dBFS and comparable settings. Read the "per_frame"
// counter (time of one process call divided by the block size). A plug-in
// whose file is missing is skipped; a setting a plug-in does not have shows
// in the label as "missing".

#include <benchmark/benchmark.h>

#include "host/EventList.h"
#include "host/Instance.h"
#include "host/PluginModule.h"
#include "host/TestHost.h"

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr uint32_t maxBlock = 1024;
constexpr size_t noiseLength = 48000;

struct Setting
{
    const char* name; // the parameter's display name
    const char* text; // its value as the plug-in's own text, or a plain number
};

struct PluginSpec
{
    const char* label;
    std::string path;
    std::vector<Setting> settings;
};

// All five sections on, drive stage 1, automatic makeup: the same full chain
// as the processor benchmark.
const PluginSpec tarnwick { "tarnwick", TARNWICK_CLAP_PATH, {
    { "Drive In", "1" }, { "Drive", "50" }, { "Drive Stage", "1" }, { "Filters In", "1" }, { "High-pass", "80" },
    { "Low-pass", "12000" }, { "Gate In", "1" }, { "Gate Threshold", "-60" }, { "EQ In", "1" },
    { "EQ Low Gain", "3" }, { "EQ Low-mid Gain", "-2" }, { "EQ High-mid Gain", "2" }, { "EQ High Gain", "4" },
    { "Comp In", "1" }, { "Comp Auto Makeup", "1" } } };

// Compressor and gate at the same thresholds, the equaliser with the same
// four gains.
const PluginSpec zamComp { "ZamComp", "/usr/lib/clap/ZamComp.clap", {
    { "Threshold", "-20" }, { "Ratio", "4" }, { "Attack", "10" }, { "Release", "150" } } };
const PluginSpec zamGate { "ZamGate", "/usr/lib/clap/ZamGate.clap", { { "Threshold", "-60" } } };
const PluginSpec zamEq { "ZamEQ2", "/usr/lib/clap/ZamEQ2.clap", {
    { "Boost/Cut 1", "-2" }, { "Boost/Cut 2", "2" }, { "Boost/Cut L", "3" }, { "Boost/Cut H", "4" } } };

bool exists(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// A parameter's value from a setting's text: the plug-in's own parser first,
// then the plain number where it lies in the parameter's range.
bool valueOf(const claphost::Instance& instance, const claphost::Instance::Param& p, const char* text, double& value)
{
    if (const auto v = instance.textToValue(p.id, text))
    {
        value = *v;
        return true;
    }
    const double plain = std::strtod(text, nullptr);
    if (plain < p.min || plain > p.max)
        return false;
    value = plain;
    return true;
}

// One loaded, running plug-in with its settings applied.
struct Loaded
{
    std::unique_ptr<claphost::PluginModule> module;
    std::unique_ptr<claphost::TestHost> host;
    std::unique_ptr<claphost::Instance> instance;
    std::vector<std::string> missing;

    bool load(const PluginSpec& spec, claphost::EventList& events)
    {
        std::string error;
        module = claphost::PluginModule::open(spec.path, error);
        if (module == nullptr || module->descriptors().empty())
            return false;
        host = std::make_unique<claphost::TestHost>();
        instance = std::make_unique<claphost::Instance>(*module, *host, module->descriptors()[0]->id);
        if (! instance->init())
            return false;

        const auto params = instance->params();
        for (const auto& s : spec.settings)
        {
            double value = 0.0;
            const auto id = instance->findParam(s.name);
            const claphost::Instance::Param* p = nullptr;
            for (const auto& q : params)
                if (id && q.id == *id)
                    p = &q;
            if (p != nullptr && valueOf(*instance, *p, s.text, value))
                events.addParamValue(p->id, value, 0, p->cookie);
            else
                missing.push_back(s.name);
        }
        return instance->activate(sampleRate, 1, maxBlock) && instance->startProcessing();
    }
};

// Stereo buffers between the plug-ins of a series.
struct Stereo
{
    std::vector<float> left = std::vector<float>(maxBlock), right = std::vector<float>(maxBlock);
    float* pointers[2] = { left.data(), right.data() };
};

void runPlugins(benchmark::State& state, const std::vector<const PluginSpec*>& specs)
{
    const auto block = static_cast<uint32_t>(state.range(0));

    // One second of noise at about -12 dBFS RMS, played in a loop.
    std::vector<float> noise[2];
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    for (auto& ch : noise)
    {
        ch.resize(noiseLength + maxBlock);
        for (float& v : ch)
            v = uniform(rng) * 0.25f * std::sqrt(3.0f);
    }

    std::vector<Loaded> plugins(specs.size());
    std::vector<Stereo> outs(specs.size());
    std::string label;
    for (size_t i = 0; i < specs.size(); ++i)
    {
        claphost::EventList events;
        events.reserve(64);
        if (! plugins[i].load(*specs[i], events))
        {
            state.SkipWithError((std::string("cannot load ") + specs[i]->path).c_str());
            return;
        }
        // The settings go in with the first block.
        const float* in[2] = { noise[0].data(), noise[1].data() };
        plugins[i].instance->process(in, outs[i].pointers, 2, block, &events);
        for (const auto& m : plugins[i].missing)
            label += std::string(label.empty() ? "missing: " : ", ") + specs[i]->label + " " + m;
    }

    size_t offset = 0;
    const auto runBlock = [&]
    {
        const float* in[2] = { noise[0].data() + offset, noise[1].data() + offset };
        for (size_t i = 0; i < plugins.size(); ++i)
        {
            plugins[i].instance->process(in, outs[i].pointers, 2, block);
            in[0] = outs[i].left.data();
            in[1] = outs[i].right.data();
        }
        offset = (offset + block) % noiseLength;
        benchmark::DoNotOptimize(outs.back().left.data());
    };

    // Settle fades, glides and envelopes before measuring.
    for (int i = 0; i < 200; ++i)
        runBlock();
    for (auto& p : plugins)
        p.host->pump();

    for (auto _ : state)
        runBlock();

    state.SetLabel(label);
    // Seconds per frame, printed with an SI prefix ("150n" is 150 ns).
    state.counters["per_frame"] = benchmark::Counter(static_cast<double>(block),
                                                     benchmark::Counter::kIsIterationInvariantRate
                                                         | benchmark::Counter::kInvert);
}

void add(const std::string& name, const std::vector<const PluginSpec*>& specs)
{
    for (const auto* s : specs)
        if (! exists(s->path))
        {
            std::fprintf(stderr, "skipping %s: %s is not installed\n", name.c_str(), s->path.c_str());
            return;
        }
    benchmark::RegisterBenchmark(name.c_str(), [specs](benchmark::State& st) { runPlugins(st, specs); })
        ->Arg(32)
        ->Arg(256);
}
} // namespace

int main(int argc, char** argv)
{
    add("clap/tarnwickFull", { &tarnwick });
    add("clap/zamComp", { &zamComp });
    add("clap/zamGate", { &zamGate });
    add("clap/zamEq", { &zamEq });
    // The three ZAMs in series: the sum a user would pay for the same job.
    add("clap/zamSeries", { &zamComp, &zamGate, &zamEq });

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
