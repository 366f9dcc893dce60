/*
 * Tests of block processing on a processor from makeProcessor, whose inner state (tick phase, gain
 * ramps, the two processing chains, the order crossfade and the waiting order) is read and
 * parameters set through TarnwickProcessorProbe. The Processing fixture prepares at a rate and
 * block size, then feeds buffers through processBlock with one MIDI buffer. Outputs are checked
 * bit for bit against the input, against dB gain laws, or against two other processors settled at
 * the old and the new order. Parameters set before prepare are settled at once, while ones set
 * after it ramp or crossfade during the following blocks.
 */
#include <gtest/gtest.h>

#include "ProcessorProbe.h"

#include <cmath>
#include <vector>

namespace
{
// The same seed gives the same samples, each in [-0.25, 0.25), so a copy taken before processing
// can be compared with the output.
juce::AudioBuffer<float> noise(int channels, int samples, int seed = 1)
{
    juce::AudioBuffer<float> b(channels, samples);
    juce::Random r(seed);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < samples; ++i)
            b.setSample(ch, i, r.nextFloat() * 0.5f - 0.25f);
    return b;
}

// With every sample at 1 by default, each output sample reads directly as the gain applied to it.
juce::AudioBuffer<float> constant(int channels, int samples, float value = 1.0f)
{
    juce::AudioBuffer<float> b(channels, samples);
    for (int ch = 0; ch < channels; ++ch)
        juce::FloatVectorOperations::fill(b.getWritePointer(ch), value, samples);
    return b;
}

// Compares raw bytes rather than float values, so "bit exact" also tells +0 from -0.
bool sameBits(const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        if (std::memcmp(a.getReadPointer(ch), b.getReadPointer(ch), sizeof(float) * (size_t) a.getNumSamples()) != 0)
            return false;
    return true;
}

// probe holds a reference to *proc, so it must be declared after proc, since members are built in
// declaration order.
class Processing : public ::testing::Test
{
protected:
    std::unique_ptr<TarnwickProcessor> proc = makeProcessor();
    TarnwickProcessorProbe probe { *proc };
    juce::MidiBuffer midi;

    // The rate and block size are set before prepareToPlay so the processor's own getSampleRate
    // and getBlockSize agree with the values it is prepared with.
    void prepare(double rate = 48000.0, int block = 512)
    {
        proc->setRateAndBufferSizeDetails(rate, block);
        proc->prepareToPlay(rate, block);
    }

    void run(juce::AudioBuffer<float>& b) { proc->processBlock(b, midi); }

    // Two cleared channels, used to move time forward in ramps and crossfades without signal.
    void runSilence(int samples)
    {
        juce::AudioBuffer<float> b(2, samples);
        b.clear();
        run(b);
    }
};

class PassThrough : public Processing, public ::testing::WithParamInterface<int>
{
};

TEST_P(PassThrough, DefaultsLeaveAudioBitExact)
{
    prepare();
    const int size = GetParam();
    for (int block = 0; block < 3; ++block)
    {
        auto in = noise(2, size, block + 1);
        auto out = in;
        run(out);
        EXPECT_TRUE(sameBits(in, out));
    }
    // The phase counts samples modulo 32: with blocks of 37, 111 samples give 111 mod 32 = 15.
    EXPECT_EQ(proc->blockCounter.load(), 3);
    EXPECT_EQ(proc->compGrDb.load(), 0.0f);
    EXPECT_EQ(proc->gateGrDb.load(), 0.0f);
    EXPECT_EQ(probe.phase(), (3 * size) % 32);
}

// Sizes shorter than, not a multiple of, equal to and longer than the 256-sample slice.
INSTANTIATE_TEST_SUITE_P(BlockSizes, PassThrough, ::testing::Values(1, 37, 256, 1000));

TEST_F(Processing, OutputPowerFollowsTheMeanSquareWithTenMillisecondSmoothing)
{
    // 480 samples at 48 kHz is 10 ms, one time constant of the smoothing.
    prepare(48000.0, 480);
    auto b = constant(2, 480, 0.5f);
    run(b);
    // One block of 10 ms: 1 - exp(-1) of the way to 0.25.
    EXPECT_NEAR(proc->outputPower.load(), 0.25f * (1.0f - std::exp(-1.0f)), 1e-6f);
    // After 41 time constants the gap to 0.25 is 0.25 x exp(-41), far inside the tolerance.
    for (int i = 0; i < 40; ++i)
    {
        auto c = constant(2, 480, 0.5f);
        run(c);
    }
    EXPECT_NEAR(proc->outputPower.load(), 0.25f, 1e-6f);

    // Silence decays to exactly 0 once below 1e-12.
    for (int i = 0; i < 40; ++i)
        runSilence(480);
    EXPECT_EQ(proc->outputPower.load(), 0.0f);
}

TEST_F(Processing, EmptyBlocksChangeNothing)
{
    prepare();
    auto b = constant(2, 64, 0.5f);
    run(b);
    const int counter = proc->blockCounter.load();
    const float power = proc->outputPower.load();
    const int phase = probe.phase();

    // A buffer with no samples and one with no channels; neither may count as a block or move the
    // phase.
    juce::AudioBuffer<float> empty(2, 0);
    run(empty);
    juce::AudioBuffer<float> none(0, 64);
    run(none);

    EXPECT_EQ(proc->blockCounter.load(), counter);
    EXPECT_EQ(proc->outputPower.load(), power);
    EXPECT_EQ(probe.phase(), phase);
}

TEST_F(Processing, FaderRampIsLinearOverTwentyMillisecondsAndLandsExactly)
{
    prepare(48000.0);
    // 20 ms at 48 kHz is 960 samples.
    EXPECT_EQ(probe.rampLength(), 960);
    probe.set("fader", 1.0f);

    auto b = constant(1, 1000);
    // Prepared at fader 0.75 so the ramp starts at its gain of 1.0; setting 1.0 afterwards makes
    // the block ramp to +10 dB.
    proc->setPlayConfigDetails(1, 1, 48000.0, 1000);
    proc->prepareToPlay(48000.0, 1000);
    probe.set("fader", 0.75f);
    proc->prepareToPlay(48000.0, 1000);
    probe.set("fader", 1.0f);
    run(b);

    const double target = std::pow(10.0, 10.0 / 20.0);
    // (3.1623 - 1) / 960 is about 0.002252 per sample; sample i expects 1 + (i + 1) x step, so the
    // first step comes before the first sample.
    const double step = (target - 1.0) / 960.0;
    double expected = 1.0;
    for (int i = 0; i < 960; ++i)
    {
        expected += step;
        ASSERT_NEAR(b.getSample(0, i), (float) expected, 2e-6f) << i;
    }
    // The last ramp sample must equal the target exactly, not carry the summed rounding of 960
    // steps.
    EXPECT_EQ(b.getSample(0, 959), (float) target);
    for (int i = 960; i < 1000; ++i)
        EXPECT_EQ(b.getSample(0, i), (float) target);
    EXPECT_EQ(probe.faderRamp().current, target);
}

TEST_F(Processing, RampLengthFollowsTheRate)
{
    struct Case
    {
        double rate;
        int ramp;
    };
    // Twenty milliseconds of samples, but never below one: 50 Hz gives exactly 1 and 10 Hz would
    // give 0.2.
    for (const auto c : { Case { 44100.0, 882 }, Case { 48000.0, 960 }, Case { 96000.0, 1920 }, Case { 50.0, 1 },
                          Case { 10.0, 1 } })
    {
        prepare(c.rate);
        EXPECT_EQ(probe.rampLength(), c.ramp) << c.rate;
    }
}

struct FaderSilence
{
    float position;
};

class FaderToSilence : public Processing, public ::testing::WithParamInterface<float>
{
};

// The fader starts at its default gain, so sample 100 is still sounding, and from sample 960 on
// each sample must be exactly 0 for positions at or near the bottom.
TEST_P(FaderToSilence, RampsToExactlyZero)
{
    prepare(48000.0);
    probe.set("fader", GetParam());
    auto b = constant(2, 2048);
    run(b);
    for (int i = 960; i < 2048; ++i)
        ASSERT_EQ(b.getSample(0, i), 0.0f) << i;
    EXPECT_EQ(b.getSample(1, 2047), 0.0f);
    EXPECT_GT(b.getSample(0, 100), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Positions, FaderToSilence, ::testing::Values(0.0f, 0.03f, 0.0347f));

TEST_F(Processing, InputGainLaw)
{
    prepare(48000.0);
    probe.set("input", -6.0f);
    auto b = constant(2, 2000);
    run(b);
    // 2000 samples is past the 960-sample ramp, so the last sample carries the settled -6 dB gain,
    // about 0.501.
    EXPECT_EQ(b.getSample(0, 1999), (float) std::pow(10.0, -6.0 / 20.0));
    EXPECT_EQ(b.getSample(1, 1999), (float) std::pow(10.0, -6.0 / 20.0));
    // One gain for both channels at every sample of the ramp.
    for (int i = 0; i < 960; ++i)
        ASSERT_EQ(b.getSample(0, i), b.getSample(1, i));
}

TEST_F(Processing, BlocksAreSlicedInto256AndPhaseKeepsTheTickGrid)
{
    prepare(48000.0);
    probe.set("drive_in", 1.0f);
    probe.set("drive", 50.0f);
    // Preparing again after enabling drive settles it, so the active chain is not idle and the
    // slicing path runs.
    prepare(48000.0);
    ASSERT_FALSE(probe.active().isIdle());

    auto b = noise(2, 1000);
    run(b);
    // 1000 mod 32 = 8; 37 more gives 45 mod 32 = 13.
    EXPECT_EQ(probe.phase(), 8);
    auto c = noise(2, 37);
    run(c);
    EXPECT_EQ(probe.phase(), 13);
}

TEST_F(Processing, MonoLayoutProcessesOnlyChannelZero)
{
    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add(juce::AudioChannelSet::mono());
    mono.outputBuses.add(juce::AudioChannelSet::mono());
    ASSERT_TRUE(proc->setBusesLayout(mono));
    prepare(48000.0);
    EXPECT_FALSE(probe.stereo());
    probe.set("input", -6.0f);

    // Two channels are passed in spite of the mono layout; channel 1 must keep its 1.0 samples.
    auto b = constant(2, 2000);
    run(b);
    EXPECT_EQ(b.getSample(0, 1999), (float) std::pow(10.0, -6.0 / 20.0));
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(b.getSample(1, i), 1.0f);
}

TEST_F(Processing, BusLayouts)
{
    using Set = juce::AudioChannelSet;
    struct Case
    {
        Set in, out;
        bool ok;
    };
    // Only equal mono or stereo input and output are accepted.
    for (const auto& c : { Case { Set::mono(), Set::mono(), true }, Case { Set::stereo(), Set::stereo(), true },
                           Case { Set::mono(), Set::stereo(), false }, Case { Set::stereo(), Set::mono(), false },
                           Case { Set::create5point1(), Set::create5point1(), false },
                           Case { Set::disabled(), Set::stereo(), false } })
    {
        juce::AudioProcessor::BusesLayout l;
        l.inputBuses.add(c.in);
        l.outputBuses.add(c.out);
        EXPECT_EQ(proc->checkBusesLayoutSupported(l), c.ok) << c.in.getDescription() << " " << c.out.getDescription();
    }
}

TEST_F(Processing, OrderChangeWhileIdleAppliesAtOnce)
{
    prepare(48000.0);
    // Order 52 selects the stage order {2, 0, 4, 1, 3} checked below.
    probe.set("order", 52.0f);
    auto b = noise(2, 64);
    auto in = b;
    run(b);
    EXPECT_FALSE(probe.crossfading());
    EXPECT_EQ(probe.active().orderIndex, 52);
    const int expected[5] = { 2, 0, 4, 1, 3 };
    EXPECT_TRUE(std::equal(expected, expected + 5, probe.active().order));
    // Only the active chain's order changes here, since the output still equals the input bit for
    // bit.
    EXPECT_TRUE(sameBits(in, b));
}

class OrderCrossfade : public Processing
{
protected:
    // Drive is enabled before prepare so the chain does work and an order change crossfades
    // instead of applying at once.
    void SetUp() override
    {
        probe.set("drive_in", 1.0f);
        probe.set("drive", 50.0f);
        prepare(48000.0);
    }
};

TEST_F(OrderCrossfade, RunsTwentyMillisecondsFromTheFirstSample)
{
    const int before = probe.activeIndex();
    probe.set("order", 7.0f);
    runSilence(100);
    EXPECT_TRUE(probe.crossfading());
    EXPECT_NE(probe.activeIndex(), before);
    EXPECT_EQ(probe.active().orderIndex, 7);
    EXPECT_EQ(probe.chain(before).orderIndex, 0);
    // After 100 of 960 samples the position is 100/960, about 0.104.
    EXPECT_NEAR(probe.crossfadePos(), 100.0 / 960.0, 1e-12);

    // 959 samples in, still crossfading; the 960th ends it with the position at exactly 1.
    runSilence(859);
    EXPECT_TRUE(probe.crossfading());
    runSilence(1);
    EXPECT_FALSE(probe.crossfading());
    EXPECT_EQ(probe.crossfadePos(), 1.0);
}

TEST_F(OrderCrossfade, OnlyTheLatestRequestWaitsAndTheOrderNowPlayingCancelsIt)
{
    probe.set("order", 7.0f);
    runSilence(64);
    probe.set("order", 9.0f);
    runSilence(64);
    probe.set("order", 11.0f);
    runSilence(64);
    EXPECT_EQ(probe.pendingOrder(), 11);

    // Asking for the order already becoming active cancels the waiting request.
    probe.set("order", 7.0f);
    runSilence(64);
    EXPECT_EQ(probe.pendingOrder(), -1);

    probe.set("order", 11.0f);
    runSilence(64);
    EXPECT_EQ(probe.pendingOrder(), 11);

    // The first crossfade ends at 960 samples (here in the slice ending at
    // 1024): the waiting order starts its own crossfade at once.
    runSilence(1024 - 320);
    EXPECT_TRUE(probe.crossfading());
    EXPECT_EQ(probe.active().orderIndex, 11);
    EXPECT_EQ(probe.pendingOrder(), -1);
    EXPECT_EQ(probe.crossfadePos(), 0.0);

    runSilence(960);
    EXPECT_FALSE(probe.crossfading());
    EXPECT_EQ(probe.active().orderIndex, 11);
}

TEST_F(OrderCrossfade, MixesOldAndNewOrdersLinearly)
{
    // The same input through the old order, the new order, and a crossfade
    // from one to the other: the crossfade is old + (new - old) x position,
    // with the position advanced before its first use.
    const auto settle = [](TarnwickProcessor& p, float order)
    {
        TarnwickProcessorProbe pr(p);
        pr.set("drive_in", 1.0f);
        pr.set("drive", 80.0f);
        pr.set("drive_stage", 2.0f);
        pr.set("filt_in", 1.0f);
        pr.set("hpf", 400.0f);
        pr.set("eq_in", 1.0f);
        pr.set("eq_hmf_gain", 12.0f);
        pr.set("order", order);
        p.setRateAndBufferSizeDetails(48000.0, 960);
        // Each processor is prepared after its parameters, so all three start settled and differ
        // only in the order.
        p.prepareToPlay(48000.0, 960);
    };
    auto oldOrder = makeProcessor();
    auto newOrder = makeProcessor();
    settle(*oldOrder, 0.0f);
    settle(*newOrder, 119.0f);
    settle(*proc, 0.0f);
    probe.set("order", 119.0f);

    auto input = noise(2, 960, 7);
    auto a = input, b = input, x = input;
    oldOrder->processBlock(a, midi);
    newOrder->processBlock(b, midi);
    run(x);

    for (int i = 0; i < 960; ++i)
    {
        // The position is (i + 1)/960, reaching 1 at the last sample, after which the crossfade
        // has ended.
        const double pos = std::min(1.0, (i + 1) / 960.0);
        const double expected = a.getSample(0, i) + (b.getSample(0, i) - a.getSample(0, i)) * pos;
        ASSERT_NEAR(x.getSample(0, i), expected, 1e-6) << i;
    }
    EXPECT_FALSE(probe.crossfading());
}

TEST_F(Processing, PrepareSettlesEverythingAtTheParameters)
{
    probe.set("drive_in", 1.0f);
    probe.set("drive", 50.0f);
    probe.set("order", 77.0f);
    probe.set("fader", 1.0f);
    probe.set("input", 6.0f);
    prepare(44100.0);

    EXPECT_FALSE(probe.crossfading());
    EXPECT_EQ(probe.pendingOrder(), -1);
    EXPECT_EQ(probe.active().orderIndex, 77);
    EXPECT_FALSE(probe.faderRamp().moving());
    EXPECT_FALSE(probe.inputRamp().moving());
    EXPECT_EQ(probe.faderRamp().current, std::pow(10.0, 10.0 / 20.0));
    // Prepare puts the drive fade at 1 and resets the phase, with no ramp or crossfade left
    // running.
    EXPECT_EQ(probe.active().drive.fade, 1.0);
    EXPECT_EQ(probe.phase(), 0);
}

TEST_F(Processing, VeryLowRatesCrossfadeInOneSample)
{
    probe.set("drive_in", 1.0f);
    probe.set("drive", 50.0f);
    // At 40 Hz the ramp is one sample, so a single-sample block finishes the crossfade.
    prepare(40.0, 16);
    EXPECT_EQ(probe.rampLength(), 1);
    probe.set("order", 3.0f);
    juce::AudioBuffer<float> b(2, 1);
    b.clear();
    run(b);
    EXPECT_FALSE(probe.crossfading());
    EXPECT_EQ(probe.active().orderIndex, 3);
}

TEST_F(Processing, BlockBeforePrepareRunsAtFortyEightKilohertzDefaults)
{
    // Hosts may send a block before preparing; everything starts at its
    // 48 kHz value and defaults pass through untouched.
    auto in = noise(2, 300);
    auto out = in;
    run(out);
    EXPECT_TRUE(sameBits(in, out));
    EXPECT_EQ(proc->blockCounter.load(), 1);

    probe.set("drive_in", 1.0f);
    // Drive enabled without any prepare must still give finite samples.
    probe.set("drive", 20.0f);
    auto more = noise(2, 300);
    run(more);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 300; ++i)
            ASSERT_TRUE(std::isfinite(more.getSample(ch, i)));
}

TEST_F(Processing, ChannelsBeyondTheFirstTwoAreUntouched)
{
    prepare();
    auto b = constant(3, 64);
    run(b);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(b.getSample(2, i), 1.0f); // beyond the two processed channels: untouched
}

TEST_F(Processing, FixedAnswers)
{
    EXPECT_EQ(proc->getName(), "Tarnwick");
    EXPECT_EQ(proc->getTailLengthSeconds(), 0.0);
    EXPECT_EQ(proc->getLatencySamples(), 0);
    EXPECT_FALSE(proc->acceptsMidi());
    EXPECT_FALSE(proc->producesMidi());
    EXPECT_FALSE(proc->isMidiEffect());
    EXPECT_TRUE(proc->hasEditor());
    EXPECT_EQ(proc->getNumPrograms(), 1);
    EXPECT_EQ(proc->getCurrentProgram(), 0);
    EXPECT_EQ(proc->getProgramName(0), "");
    EXPECT_EQ(proc->getBusCount(true), 1);
    EXPECT_EQ(proc->getBusCount(false), 1);
    EXPECT_EQ(proc->getBus(true, 0)->getName(), "Input");
    EXPECT_EQ(proc->getBus(false, 0)->getName(), "Output");
    EXPECT_EQ(proc->getMainBusNumInputChannels(), 2);
    EXPECT_EQ(proc->getMainBusNumOutputChannels(), 2);
}

TEST_F(Processing, MidiIsIgnoredAndLeftUnchanged)
{
    prepare();
    midi.addEvent(juce::MidiMessage::noteOn(1, 60, 0.5f), 3);
    auto in = noise(2, 64);
    auto out = in;
    run(out);
    EXPECT_TRUE(sameBits(in, out));
    // The event is left in the buffer as it was passed in.
    EXPECT_EQ(midi.getNumEvents(), 1);
}
} // namespace
