// The compressor: its static curve and timing measured through the section,
// the makeup table, the K-weighting filter and the learnt loudness match.

#include <gtest/gtest.h>

#include "Measure.h"
#include "cstrip/AutoMakeup.h"
#include "cstrip/CompSection.h"
#include "cstrip/KWeighting.h"

#include <cmath>
#include <complex>
#include <functional>
#include <vector>

namespace
{
using cstrip::CompSection;

// ---- Makeup table

struct MakeupCase
{
    // The threshold in dB, the ratio as x:1, and the makeup in dB the table should give for them.
    double thresholdDb;
    double ratio;
    double expectedDb;
};

class AutoMakeup : public ::testing::TestWithParam<MakeupCase>
{
};

TEST_P(AutoMakeup, ReadsTheTable)
{
    const auto c = GetParam();
    // The 1e-12 tolerance means interpolation must be exact, not merely close.
    EXPECT_NEAR(cstrip::autoMakeupDb(c.thresholdDb, c.ratio), c.expectedDb, 1e-12)
        << c.thresholdDb << " dB at " << c.ratio << ":1";
}

INSTANTIATE_TEST_SUITE_P(
    Comp, AutoMakeup,
    ::testing::Values(MakeupCase { -20.0, 4.0, 4.251 }, MakeupCase { -60.0, 20.0, 41.648 },
                      MakeupCase { -60.0, 1.5, 14.696 }, MakeupCase { 0.0, 1.0, 0.0 }, MakeupCase { 0.0, 4.0, 0.0 },
                      MakeupCase { 0.0, 13.0, 0.0 }, MakeupCase { -35.0, 1.0, 0.0 },
                      MakeupCase { -22.5, 4.0, (7.384 + 4.251) / 2 }, // between columns
                      MakeupCase { -20.0, std::sqrt(6.0), (2.859 + 3.79) / 2 }, // halfway in log ratio
                      MakeupCase { -70.0, 4.0, 32.941 },  // below the first column
                      MakeupCase { 6.0, 4.0, 0.0 },       // above the last
                      MakeupCase { -20.0, 30.0, 5.346 },  // beyond the last row
                      MakeupCase { -20.0, 0.5, 0.0 },     // below the first
                      // the first row is all 0: the second row's value scaled by the log-ratio share
                      MakeupCase { -57.0, 1.25, (14.696 * 0.4 + 13.033 * 0.6) * std::log(1.25) / std::log(1.5) }));

// The table is indexed [ratio][threshold], and each grid point must come back exactly with no
// interpolation error.
TEST(Comp, AutoMakeupHitsEveryTablePoint)
{
    for (int r = 0; r < cstrip::numMakeupRatios; ++r)
        for (int t = 0; t < cstrip::numMakeupThresholds; ++t)
            EXPECT_NEAR(cstrip::autoMakeupDb(cstrip::makeupThresholds[t], cstrip::makeupRatios[r]),
                        cstrip::makeupTable[r][t], 1e-12)
                << r << ", " << t;
}

// ---- K-weighting

TEST(Comp, KWeightingAt48kHzEqualsThePublishedFilter)
{
    // These are the ITU-R BS.1770 48 kHz K-weighting coefficients. a0 is normalised to 1, so it is
    // not stored or checked.
    const auto shelf = cstrip::kweighting::shelf(48000.0);
    EXPECT_NEAR(shelf.b0, 1.53512485958697, 1e-12);
    EXPECT_NEAR(shelf.b1, -2.69169618940638, 1e-12);
    EXPECT_NEAR(shelf.b2, 1.19839281085285, 1e-12);
    EXPECT_NEAR(shelf.a1, -1.69065929318241, 1e-12);
    EXPECT_NEAR(shelf.a2, 0.73248077421585, 1e-12);

    const auto highPass = cstrip::kweighting::highPass(48000.0);
    // The high-pass numerator is exactly 1, -2, 1, a double zero at DC, so it is compared with
    // EXPECT_EQ.
    EXPECT_EQ(highPass.b0, 1.0);
    EXPECT_EQ(highPass.b1, -2.0);
    EXPECT_EQ(highPass.b2, 1.0);
    EXPECT_NEAR(highPass.a1, -1.99004745483398, 1e-12);
    EXPECT_NEAR(highPass.a2, 0.99007225036621, 1e-12);
}

// Magnitude of the whole pre-filter in dB at f.
double kWeightingDb(double f, double sampleRate)
{
    const auto gain = [&](const cstrip::Biquad& b) {
        // Evaluates H at z⁻¹ = e^(−jω) with ω = 2πf/fs. The two cascaded sections multiply, and
        // measure::db converts their combined magnitude.
        const std::complex<double> z1 = std::polar(1.0, -2.0 * measure::pi * f / sampleRate);
        return std::abs((b.b0 + b.b1 * z1 + b.b2 * z1 * z1) / (1.0 + b.a1 * z1 + b.a2 * z1 * z1));
    };
    return measure::db(gain(cstrip::kweighting::shelf(sampleRate)) * gain(cstrip::kweighting::highPass(sampleRate)));
}

// Designed from the analogue filter, the response holds at other rates.
TEST(Comp, KWeightingResponseHoldsAcrossSampleRates)
{
    // About +4 dB of shelf at 10 kHz, about 0.7 dB at 1 kHz, and a deep cut at 20 Hz from the
    // high-pass.
    EXPECT_NEAR(kWeightingDb(10000.0, 48000.0), 4.0, 0.1);
    EXPECT_NEAR(kWeightingDb(1000.0, 48000.0), 0.7, 0.1);
    EXPECT_LT(kWeightingDb(20.0, 48000.0), -10.0);
    for (const double rate : { 44100.0, 96000.0, 192000.0 })
        for (const double f : { 20.0, 38.0, 100.0, 1000.0, 1681.0, 5000.0, 12000.0 })
            EXPECT_NEAR(kWeightingDb(f, rate), kWeightingDb(f, 48000.0), 0.05) << f << " Hz at " << rate;
}

// ---- The section

struct RunningComp : ::testing::Test
{
    CompSection comp;
    cstrip::Params p;
    // The offset passed to process, kept modulo 32 and carried from block to block just as run
    // advances it.
    int phase = 0;

    RunningComp()
    {
        p.compIn = true;
        // With threshold -20 dB and 4:1 set here, the tests only change what they need.
        p.compThr = -20.0;
        p.compRatio = 4.0;
    }

    // Prepared as the processor does: targets, snapped, no ramp under way.
    void start()
    {
        comp.prepare(sr);
        comp.setTargets(p, false);
        comp.setTargets(p, true);
        comp.snapToTargets();
        phase = 0;
    }

    // n stereo samples from the sources, in 256-sample blocks as the
    // processor hands them over; returns the left output.
    std::vector<double> run(int n, const std::function<double()>& left, const std::function<double()>& right)
    {
        std::vector<double> out;
        out.reserve(static_cast<size_t>(n));
        double l[256];
        double r[256];
        while (n > 0)
        {
            // The last block may be short: for example, n = 480 runs as 256 then 224.
            const int m = n < 256 ? n : 256;
            for (int i = 0; i < m; ++i)
            {
                l[i] = left();
                r[i] = right();
            }
            // Targets are sent again for each block, so changes made to p between run calls take
            // effect at the next block boundary.
            comp.setTargets(p, false);
            comp.process(l, r, m, phase);
            phase = (phase + m) % 32;
            // process works in place, so l now holds the left output.
            out.insert(out.end(), l, l + m);
            n -= m;
        }
        return out;
    }

    std::vector<double> runConstant(int n, double level)
    {
        return run(n, [level] { return level; }, [level] { return level; });
    }
};

TEST_F(RunningComp, SoftKneeAtRatioFour)
{
    start();
    // The slope is 1/ratio − 1 = −0.75. The argument of staticCurveDb is dB over threshold, with a
    // 6 dB knee from −3 to +3. Inside the knee the gain is slope·(x+3)²/12, so at 0 it is
    // −0.75·9/12 = −0.5625, and above the knee it is slope·x.
    EXPECT_EQ(comp.slope, -0.75);
    EXPECT_EQ(comp.staticCurveDb(-3.0), 0.0);
    EXPECT_EQ(comp.staticCurveDb(-7.0), 0.0);
    EXPECT_EQ(comp.staticCurveDb(0.0), -0.75 * 0.75);
    EXPECT_EQ(comp.staticCurveDb(3.0), -2.25);
    EXPECT_EQ(comp.staticCurveDb(10.0), -7.5);
    // Continuity at the upper edge of the knee, where the quadratic meets the straight line.
    EXPECT_NEAR(comp.staticCurveDb(3.0 - 1e-9), comp.staticCurveDb(3.0 + 1e-9), 1e-8);
}

struct CurveCase
{
    double levelDb; // steady input level
    double ratio;
    double expectedGainDb;
};

class StaticCurve : public RunningComp, public ::testing::WithParamInterface<CurveCase>
{
};

// A steady level through the section, once its detector has settled.
TEST_P(StaticCurve, MeasuredGainFollowsTheKnee)
{
    const auto c = GetParam();
    p.compRatio = c.ratio;
    // A 1 ms attack, so the detector has settled well within the 24000 samples (0.5 s at 48 kHz)
    // that follow.
    p.compAtt = 1.0;
    start();
    const double level = std::pow(10.0, c.levelDb / 20.0);
    const auto y = runConstant(24000, level);
    EXPECT_NEAR(measure::db(y.back() / level), c.expectedGainDb, 1e-9) << c.levelDb << " dB at " << c.ratio << ":1";
    // The gain is checked both from output over input and from the gain-reduction meter.
    EXPECT_NEAR(comp.gainReductionDb, c.expectedGainDb, 1e-9);
}

// 0 dB input is 20 dB over the threshold: at 2:1 that gives −0.5·20 = −10. At 50:1 the result is
// −19 = −0.95·20, so ratios act as at most 20:1. Ratios at or below 1:1 give no gain change.
INSTANTIATE_TEST_SUITE_P(Comp, StaticCurve,
                         ::testing::Values(CurveCase { -40.0, 4.0, 0.0 }, CurveCase { -23.0, 4.0, 0.0 },
                                           CurveCase { -21.5, 4.0, -0.75 * 1.5 * 1.5 / 12.0 },
                                           CurveCase { -20.0, 4.0, -0.5625 }, CurveCase { -17.0, 4.0, -2.25 },
                                           CurveCase { -10.0, 4.0, -7.5 }, CurveCase { 0.0, 4.0, -15.0 },
                                           CurveCase { 0.0, 1.0, 0.0 }, CurveCase { 0.0, 0.5, 0.0 },
                                           CurveCase { 0.0, 2.0, -10.0 }, CurveCase { 0.0, 50.0, -19.0 }));

TEST_F(RunningComp, AttackAndReleaseRunInDecibels)
{
    p.compAtt = 10.0;
    p.compRel = 150.0;
    start();

    // Step to 15 dB over the threshold: -11.25 dB wanted, reached with the
    // 10 ms time constant.
    runConstant(480, std::pow(10.0, -5.0 / 20.0));
    // 480 samples is one 10 ms time constant, so about 63% (1 − e⁻¹) of the −11.25 dB target has
    // been reached.
    EXPECT_NEAR(comp.gainReductionDb, -11.25 * (1.0 - std::exp(-1.0)), 1e-9);
    runConstant(48000, std::pow(10.0, -5.0 / 20.0));
    EXPECT_NEAR(comp.gainReductionDb, -11.25, 1e-9);

    // Silence reads as -120 dB at the detector: release with 150 ms.
    runConstant(7200, 0.0);
    // 7200 samples is 150 ms, one release time constant, so e⁻¹ (about 37%) of the reduction
    // remains.
    EXPECT_NEAR(comp.gainReductionDb, -11.25 * std::exp(-1.0), 1e-9);
}

TEST_F(RunningComp, MakeupChangeRampsWithoutAStep)
{
    // With the threshold at 0 dB, the 0.25 level (about −12 dB) is never compressed, so only the
    // makeup changes the output.
    p.compThr = 0.0;
    start();
    const double level = 0.25;
    runConstant(1000, level);

    p.compMakeup = 6.0;
    const auto y = runConstant(96000, level);
    double largestStep = 0.0;
    for (size_t i = 1; i < y.size(); ++i)
        largestStep = std::fmax(largestStep, std::abs(y[i] - y[i - 1]));
    EXPECT_LT(largestStep, 0.001) << "a 6 dB jump would be 0.25";
    EXPECT_NEAR(measure::db(y.back() / level), 6.0, 1e-9);
}

TEST_F(RunningComp, SwitchedOnFromIdleStartsAtItsMakeup)
{
    p.compIn = false;
    p.compMakeup = -6.0;
    start();
    ASSERT_TRUE(comp.isIdle());

    p.compIn = true;
    const auto y = runConstant(32, 0.01);
    // The makeup gain, 10^(−6/20) ≈ 0.501, is already fully in place and does not ramp from unity.
    EXPECT_DOUBLE_EQ(comp.outGain.current, std::pow(10.0, -6.0 / 20.0));
    // The section fades in over 10 ms against a gain already in place.
    EXPECT_NEAR(y[0], 0.01 + (0.01 * comp.outGain.current - 0.01) / 480.0, 1e-12);
}

// K-weighted power of a stereo signal, summed over both channels.
struct KMeter
{
    cstrip::Biquad shelf = cstrip::kweighting::shelf(sr);
    cstrip::Biquad highPass = cstrip::kweighting::highPass(sr);
    // Two filter state values for each of the two biquads, per channel.
    double state[2][4] {};
    double energy = 0.0;

    void add(int channel, double x, bool count)
    {
        double* s = state[channel];
        // The shelf runs first and its output feeds the high-pass.
        const double y = cstrip::kweighting::run(highPass, cstrip::kweighting::run(shelf, x, s[0], s[1]), s[2], s[3]);
        if (count)
            energy += y * y;
    }
};

class LoudnessMatch : public RunningComp
{
protected:
    // A fixed seed, so every run meters the same noise.
    measure::Noise noise { 11 };
    KMeter inMeter;
    KMeter outMeter;

    // Runs n samples of steady noise and meters input and output over the
    // last `metered` samples; returns output over input loudness in dB.
    double runNoise(int n, int metered, double amplitude)
    {
        double l[256];
        double r[256];
        // Only the energy sums restart; the filter states carry over between calls, so ringing
        // from earlier noise still reaches the meters.
        inMeter.energy = outMeter.energy = 0.0;
        for (int done = 0; done < n; done += 256)
        {
            const int m = n - done < 256 ? n - done : 256;
            for (int i = 0; i < m; ++i)
            {
                l[i] = noise.next(amplitude);
                r[i] = noise.next(amplitude);
                // Only the final `metered` samples count: with n = 960000 and metered = 96000,
                // samples from 864000 on.
                const bool count = done + i >= n - metered;
                inMeter.add(0, l[i], count);
                inMeter.add(1, r[i], count);
            }
            comp.setTargets(p, false);
            comp.process(l, r, m, phase);
            phase = (phase + m) % 32;
            for (int i = 0; i < m; ++i)
            {
                const bool count = done + i >= n - metered;
                outMeter.add(0, l[i], count);
                outMeter.add(1, r[i], count);
            }
        }
        return 10.0 * std::log10(outMeter.energy / inMeter.energy);
    }

    void SetUp() override
    {
        p.compThr = -30.0;
        p.compAuto = true;
        start();
    }
};

TEST_F(LoudnessMatch, OutputLoudnessSettlesOnTheInputs)
{
    // 20 s of noise with the last 2 s metered, once learning has had time to settle.
    const double untilSettled = runNoise(20 * 48000, 2 * 48000, 0.5);
    std::cout << "[ measure  ] K-weighted loudness out - in after 20 s of noise at -30 dB 4:1: " << untilSettled
              << " dB, matchDb " << comp.matchDb << ", table " << comp.tableMakeupDb << "\n";
    EXPECT_NEAR(untilSettled, 0.0, 0.25);
    EXPECT_GT(comp.gainReductionDb, -30.0);
    EXPECT_LT(comp.gainReductionDb, -3.0);
    EXPECT_GT(std::abs(comp.matchDb), 0.5) << "the table alone does not match noise";
    // The table part is fixed by threshold and ratio, so matchDb must supply the rest of the match
    // for noise.
    EXPECT_NEAR(comp.tableMakeupDb, 10.814, 1e-9);
}

TEST_F(LoudnessMatch, SilenceStopsTheClock)
{
    runNoise(5 * 48000, 48000, 0.5);
    // elapsed counts the seconds of learning, here all 5 s of noise.
    EXPECT_NEAR(comp.elapsed, 5.0, 1e-3);

    // The weighting filters ring on for a few ticks after the noise stops.
    runNoise(48000, 48000, 0.0);
    // A little time still passes while the filters' ringing reaches the detector.
    EXPECT_LT(comp.elapsed, 5.05);
    const double elapsed = comp.elapsed;
    const double match = comp.matchDb;

    runNoise(48000, 48000, 0.0);
    // A second of pure silence must not advance the clock at all.
    EXPECT_EQ(comp.elapsed, elapsed);
    EXPECT_NEAR(comp.matchDb, match, 0.01) << "only the last steps towards the held target";
}

TEST_F(LoudnessMatch, RestartFromSavedValueMovesAwaySlowly)
{
    // Starts learning from a stored value of 18 dB rather than from scratch.
    comp.resetMatch(18.0);
    runNoise(4800, 4800, 0.5); // 0.1 s: the measurement weighs in at about 5%
    EXPECT_LT(comp.matchDb, 18.0);
    EXPECT_GT(comp.matchDb, 16.5);
}

TEST_F(LoudnessMatch, SwitchingAutoOffDropsTheLearntPartAndKeepsIt)
{
    runNoise(5 * 48000, 48000, 0.5);
    const double match = comp.matchDb;

    p.compAuto = false;
    runNoise(48000, 48000, 0.5);
    // With auto off, the learnt value is frozen, not cleared.
    EXPECT_EQ(comp.matchDb, match);
    EXPECT_LT(std::abs(comp.tableMakeupDb), 1e-6) << "the table estimate decays with 50 ms";
    // With no makeup set and both learnt parts out, the output gain returns to unity.
    EXPECT_NEAR(comp.outGain.current, 1.0, 1e-6);

    // Switching back on restarts the measurement from the value reached.
    p.compAuto = true;
    // Sending the targets is enough to restart the measurement, before any audio runs.
    comp.setTargets(p, false);
    EXPECT_EQ(comp.matchStart, match);
    EXPECT_EQ(comp.elapsed, 0.0);
}

TEST_F(LoudnessMatch, ANonFiniteOffsetRestartsFromTheLastCleanStart)
{
    comp.resetMatch(6.0);
    // Runs one second of noise after the 6 dB start, so that matchDb has moved away from it before
    // being corrupted.
    runNoise(48000, 48000, 0.5);
    for (const double bad : { std::nan(""), HUGE_VAL, -HUGE_VAL })
    {
        comp.matchDb = bad;
        // clear must bring back the last finite start (6 dB) in place of a non-finite offset.
        comp.clear();
        EXPECT_EQ(comp.matchDb, 6.0);
        EXPECT_EQ(comp.matchStart, 6.0);
        // A non-finite restart value is ignored, and the offset stays at 6 dB.
        comp.resetMatch(bad);
        EXPECT_EQ(comp.matchDb, 6.0);
    }
}

TEST_F(LoudnessMatch, GoingIdleClearsTheMeterButKeepsTheMatch)
{
    runNoise(3 * 48000, 48000, 0.5);
    const double match = comp.matchDb;
    ASSERT_LT(comp.gainReductionDb, -1.0);

    p.compIn = false;
    // 481 samples is just past the 480-sample (10 ms) fade, so the section has gone idle by the
    // end.
    runNoise(481, 481, 0.5);
    ASSERT_TRUE(comp.isIdle());
    EXPECT_EQ(comp.gainReductionDb, 0.0);
    EXPECT_NEAR(comp.matchDb, match, 0.05) << "learning went on during the fade";
    // Going idle sets the learnt value as the new start and resets the clock.
    EXPECT_EQ(comp.matchStart, comp.matchDb);
    EXPECT_EQ(comp.elapsed, 0.0);
}

} // namespace
