/*
 * Drives the plug-in's process call in the ways hosts do and checks the exact samples that come
 * out. It varies sample rates, block sizes, buffer aliasing and events, and checks fader ramps,
 * clamping of bad events, and how a change made on the audio side reaches the saved state. It also
 * checks the latency, tail, render, audio-port, note-port and port-configuration extensions. Each
 * test builds its own Rig and calls start before processing. expectPlaysAsApart feeds two
 * instances the same signal and events so that any difference comes from the buffer layout alone.
 */
#include "ClapTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using claptest::paramId;

namespace
{
// Mixes the smallest block, odd and prime sizes and the largest size, 16384, which is also the
// maximum that start below announces.
const uint32_t blockSizes[] = { 1, 10, 17, 256, 1024, 2027, 4096, 16384 };

class SampleRates : public ::testing::TestWithParam<double>
{
};
} // namespace

TEST_P(SampleRates, EveryBlockSizeGivesCleanOutputInPlaceAndApart)
{
    const double rate = GetParam();
    claptest::Rig rig;
    // Every block size used must stay at or below this maximum; the random sizes below are capped
    // at 5000.
    rig.start(rate, 16384);

    std::vector<uint32_t> sizes(std::begin(blockSizes), std::end(blockSizes));
    // The rate seeds the generator, so each rate has its own repeatable random sizes; 1234.5678
    // seeds as 1234.
    std::mt19937 rng(static_cast<uint32_t>(rate));
    std::uniform_int_distribution<uint32_t> randomSize(1, 5000);
    for (int i = 0; i < 8; ++i)
        sizes.push_back(randomSize(rng));

    claphost::EventList events;
    // Sent only with the first block; the list is cleared after each call, so later blocks get an
    // empty list.
    claptest::allSectionsIn(events);
    size_t position = 0;
    bool inPlace = false;
    for (uint32_t frames : sizes)
    {
        claptest::StereoBlock block(frames);
        claptest::fillSignal(block.left, rate, position, position);
        claptest::fillSignal(block.right, rate, position + 1, position);
        // Every other block makes the output the input buffer itself, so odd and even blocks test
        // in-place and separate buffers.
        float* const* out = inPlace ? block.in : block.out;
        ASSERT_EQ(rig.instance.process(block.in, out, 2, frames, &events), CLAP_PROCESS_CONTINUE);
        events.clear();
        // Checks every sample of each channel; the message names the rate, size, channel and
        // layout that failed.
        for (int c = 0; c < 2; ++c)
            ASSERT_EQ(claptest::firstBadSample(out[c], frames), -1)
                << "rate " << rate << ", block " << frames << ", channel " << c << (inPlace ? ", in place" : "");
        // Advancing by the frames just played makes the next block continue the signal.
        position += frames;
        inPlace = !inPlace;
    }
}

// Includes non-integer rates and rates far below and above the usual ones.
INSTANTIATE_TEST_SUITE_P(Rates, SampleRates,
                         ::testing::Values(8000.0, 11025.0, 16000.0, 22050.0, 32000.0, 44100.0, 48000.0, 88200.0,
                                           96000.0, 176400.0, 192000.0, 352800.0, 384000.0, 1234.5678, 47999.9));

namespace
{
// Where a host keeps the two channels' inputs and outputs, given two buffers
// x and y that hold the left and right input.
using Arrange = void (*)(float* x, float* y, float* inputs[2], float* outputs[2]);

// Blocks of 512 and 37 frames with every section in, then all out (blocks
// 6 to 8, which pass the input through untouched) and in again, played into
// one instance apart and into another with the buffers arranged: the second
// must play exactly the first's samples.
void expectPlaysAsApart(Arrange arrange)
{
    claptest::Rig apart;
    claptest::Rig other;
    apart.start(48000.0, 512);
    other.start(48000.0, 512);
    size_t position = 0;
    // Twelve blocks: sections are switched in at block 0, all out at block 6 and in again at block
    // 9.
    for (int n = 0; n < 12; ++n)
    {
        claphost::EventList events;
        if (n == 0)
            claptest::allSectionsIn(events);
        // Sets all five section switches, so blocks 6 to 8 run with every section out.
        for (const char* id : { "drive_in", "filt_in", "gate_in", "eq_in", "comp_in" })
            if (n == 6 || n == 9)
                events.addParamValue(paramId(id), n == 6 ? 0.0 : 1.0);
        // Alternates 512 and 37 frames, so block starts fall at uneven offsets.
        const uint32_t frames = n % 2 == 0 ? 512 : 37;
        claptest::StereoBlock a(frames);
        claptest::fillSignal(a.left, 48000.0, 1, position);
        claptest::fillSignal(a.right, 48000.0, 2, position);
        // Copies give the second instance its own buffers, which the arrangement may alias and
        // overwrite, while a.left and a.right stay intact for the first instance.
        std::vector<float> x = a.left;
        std::vector<float> y = a.right;
        float* inputs[2] {};
        float* outputs[2] {};
        arrange(x.data(), y.data(), inputs, outputs);
        ASSERT_EQ(apart.instance.process(a.in, a.out, 2, frames, &events), CLAP_PROCESS_CONTINUE);
        ASSERT_EQ(other.instance.process(inputs, outputs, 2, frames, &events), CLAP_PROCESS_CONTINUE);
        // Exact equality: any difference in a single bit fails.
        EXPECT_EQ(std::vector<float>(outputs[0], outputs[0] + frames), a.outLeft) << "block " << n;
        EXPECT_EQ(std::vector<float>(outputs[1], outputs[1] + frames), a.outRight) << "block " << n;
        position += frames;
    }
}
} // namespace

// The processor reads the host's input where it lies: in place or apart, the
// chain plays the same samples.
TEST(ClapProcess, InPlaceAndApartPlayTheSameSamples)
{
    // Each channel writes over its own input.
    expectPlaysAsApart([](float* x, float* y, float* inputs[2], float* outputs[2]) {
        inputs[0] = outputs[0] = x;
        inputs[1] = outputs[1] = y;
    });
}

// A host may hand each channel's input in another channel's output buffer
// (here the two swapped): every input is read before any output is written.
TEST(ClapProcess, InputsInEachOthersOutputsPlayAsApart)
{
    // Output 0 lands on the right input and output 1 on the left input; if channel 0 were written
    // before channel 1 was read, the right input would already be changed.
    expectPlaysAsApart([](float* x, float* y, float* inputs[2], float* outputs[2]) {
        inputs[0] = x;
        inputs[1] = y;
        outputs[0] = y;
        outputs[1] = x;
    });
}

TEST(ClapProcess, DefaultSettingsPassTheSignalBitForBit)
{
    claptest::Rig rig;
    rig.start(48000.0, 1024);
    claptest::StereoBlock block(1024);
    claptest::fillSignal(block.left, 48000.0, 1, 0);
    claptest::fillSignal(block.right, 48000.0, 2, 0);
    ASSERT_EQ(rig.instance.process(block.in, block.out, 2, 1024), CLAP_PROCESS_CONTINUE);
    // Exact equality, so at default settings not even rounding may touch the signal.
    EXPECT_EQ(block.outLeft, block.left);
    EXPECT_EQ(block.outRight, block.right);
}

// The fader moved to +10 dB by one host event: from the block's first sample
// the gain climbs linearly from 1 to 10^(10/20) over exactly 20 ms.
TEST(ClapProcess, FaderEventShowsUpAsTheExactRamp)
{
    constexpr double rate = 48000.0;
    // 960 samples are 20 ms at 48000 Hz.
    constexpr int rampLength = 960;
    claptest::Rig rig;
    rig.start(rate, 256);

    claphost::EventList events;
    events.addParamValue(paramId("fader"), 1.0);
    const double target = std::pow(10.0, 10.0 / 20.0);
    // About (3.1623 - 1)/960, or 0.00225 of gain per sample.
    const double step = (target - 1.0) / rampLength;
    double gain = 1.0;
    int sample = 0;
    for (int b = 0; b < 8; ++b)
    {
        claptest::StereoBlock block(256);
        std::fill(block.left.begin(), block.left.end(), 0.5f);
        std::fill(block.right.begin(), block.right.end(), -0.25f);
        ASSERT_EQ(rig.instance.process(block.in, block.out, 2, 256, b == 0 ? &events : nullptr), CLAP_PROCESS_CONTINUE);
        for (int i = 0; i < 256; ++i, ++sample)
        {
            // Sample s expects 1 + (s + 1) * step, so sample 0 already carries one step; from
            // sample 959 on the gain holds at the target.
            gain = sample + 1 < rampLength ? gain + step : target;
            ASSERT_NEAR(block.outLeft[(size_t) i], 0.5 * gain, 1e-6) << "sample " << sample;
            ASSERT_NEAR(block.outRight[(size_t) i], -0.25 * gain, 1e-6) << "sample " << sample;
        }
    }
    // The parameter reads its new value at once, while the audible gain is still ramping.
    EXPECT_FLOAT_EQ(static_cast<float>(rig.instance.paramValue(paramId("fader")).value()), 1.0f);
}

TEST(ClapProcess, EventsInAnEmptyBlockStillApply)
{
    claptest::Rig rig;
    rig.start(48000.0, 64);
    claphost::EventList events;
    events.addParamValue(paramId("input"), 1.0);
    claptest::StereoBlock block(1);
    // A zero-frame call still has to apply its events.
    ASSERT_EQ(rig.instance.process(block.in, block.out, 2, 0, &events), CLAP_PROCESS_CONTINUE);
    EXPECT_EQ(rig.instance.paramValue(paramId("input")).value(), 1.0);
}

TEST(ClapProcess, UnknownAndBrokenEventsAreIgnored)
{
    claptest::Rig rig;
    rig.start(48000.0, 64);
    claphost::EventList events;
    events.addParamValue(12345u, 0.5);
    events.addParamValue(paramId("fader"), std::nan(""));
    events.addParamValue(paramId("drive"), std::numeric_limits<double>::infinity());
    events.addParamValue(paramId("comp_thr"), 7.0);  // clamped to the top
    events.addParamValue(paramId("order"), 500.0);   // clamped to the last order
    events.addGesture(paramId("input"), true);
    claptest::StereoBlock block(64);
    ASSERT_EQ(rig.instance.process(block.in, block.out, 2, 64, &events), CLAP_PROCESS_CONTINUE);
    // The NaN fader and the infinite drive are dropped, so both keep their defaults, while
    // out-of-range finite values are clamped.
    EXPECT_EQ(rig.instance.paramValue(paramId("fader")).value(), 0.75);
    EXPECT_EQ(rig.instance.paramValue(paramId("drive")).value(), 0.0);
    EXPECT_EQ(rig.instance.paramValue(paramId("comp_thr")).value(), 1.0);
    EXPECT_EQ(rig.instance.paramValue(paramId("order")).value(), 119.0);
    EXPECT_EQ(claptest::firstBadSample(block.outLeft.data(), 64), -1);
}

TEST(ClapProcess, HostChangesReachTheSavedStateAfterTheMainThreadCallback)
{
    claptest::Rig rig;
    rig.start(48000.0, 64);
    std::vector<uint8_t> before;
    ASSERT_TRUE(rig.instance.saveState(before));

    claphost::EventList events;
    events.addParamValue(paramId("gate_thr"), 0.25);
    claptest::StereoBlock block(64);
    ASSERT_EQ(rig.instance.process(block.in, block.out, 2, 64, &events), CLAP_PROCESS_CONTINUE);
    // Processing asks the host for a main-thread callback, and pump runs it; only after that is
    // the change expected in the saved state.
    EXPECT_GE(rig.host.counters.requestCallback.load(), 1);
    rig.host.pump();

    std::vector<uint8_t> after;
    ASSERT_TRUE(rig.instance.saveState(after));
    const std::string text(after.begin() + 8, after.end());
    // The state text shows gate_thr as a value beginning with "-60", not as the normalised 0.25
    // that was sent.
    EXPECT_NE(text.find("id=\"gate_thr\" value=\"-60"), std::string::npos) << text;
    EXPECT_NE(before, after);
}

TEST(ClapProcess, LatencyAndTailAreZero)
{
    claptest::Rig rig;
    rig.start(48000.0, 64);
    const auto* latency = rig.instance.extension<clap_plugin_latency_t>(CLAP_EXT_LATENCY);
    const auto* tail = rig.instance.extension<clap_plugin_tail_t>(CLAP_EXT_TAIL);
    const auto* render = rig.instance.extension<clap_plugin_render_t>(CLAP_EXT_RENDER);
    ASSERT_NE(latency, nullptr);
    ASSERT_NE(tail, nullptr);
    ASSERT_NE(render, nullptr);
    EXPECT_EQ(latency->get(rig.instance.raw()), 0u);
    EXPECT_EQ(tail->get(rig.instance.raw()), 0u);
    EXPECT_FALSE(render->has_hard_realtime_requirement(rig.instance.raw()));
    EXPECT_TRUE(render->set(rig.instance.raw(), CLAP_RENDER_OFFLINE));
    EXPECT_TRUE(render->set(rig.instance.raw(), CLAP_RENDER_REALTIME));
    // Only the two render modes tried above are accepted.
    EXPECT_FALSE(render->set(rig.instance.raw(), 7));
}

TEST(ClapPorts, OneStereoInputAndOneStereoOutputNoNotes)
{
    claptest::Rig rig;
    for (bool input : { true, false })
    {
        const auto ports = rig.instance.audioPorts(input);
        ASSERT_EQ(ports.size(), 1u);
        EXPECT_EQ(ports[0].channels, 2u);
        EXPECT_EQ(ports[0].type, "stereo");
        EXPECT_EQ(ports[0].flags & CLAP_AUDIO_PORT_IS_MAIN, uint32_t(CLAP_AUDIO_PORT_IS_MAIN));
        EXPECT_EQ(ports[0].flags & CLAP_AUDIO_PORT_SUPPORTS_64BITS, 0u);
        EXPECT_EQ(ports[0].inPlacePair, 0u);
        EXPECT_EQ(ports[0].name, input ? "Input" : "Output");
    }
    const auto* notes = rig.instance.extension<clap_plugin_note_ports_t>(CLAP_EXT_NOTE_PORTS);
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->count(rig.instance.raw(), true), 0u);
    EXPECT_EQ(notes->count(rig.instance.raw(), false), 0u);
    const auto* names = rig.instance.extension<clap_plugin_note_name_t>(CLAP_EXT_NOTE_NAME);
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->count(rig.instance.raw()), 0u);
    // An extension id the plug-in does not know gives null.
    EXPECT_EQ(rig.instance.extension<void>("clap.no-such-extension"), nullptr);
}

TEST(ClapPorts, MonoConfigurationRunsOneChannelThrough)
{
    claptest::Rig rig;
    const auto* configs = rig.instance.extension<clap_plugin_audio_ports_config_t>(CLAP_EXT_AUDIO_PORTS_CONFIG);
    ASSERT_NE(configs, nullptr);
    const auto* p = rig.instance.raw();
    // Two configurations: index 0 is stereo and index 1 is mono.
    ASSERT_EQ(configs->count(p), 2u);
    clap_audio_ports_config_t mono {};
    ASSERT_TRUE(configs->get(p, 1, &mono));
    EXPECT_EQ(mono.main_input_channel_count, 1u);
    EXPECT_EQ(mono.main_output_channel_count, 1u);
    EXPECT_STREQ(mono.main_output_port_type, CLAP_PORT_MONO);
    // An index past the count is refused, and so is selecting an unknown configuration id.
    EXPECT_FALSE(configs->get(p, 2, &mono));
    EXPECT_FALSE(configs->select(p, 7));

    ASSERT_TRUE(configs->select(p, mono.id));
    for (bool input : { true, false })
    {
        const auto ports = rig.instance.audioPorts(input);
        ASSERT_EQ(ports.size(), 1u);
        EXPECT_EQ(ports[0].channels, 1u);
        EXPECT_EQ(ports[0].type, "mono");
    }

    rig.start(48000.0, 256);
    // Configurations can only change while the plug-in is inactive.
    EXPECT_FALSE(configs->select(p, 0)); // not while active
    claphost::EventList events;
    events.addParamValue(paramId("fader"), 1.0);
    claptest::StereoBlock block(256);
    std::fill(block.left.begin(), block.left.end(), 0.5f);
    // One channel: only the left buffers are read and written.
    ASSERT_EQ(rig.instance.process(block.in, block.out, 1, 256, &events), CLAP_PROCESS_CONTINUE);
    // The same ramp as the stereo fader test, since 10^0.5 = 10^(10/20), so sample 0 expects 0.5 *
    // (1 + step) and sample 255 expects 0.5 * (1 + 256 * step).
    const double step = (std::pow(10.0, 0.5) - 1.0) / 960.0;
    EXPECT_NEAR(block.outLeft[0], 0.5 * (1.0 + step), 1e-6);
    EXPECT_NEAR(block.outLeft[255], 0.5 * (1.0 + 256 * step), 1e-6);

    // Deactivating first is required, because select is refused while active.
    rig.instance.deactivate();
    clap_audio_ports_config_t stereo {};
    ASSERT_TRUE(configs->get(p, 0, &stereo));
    ASSERT_TRUE(configs->select(p, stereo.id));
    EXPECT_EQ(rig.instance.audioPorts(false)[0].channels, 2u);
}
