// The drive section's control: switching, the amount glide, stage selection
// and crossfade, the stage-3 envelope, mono and stereo.

#include <gtest/gtest.h>

#include "Measure.h"
#include "cstrip/DriveSection.h"

#include <cmath>
#include <iterator>
#include <vector>

namespace
{
using cstrip::DriveSection;

cstrip::Params driveParams(double amountPercent, int stage)
{
    cstrip::Params p;
    p.driveIn = true;
    p.drive = amountPercent;
    p.driveStage = stage;
    return p;
}

// A drive at 48 kHz, at its settings with no fade or glide under way.
DriveSection settledDrive(double amountPercent, int stage)
{
    DriveSection drive;
    drive.prepare(48000.0);
    drive.setTargets(driveParams(amountPercent, stage), true);
    drive.snapToTargets();
    return drive;
}

// A drive running at its settings with no fade or glide under way.
struct RunningDrive : ::testing::Test
{
    DriveSection drive;
    int phase = 0;
    measure::Noise noise { 7 };

    void start(double sampleRate, double amountPercent, int stage)
    {
        drive.prepare(sampleRate);
        drive.setTargets(driveParams(amountPercent, stage), true);
        drive.snapToTargets();
        phase = 0;
    }

    // Processes n samples of noise in stereo, in blocks of up to 64.
    void run(int n)
    {
        double l[64];
        double r[64];
        while (n > 0)
        {
            const int m = n < 64 ? n : 64;
            for (int i = 0; i < m; ++i)
            {
                l[i] = noise.next(0.5);
                r[i] = noise.next(0.5);
            }
            drive.process(l, r, m, phase);
            phase = (phase + m) % 32;
            n -= m;
        }
    }
};

TEST_F(RunningDrive, InWithZeroAmountStaysOff)
{
    start(48000.0, 50.0, 0);
    EXPECT_TRUE(drive.on);
    drive.setTargets(driveParams(0.0, 0), false);
    EXPECT_FALSE(drive.on);

    // It fades out over 10 ms (480 steps, give or take the rounding of
    // their sum) and then holds a clean state.
    run(479);
    EXPECT_GT(drive.fade, 0.0);
    run(2);
    EXPECT_TRUE(drive.isIdle());
    EXPECT_EQ(drive.stages[0].left.lastInput, 0.0);
    EXPECT_EQ(drive.stages[0].left.dcOut, 0.0);
}

struct GlideCase
{
    double sampleRate;
    int ticks;
};

class AmountGlide : public RunningDrive, public ::testing::WithParamInterface<GlideCase>
{
};

TEST_P(AmountGlide, TakesFortyMillisecondsOfTicks)
{
    const auto c = GetParam();
    start(c.sampleRate, 20.0, 1);
    EXPECT_EQ(drive.glideTicks, c.ticks);

    drive.setTargets(driveParams(100.0, 1), false);
    run((c.ticks - 1) * 32); // ticks fall before samples 0, 32, 64, ...
    EXPECT_LT(drive.amount.current, 1.0);
    const double gainBefore = drive.inGain[1];
    run(1);
    EXPECT_EQ(drive.amount.current, 1.0);
    EXPECT_GT(drive.inGain[1], gainBefore);
    EXPECT_NEAR(measure::db(drive.inGain[1]), 18.5, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(DriveSection, AmountGlide,
                         ::testing::Values(GlideCase { 44100.0, 56 }, GlideCase { 48000.0, 60 },
                                           GlideCase { 96000.0, 120 }, GlideCase { 800.0, 1 }));

TEST_F(RunningDrive, StageChangeCrossfadesOverTwentyMilliseconds)
{
    start(48000.0, 80.0, 0);
    run(1000);

    drive.setTargets(driveParams(80.0, 2), false);
    EXPECT_EQ(drive.stage, 2);
    EXPECT_EQ(drive.previousStage, 0);
    EXPECT_EQ(drive.stageMix, 0.0);

    // A request during the crossfade waits for it to end.
    run(500);
    drive.setTargets(driveParams(80.0, 1), false);
    EXPECT_EQ(drive.stage, 2);
    run(459);
    EXPECT_LT(drive.stageMix, 1.0);
    run(1);
    EXPECT_EQ(drive.stageMix, 1.0);

    drive.setTargets(driveParams(80.0, 1), false);
    EXPECT_EQ(drive.stage, 1);
    EXPECT_EQ(drive.previousStage, 2);
    EXPECT_EQ(drive.stageMix, 0.0);
    EXPECT_EQ(drive.stages[1].left.lastInput, 0.0) << "the new stage starts clean";
}

TEST_F(RunningDrive, StageChangeWhileIdleTakesEffectAtOnce)
{
    start(48000.0, 80.0, 0);
    cstrip::Params off = driveParams(80.0, 0);
    off.driveIn = false;
    drive.setTargets(off, false);
    run(481);
    ASSERT_TRUE(drive.isIdle());

    drive.setTargets(driveParams(30.0, 2), false);
    EXPECT_EQ(drive.stage, 2);
    EXPECT_EQ(drive.stageMix, 1.0);
    EXPECT_EQ(drive.amount.current, 0.3) << "no glide from idle";
}

// The stage-3 ceilings fall as the envelope rises: a sample of the section
// equals the stage run with both ceilings scaled by 1 / (1 + u env / 2).
TEST_F(RunningDrive, ClipperCeilingsFallWithTheEnvelope)
{
    start(48000.0, 100.0, 2);
    run(48000);
    const double env = drive.stages[2].envelope;
    EXPECT_GT(env, 0.9);

    DriveSection::Channel expectedCh = drive.stages[2].left;
    const double g = 1.0 / (1.0 + 0.5 * env);
    const double expected = drive.runStage(2, expectedCh, 0.25, 0.6 * g, 0.45 * g);

    double l = 0.25;
    double r = -0.1;
    drive.process(&l, &r, 1, phase);
    EXPECT_EQ(l, expected);

    // A quiet passage lets it fall back with the 300 ms release.
    std::vector<double> quietL(48000, 0.0);
    std::vector<double> quietR(48000, 0.0);
    drive.process(quietL.data(), quietR.data(), 48000, 1);
    EXPECT_NEAR(drive.stages[2].envelope, env * std::exp(-1.0 / 0.3), 0.01);
}

class MonoStereo : public ::testing::TestWithParam<int>
{
};

TEST_P(MonoStereo, MonoEqualsStereoWithIdenticalChannels)
{
    DriveSection mono = settledDrive(70.0, GetParam());
    DriveSection stereo = mono;

    measure::Noise noise(3);
    for (int block = 0; block < 50; ++block)
    {
        double m[100];
        double l[100];
        double r[100];
        for (int i = 0; i < 100; ++i)
            m[i] = l[i] = r[i] = noise.next(0.8);
        mono.process(m, nullptr, 100, (block * 100) % 32);
        stereo.process(l, r, 100, (block * 100) % 32);
        for (int i = 0; i < 100; ++i)
        {
            ASSERT_EQ(m[i], l[i]);
            ASSERT_EQ(l[i], r[i]);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(DriveSection, MonoStereo, ::testing::Values(0, 1, 2));

// A steady drive runs stage 1 over a block in one go, and stage 3's quotients
// run in wide registers with a scalar tail; how the host cuts the signal into
// blocks (partial runs, single samples, long blocks) must not change a sample,
// on any vector path, from the first block on and after a glide of the amount.
class BlockSplit : public ::testing::TestWithParam<int>
{
};

TEST_P(BlockSplit, AnyBlockSizesGiveTheSameSamples)
{
    DriveSection whole = settledDrive(60.0, GetParam());
    DriveSection split = whole;

    constexpr int length = 4000;
    std::vector<double> l(length);
    std::vector<double> r(length);
    measure::Noise noise(11);
    for (int i = 0; i < length; ++i)
    {
        l[i] = noise.next(0.8);
        r[i] = noise.next(0.8);
    }
    std::vector<double> sl = l;
    std::vector<double> sr = r;

    // The amount glides (over 40 ms) from sample 1000 on in both.
    whole.process(l.data(), r.data(), 1000, 0);
    whole.setTargets(driveParams(90.0, GetParam()), false);
    whole.process(l.data() + 1000, r.data() + 1000, length - 1000, 1000 % 32);

    const int sizes[] = { 1, 3, 16, 29, 32, 47, 64, 200, 7 };
    int at = 0;
    for (int k = 0; at < length; ++k)
    {
        int m = sizes[k % std::size(sizes)];
        m = m < length - at ? m : length - at;
        if (at < 1000 && at + m > 1000)
            m = 1000 - at;
        if (at == 1000)
            split.setTargets(driveParams(90.0, GetParam()), false);
        split.process(sl.data() + at, sr.data() + at, m, at % 32);
        at += m;
    }
    for (int i = 0; i < length; ++i)
    {
        ASSERT_EQ(sl[i], l[i]) << "at " << i;
        ASSERT_EQ(sr[i], r[i]) << "at " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(DriveSection, BlockSplit, ::testing::Values(0, 1, 2));

} // namespace
