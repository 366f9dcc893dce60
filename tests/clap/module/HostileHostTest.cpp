// A host that does everything a host may do, and some things it should not:
// every parameter moved at random, to its extremes, many times per block;
// section orders changed while order crossfades run; restarts at other
// sample rates and block sizes; input with NaN, infinities, subnormals and
// full-scale square waves. The output must stay finite and bounded, return
// to normal soon after bad input ends, and the state must survive it all.

#include "ClapTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

using claptest::paramId;

namespace
{
// The strip's largest gain is about +110 dB (input +20, equaliser bands of
// +15 that overlap, drive +8, makeup +24 and automatic makeup, fader +10), so
// a full-scale input can never leave more than about 3e5. Anything above 1e6
// is a section running away, which with unbounded growth any bound catches.
constexpr double outputBound = 1e6;

constexpr float nanSample = std::numeric_limits<float>::quiet_NaN();
constexpr float infSample = std::numeric_limits<float>::infinity();

enum class Input
{
    noise,
    square,     // full scale, random period
    silence,
    subnormal,
    nan,
    plusInf,
    minusInf,
    sprinkled,  // a tone with every 37th sample NaN or infinite
};

constexpr Input inputKinds[] = { Input::noise, Input::square,  Input::silence,  Input::subnormal,
                                 Input::nan,   Input::plusInf, Input::minusInf, Input::sprinkled };

// One channel's next input sample of the given kind; n counts samples.
float inputSample(Input kind, uint64_t n, uint32_t period, std::mt19937& rng)
{
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    switch (kind)
    {
        case Input::noise: return unit(rng);
        case Input::square: return (n / period) % 2 == 0 ? 1.0f : -1.0f;
        case Input::silence: return 0.0f;
        case Input::subnormal: return unit(rng) * 1e-39f;
        case Input::nan: return nanSample;
        case Input::plusInf: return infSample;
        case Input::minusInf: return -infSample;
        case Input::sprinkled:
        {
            const float bad[] = { nanSample, infSample, -infSample };
            return n % 37 == 0 ? bad[(n / 37) % 3] : static_cast<float>(0.5 * std::sin(0.05 * double(n)));
        }
    }
    return 0.0f;
}

struct Activation
{
    double rate;
    uint32_t block;
    bool mono; // the host picks the mono port configuration first
};

// Restarts in this order: common rates, extreme ones and odd ones, each with
// a block size that hosts use or that breaks every alignment, and now and
// then a switch between stereo and mono.
const Activation activations[] = {
    { 22050.0, 1, false },     { 44100.0, 2, false },   { 48000.0, 31, true },    { 96000.0, 32, true },
    { 192000.0, 256, false },  { 44100.0, 4096, false }, { 37800.5, 31, false },  { 8000.0, 256, true },
    { 384000.0, 4096, false }, { 1234.5, 32, false },   { 11025.0, 2, true },     { 48000.0, 1, false },
};

// A random value for a parameter: a third of the time one of its extremes.
double randomValue(const claphost::Instance::Param& p, std::mt19937& rng)
{
    std::uniform_int_distribution<int> pick(0, 5);
    const int choice = pick(rng);
    if (choice == 0)
        return p.min;
    if (choice == 1)
        return p.max;
    if ((p.flags & CLAP_PARAM_IS_STEPPED) != 0)
        return std::uniform_int_distribution<int>(int(p.min), int(p.max))(rng);
    return std::uniform_real_distribution<double>(p.min, p.max)(rng);
}

// Index of the first sample that is not finite or lies beyond the bound, or -1.
long firstUnbounded(const float* samples, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (!std::isfinite(samples[i]) || std::abs(samples[i]) > outputBound)
            return static_cast<long>(i);
    return -1;
}
} // namespace

TEST(HostileHost, RandomAutomationRestartsAndBadInputKeepTheOutputBoundedAndTheStateWhole)
{
    claptest::Rig rig;
    const auto params = rig.instance.params();
    const auto* configs = rig.instance.extension<clap_plugin_audio_ports_config_t>(CLAP_EXT_AUDIO_PORTS_CONFIG);
    ASSERT_NE(configs, nullptr);
    ASSERT_EQ(params.size(), 33u);
    const clap_id order = paramId("order");

    std::mt19937 rng(20261214);
    claphost::EventList events;
    uint64_t n = 0;
    float peak = 0.0f;

    for (const auto& a : activations)
    {
        SCOPED_TRACE(testing::Message() << "rate " << a.rate << ", block " << a.block << (a.mono ? ", mono" : ""));
        ASSERT_TRUE(configs->select(rig.instance.raw(), a.mono ? 1 : 0));
        const uint32_t channels = a.mono ? 1 : 2;
        // Parameter changes while inactive arrive through a flush.
        events.clear();
        for (int k = 0; k < 8; ++k)
        {
            const auto& p = params[std::uniform_int_distribution<size_t>(0, params.size() - 1)(rng)];
            events.addParamValue(p.id, randomValue(p, rng));
        }
        claphost::EventList ignored;
        rig.instance.flush(events, ignored);
        rig.start(a.rate, a.block);

        // A second and a half of audio, in segments of random kind and length.
        const uint64_t total = std::max<uint64_t>(2000, static_cast<uint64_t>(a.rate * 1.5));
        claptest::StereoBlock block(a.block);
        Input kind = Input::noise;
        uint64_t segmentLeft = 0;
        uint32_t period = 50;
        uint32_t nextOrderChange = 0;
        bool inPlace = false;
        for (uint64_t done = 0; done < total; done += a.block)
        {
            for (uint32_t i = 0; i < a.block; ++i, ++n)
            {
                if (segmentLeft == 0)
                {
                    kind = inputKinds[std::uniform_int_distribution<size_t>(0, std::size(inputKinds) - 1)(rng)];
                    segmentLeft = std::uniform_int_distribution<uint64_t>(1, uint64_t(a.rate * 0.03) + 1)(rng);
                    period = std::uniform_int_distribution<uint32_t>(1, 400)(rng);
                }
                --segmentLeft;
                block.left[i] = inputSample(kind, n, period, rng);
                block.right[i] = inputSample(kind, n + 11, period, rng);
            }

            // Events every few samples inside the block, in time order, and a
            // new section order every few milliseconds, so that orders change
            // while crossfades run.
            events.clear();
            for (uint32_t t = 0; t < a.block; t += std::uniform_int_distribution<uint32_t>(1, 24)(rng))
            {
                const auto& p = params[std::uniform_int_distribution<size_t>(0, params.size() - 1)(rng)];
                events.addParamValue(p.id, randomValue(p, rng), t);
                if (nextOrderChange == 0)
                {
                    events.addParamValue(order, std::uniform_int_distribution<int>(0, 119)(rng), t);
                    nextOrderChange = std::uniform_int_distribution<uint32_t>(1, uint32_t(a.rate * 0.006) + 1)(rng);
                }
                nextOrderChange = nextOrderChange > 24 ? nextOrderChange - 24 : 0;
            }

            float* const* out = inPlace ? block.in : block.out;
            ASSERT_EQ(rig.instance.process(block.in, out, channels, a.block, &events), CLAP_PROCESS_CONTINUE);
            for (uint32_t c = 0; c < channels; ++c)
            {
                const long bad = firstUnbounded(out[c], a.block);
                ASSERT_EQ(bad, -1) << "sample " << done + uint64_t(bad) << " of the activation, channel " << c
                                   << ", value " << (bad >= 0 ? out[c][bad] : 0.0f);
                for (uint32_t i = 0; i < a.block; ++i)
                    peak = std::max(peak, std::abs(out[c][i]));
            }
            inPlace = !inPlace;
        }
        rig.host.pump();
        rig.instance.deactivate();
    }

    RecordProperty("peak_output", std::to_string(peak));
    std::printf("largest output sample: %g\n", double(peak));

    // What the run left behind saves, loads into a fresh instance and saves
    // the same bytes again.
    std::vector<uint8_t> saved, reloaded;
    ASSERT_TRUE(rig.instance.saveState(saved));
    claptest::Rig fresh;
    ASSERT_TRUE(fresh.instance.loadState(saved));
    ASSERT_TRUE(fresh.instance.saveState(reloaded));
    EXPECT_EQ(reloaded, saved);
    // The same values, to the last bits of a logarithmic range's round trip.
    for (const auto& p : params)
        EXPECT_NEAR(fresh.instance.paramValue(p.id).value(), rig.instance.paramValue(p.id).value(), 1e-6) << p.name;
}

namespace
{
struct BadBurst
{
    Input kind;
    uint32_t block;
    bool sectionsIn; // else the untouched path: nothing in, unity gains
};

class HostileRecovery : public ::testing::TestWithParam<BadBurst>
{
};

std::string burstName(const ::testing::TestParamInfo<BadBurst>& info)
{
    const char* kinds[] = { "noise", "square", "silence", "subnormal", "nan", "plusInf", "minusInf", "sprinkled" };
    return std::string(kinds[int(info.param.kind)]) + "Block" + std::to_string(info.param.block)
         + (info.param.sectionsIn ? "SectionsIn" : "Untouched");
}
} // namespace

// A burst of bad input in the middle of a tone. One instance hears it, a twin
// hears silence wherever a sample is not a number: the two outputs are the
// same throughout, so the output is back to normal the moment the burst ends
// (nothing bad reaches a filter or detector memory).
TEST_P(HostileRecovery, BadSamplesAreHeardAsSilence)
{
    constexpr double rate = 48000.0;
    constexpr size_t total = 24000, burstStart = 14400, burstEnd = 14880; // 10 ms from 300 ms
    const auto [kind, blockSize, sectionsIn] = GetParam();

    claptest::Rig hit, twin;
    hit.start(rate, blockSize);
    twin.start(rate, blockSize);
    claphost::EventList events;
    if (sectionsIn)
        claptest::allSectionsIn(events);

    std::mt19937 rng(7);
    claptest::StereoBlock a(blockSize), b(blockSize);
    for (size_t done = 0; done < total; done += blockSize)
    {
        const size_t frames = std::min<size_t>(blockSize, total - done);
        for (size_t i = 0; i < frames; ++i)
        {
            const size_t n = done + i;
            const float tone = static_cast<float>(0.3 * std::sin(2.0 * M_PI * 220.0 * double(n) / rate));
            const bool inBurst = n >= burstStart && n < burstEnd;
            a.left[i] = inBurst ? inputSample(kind, n, 100, rng) : tone;
            a.right[i] = inBurst ? inputSample(kind, n + 1, 100, rng) : -tone;
            b.left[i] = std::isfinite(a.left[i]) ? a.left[i] : 0.0f;
            b.right[i] = std::isfinite(a.right[i]) ? a.right[i] : 0.0f;
        }
        const auto* ev = done == 0 ? &events : nullptr;
        ASSERT_EQ(hit.instance.process(a.in, a.out, 2, uint32_t(frames), ev), CLAP_PROCESS_CONTINUE);
        ASSERT_EQ(twin.instance.process(b.in, b.out, 2, uint32_t(frames), ev), CLAP_PROCESS_CONTINUE);
        for (int c = 0; c < 2; ++c)
        {
            ASSERT_EQ(firstUnbounded(a.out[c], frames), -1) << "block at " << done << ", channel " << c;
            ASSERT_TRUE(std::equal(a.out[c], a.out[c] + frames, b.out[c])) << "block at " << done << ", channel " << c;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Bursts, HostileRecovery,
                         ::testing::Values(BadBurst { Input::nan, 256, true }, BadBurst { Input::plusInf, 256, true },
                                           BadBurst { Input::minusInf, 256, true }, BadBurst { Input::sprinkled, 256, true },
                                           BadBurst { Input::nan, 31, true }, BadBurst { Input::plusInf, 4096, true },
                                           BadBurst { Input::sprinkled, 4096, true }, BadBurst { Input::nan, 256, false },
                                           BadBurst { Input::sprinkled, 31, false }),
                         burstName);
