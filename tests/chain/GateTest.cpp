#include <gtest/gtest.h>

#include "ChainTestSupport.h"
#include "PluginProcessor.h"
#include "cstrip/GateSection.h"

#include <cmath>

using namespace cstrip;

namespace
{
// A gate at 48 kHz, settled at its parameters, fed one sample at a time so
// that its gain can be read after each.
class GateTiming : public ::testing::Test
{
protected:
    void SetUp() override
    {
        p.gateIn = true;
        p.gateThr = -20.0;  // opens at 0.1, closes below 10^(-24/20)
        p.gateRange = 30.0; // floor 10^(-30/20)
        p.gateAtt = 0.5;    // 24 samples
        p.gateHold = 50.0;  // 2400 samples
        p.gateRel = 150.0;  // 7200 samples
        gate.prepare(48000.0);
        gate.setTargets(p, true);
        gate.snapToTargets();
    }

    double feed(double x)
    {
        gate.process(&x, nullptr, 1, 0);
        return x;
    }

    // Samples fed until pred holds (the sample that makes it hold counts).
    template <typename Pred>
    int samplesUntil(double x, Pred pred, int limit = 100000)
    {
        for (int n = 1; n <= limit; ++n)
        {
            feed(x);
            if (pred())
                return n;
        }
        return -1;
    }

    Params p;
    GateSection gate;
    const double floorGain = std::pow(10.0, -30.0 / 20.0);
};

TEST_F(GateTiming, OpensLinearlyInTheAttackTime)
{
    EXPECT_EQ(gate.gain, floorGain);
    // 24 equal steps up from the floor (the last may fall an ulp short and be
    // completed by the next sample).
    EXPECT_EQ(samplesUntil(0.5, [&] { return gate.gain >= 1.0 - 1e-12; }), 24);
    EXPECT_LE(samplesUntil(0.5, [&] { return gate.gain == 1.0; }), 1);
    EXPECT_EQ(gate.gain, 1.0);
    EXPECT_EQ(feed(0.5), 0.5);
}

TEST_F(GateTiming, HoldsThenFallsAStraightLineInDbToTheFloor)
{
    samplesUntil(0.5, [&] { return gate.gain >= 1.0; });

    // Silence: the detector decays below the close threshold, then the hold
    // runs for exactly 2400 samples before the gain starts to fall.
    const double close = std::pow(10.0, -24.0 / 20.0);
    samplesUntil(0.0, [&] { return gate.envelope < close; });
    EXPECT_EQ(gate.gain, 1.0);
    EXPECT_EQ(samplesUntil(0.0, [&] { return gate.gain < 1.0; }), 2400);

    // 150 ms for the 30 dB range: -15 dB halfway, the floor at the end.
    const int halfway = samplesUntil(0.0, [&] { return gate.gain <= std::pow(10.0, -15.0 / 20.0) + 1e-12; });
    EXPECT_NEAR(halfway, 3600 - 1, 1);
    const int rest = samplesUntil(0.0, [&] { return gate.gain == floorGain; });
    EXPECT_NEAR(1 + halfway + rest, 7200, 1);
    EXPECT_FALSE(gate.open);
}

TEST_F(GateTiming, ReturnAboveTheCloseThresholdRestartsTheHold)
{
    samplesUntil(0.5, [&] { return gate.gain >= 1.0; });
    const double close = std::pow(10.0, -24.0 / 20.0);
    samplesUntil(0.0, [&] { return gate.envelope < close; });
    samplesUntil(0.0, [](){ return false; }, 2000);
    // Between the thresholds: no reopening, but the hold starts over.
    feed(0.08);
    EXPECT_EQ(gate.holdLeft, gate.holdSamples);
    EXPECT_TRUE(gate.open);
    samplesUntil(0.08, [](){ return false; }, 20000);
    EXPECT_EQ(gate.gain, 1.0);
}

TEST_F(GateTiming, SignalBetweenTheThresholdsNeverOpensAClosedGate)
{
    EXPECT_EQ(samplesUntil(0.08, [&] { return gate.open; }, 20000), -1);
    EXPECT_EQ(gate.gain, floorGain);
}

TEST_F(GateTiming, NoHoldAndOneSampleTimes)
{
    p.gateHold = 0.0;
    p.gateAtt = 0.01; // clamped to 0.1 ms: 4.8 samples
    p.gateRel = 0.0;  // clamped to 5 ms: 240 samples
    gate.setTargets(p, false);
    EXPECT_EQ(gate.holdSamples, 0);
    EXPECT_EQ(samplesUntil(0.5, [&] { return gate.gain >= 1.0; }), 5);
    const double close = std::pow(10.0, -24.0 / 20.0);
    samplesUntil(0.0, [&] { return gate.envelope < close; });
    EXPECT_LT(gate.gain, 1.0); // falls on the first sample below

    // At 100 Hz one sample is longer than any attack or release.
    GateSection slow;
    slow.prepare(100.0);
    slow.setTargets(p, true);
    double x = 0.5;
    slow.process(&x, nullptr, 1, 0);
    EXPECT_EQ(slow.gain, 1.0);
    while (slow.gain == 1.0)
    {
        x = 0.0;
        slow.process(&x, nullptr, 1, 0);
    }
    EXPECT_EQ(slow.gain, floorGain);
}

TEST_F(GateTiming, MeterLevelHasInstantAttackAndSlowDecay)
{
    feed(0.25);
    EXPECT_EQ(gate.level, 0.25);
    samplesUntil(0.0, [](){ return false; }, 4800);
    EXPECT_NEAR(gate.level, 0.25 * std::exp(-1.0), 1e-9);
}

// The processor's gate meter: a gate held closed on a -65 dB signal reads the
// 30 dB range weighted by (level + 80 dB) / 20 dB, about -22.5 dB; with no
// range it reads 0.
TEST(GateMeter, ProcessorPublishesTheGatesReduction)
{
    for (const float range : { 30.0f, 0.0f })
    {
        TarnwickProcessor proc;
        const auto set = [&](const char* id, float v)
        {
            auto* param = proc.apvts.getParameter(id);
            param->setValueNotifyingHost(param->convertTo0to1(v));
        };
        set("gate_in", 1.0f);
        set("gate_thr", -50.0f);
        set("gate_range", range);
        proc.prepareToPlay(48000.0, 512);

        juce::AudioBuffer<float> buffer(2, 512);
        juce::MidiBuffer midi;
        const float amplitude = static_cast<float>(std::pow(10.0, -65.0 / 20.0));
        for (int block = 0; block < 20; ++block)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 512; ++i)
                    buffer.setSample(ch, i, (i % 2 == 0 ? amplitude : -amplitude));
            proc.processBlock(buffer, midi);
        }
        // The range as the parameter holds it (its float value may sit a
        // hair off the one asked for).
        const float held = proc.apvts.getRawParameterValue("gate_range")->load();
        EXPECT_NEAR(held, range, 0.01f);
        // A steady peak holds the meter level only every other sample (it
        // must exceed the level to reset it), so the last sample of the block
        // left it one 100 ms decay step below -65 dB.
        const double levelDb = -65.0 - 20.0 * std::log10(std::exp(1.0 / 4800.0));
        EXPECT_NEAR(proc.gateGrDb.load(), -held * (levelDb + 80.0) / 20.0, 1e-4) << range;
        EXPECT_NEAR(buffer.getSample(0, 0), amplitude * std::pow(10.0f, -held / 20.0f), 1e-9f);
    }
}
} // namespace
