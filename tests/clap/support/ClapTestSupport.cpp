/*
 * Shared helpers for the CLAP tests: host ids for parameter names, one plug-in module opened once
 * per test program, a Rig that pairs a test host with an initialised instance, stereo buffers laid
 * out for process, and signal, event and sample-check helpers.
 */
#include "ClapTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace claptest
{
uint32_t paramId(const std::string& parameterId)
{
    // The FNV-1a offset basis and prime. Each byte is XORed in before the multiply, and an empty
    // id returns the basis unchanged.
    uint32_t h = 2166136261u;
    for (unsigned char c : parameterId)
        h = (h ^ c) * 16777619u;
    return h;
}

const claphost::PluginModule& tarnwickModule()
{
    // The static is initialised once, so a failed open is reported only once. Every later call
    // still aborts on the null module.
    static const auto module = []
    {
        std::string error;
        auto m = claphost::PluginModule::open(pluginPath, error);
        if (m == nullptr)
            ADD_FAILURE() << "cannot open " << pluginPath << ": " << error;
        return m;
    }();
    if (module == nullptr)
        std::abort();
    return *module;
}

// host is declared before instance in Rig, so it is constructed first and exists when the instance
// is created with it.
Rig::Rig(const claphost::PluginModule& module, const std::string& id, claphost::HostOptions options)
    : host(std::move(options)), instance(module, host, id)
{
    EXPECT_TRUE(instance.created());
    EXPECT_TRUE(instance.init());
}

void Rig::start(double sampleRate, uint32_t maxFrames)
{
    // Minimum frame count 1 and maximum maxFrames. A failing ASSERT returns early, so processing
    // is never started on an inactive instance.
    ASSERT_TRUE(instance.activate(sampleRate, 1, maxFrames));
    ASSERT_TRUE(instance.startProcessing());
}

StereoBlock::StereoBlock(size_t frames) : left(frames), right(frames), outLeft(frames), outRight(frames)
{
    // The pointer arrays point into the vectors' storage, so the vectors must never be resized.
    in[0] = left.data();
    in[1] = right.data();
    out[0] = outLeft.data();
    out[1] = outRight.data();
}

void fillSignal(std::vector<float>& samples, double sampleRate, uint64_t seed, size_t start)
{
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<float> noise(-0.05f, 0.05f);
    // The tone stays well below Nyquist: at 48 kHz 48000/7.3 ≈ 6575, so 997 Hz is used; at 4 kHz
    // it drops to about 548 Hz.
    const double freq = std::min(997.0, sampleRate / 7.3);
    for (size_t i = 0; i < samples.size(); ++i)
    {
        // start offsets the time, so consecutive calls continue one signal across blocks.
        const double t = double(start + i) / sampleRate;
        // Loud for 50 ms, then a faint tail that lets gates, compressors and
        // filters decay towards silence, where subnormals would show up.
        const bool loud = t < 0.05;
        const double level = loud ? 0.7 : 1e-7;
        samples[i] = static_cast<float>(level * std::sin(2.0 * M_PI * freq * t)) + (loud ? noise(rng) : 0.0f);
    }
}

void allSectionsIn(claphost::EventList& events)
{
    const std::pair<const char*, double> settings[] = {
        { "input", 0.7 },     { "drive_in", 1 },    { "drive", 0.6 },        { "drive_stage", 2 },
        { "filt_in", 1 },     { "hpf", 0.3 },       { "lpf", 0.6 },          { "gate_in", 1 },
        { "gate_thr", 0.5 },  { "eq_in", 1 },       { "eq_lf_gain", 0.9 },   { "eq_hmf_gain", 0.2 },
        { "eq_lf_bell", 1 },  { "comp_in", 1 },     { "comp_thr", 0.3 },     { "comp_auto", 1 },
        { "order", 57 },      { "fader", 0.8 },
    };
    for (const auto& [id, value] : settings)
        events.addParamValue(paramId(id), value);
}

long firstBadSample(const float* samples, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (!std::isfinite(samples[i]) || std::fpclassify(samples[i]) == FP_SUBNORMAL)
            return static_cast<long>(i);
    return -1;
}
} // namespace claptest
