// The three drive stages measured one sample at a time through runStage.

#include <gtest/gtest.h>

#include "Measure.h"
#include "cstrip/DriveCurves.h"
#include "cstrip/DriveSection.h"

#include <cmath>
#include <iostream>
#include <vector>

namespace
{
using cstrip::DriveSection;

// A drive prepared at 48 kHz with the given stage and amount (0..1), settled.
DriveSection preparedDrive(int stage, double amount)
{
    DriveSection d;
    d.prepare(sr);
    cstrip::Params p;
    p.driveIn = true;
    p.drive = amount * 100.0;
    p.driveStage = stage;
    d.setTargets(p, true);
    d.snapToTargets();
    return d;
}

// One channel through one stage with the resting ceilings.
std::vector<double> runStage(const DriveSection& d, int stage, const std::vector<double>& x)
{
    DriveSection::Channel ch;
    std::vector<double> y(x.size());
    for (size_t i = 0; i < x.size(); ++i)
        y[i] = d.runStage(stage, ch, x[i], 0.6, 0.45);
    return y;
}

// The same stage with its curve applied sample by sample, without
// anti-aliasing and without the DC blocker: the plain curve to compare with.
std::vector<double> runPlainStage(const DriveSection& d, int stage, const std::vector<double>& x)
{
    std::vector<double> y(x.size());
    double emphasis = 0.0;
    double deemphasis = 0.0;
    double tilt = 0.0;
    const cstrip::curves::ClipShape clip(0.6, 0.45);
    for (size_t i = 0; i < x.size(); ++i)
    {
        double out = 0.0;
        if (stage == 0)
        {
            const double g = d.emphasisCoef / (1.0 + d.emphasisCoef);
            const double v = g * (x[i] - emphasis);
            const double lp = emphasis + v;
            emphasis = lp + v;
            out = cstrip::curves::biasedTanh(d.inGain[0] * (x[i] + (d.emphasisBoost - 1.0) * lp));
            const double g2 = d.deemphasisCoef / (d.deemphasisCoef + 1.0);
            const double e = g2 * (out - deemphasis);
            const double lp2 = deemphasis + e;
            deemphasis = lp2 + e;
            out += (1.0 / d.emphasisBoost - 1.0) * lp2;
            out = 1.5 * out - 0.5 * tilt;
            tilt = out;
        }
        else if (stage == 1)
        {
            out = cstrip::curves::softClip(d.inGain[1] * x[i]);
        }
        else
        {
            const double z = d.inGain[2] * x[i];
            out = clip.curve(z) - d.dipWidth * std::tanh(z / d.dipWidth);
        }
        y[i] = out * d.outGain[stage];
    }
    return y;
}

// ---- Silence and DC

struct StageAmount
{
    int stage;
    double amount;
};

std::string stageAmountName(const ::testing::TestParamInfo<StageAmount>& info)
{
    return "stage" + std::to_string(info.param.stage + 1) + "_amount" +
           std::to_string(static_cast<int>(info.param.amount * 100));
}

class EveryStage : public ::testing::TestWithParam<StageAmount>
{
};

TEST_P(EveryStage, SilenceGivesExactlyZero)
{
    const auto [stage, amount] = GetParam();
    const auto d = preparedDrive(stage, amount);
    const std::vector<double> silence(4800, 0.0);
    for (const double y : runStage(d, stage, silence))
        ASSERT_EQ(y, 0.0);
}

TEST_P(EveryStage, ConstantInputDecaysToZero)
{
    const auto [stage, amount] = GetParam();
    const auto d = preparedDrive(stage, amount);
    for (const double level : { 0.3, -0.8 })
    {
        const auto y = runStage(d, stage, std::vector<double>(96000, level)); // 2 s
        EXPECT_GT(std::abs(y[10]), 1e-3) << "the step passes at first";
        EXPECT_LT(std::abs(y.back()), 1e-9) << level;
    }
}

INSTANTIATE_TEST_SUITE_P(DriveStages, EveryStage,
                         ::testing::Values(StageAmount { 0, 0.0 }, StageAmount { 0, 0.5 }, StageAmount { 0, 1.0 },
                                           StageAmount { 1, 0.0 }, StageAmount { 1, 0.5 }, StageAmount { 1, 1.0 },
                                           StageAmount { 2, 0.0 }, StageAmount { 2, 0.5 }, StageAmount { 2, 1.0 }),
                         stageAmountName);

// ---- Small-signal gain

struct GainCase
{
    int stage;
    double amount;
    double amplitude; // small enough for the curve's linear part
    double expectedDb;
};

class SmallSignalGain : public ::testing::TestWithParam<GainCase>
{
};

TEST_P(SmallSignalGain, MatchesTheAmountLaw)
{
    const auto c = GetParam();
    const auto d = preparedDrive(c.stage, c.amount);
    // 200 Hz: one period is 240 samples; measure 100 periods after 0.5 s.
    const auto y = runStage(d, c.stage, measure::sine(200.0, c.amplitude, sr, 48000));
    const double gainDb = measure::db(measure::rms(y, 24000, 48000) / (c.amplitude / std::sqrt(2.0)));
    EXPECT_NEAR(gainDb, c.expectedDb, 0.01);
}

// Stage 3 outside its dip only exists at amount 0, where the dip is 0 wide.
INSTANTIATE_TEST_SUITE_P(DriveStages, SmallSignalGain,
                         ::testing::Values(GainCase { 0, 0.0, 1e-5, 0.0 }, GainCase { 0, 0.5, 1e-5, 3.0 },
                                           GainCase { 0, 1.0, 1e-5, 6.0 }, GainCase { 1, 0.0, 1e-5, 0.0 },
                                           GainCase { 1, 0.5, 1e-5, 3.0 }, GainCase { 1, 1.0, 1e-5, 6.0 },
                                           GainCase { 2, 0.0, 1e-3, 0.0 }));

TEST(DriveStages, StageGainsFollowTheAmount)
{
    const auto full = preparedDrive(0, 1.0);
    EXPECT_NEAR(measure::db(full.inGain[0]), -7.0, 1e-12);
    EXPECT_NEAR(measure::db(full.inGain[1]), 18.5, 1e-12);
    EXPECT_NEAR(measure::db(full.inGain[2]), 15.0, 1e-12);
    EXPECT_NEAR(measure::db(full.inGain[2] * full.outGain[2]), 8.0, 1e-12);
    EXPECT_NEAR(full.dipWidth, 0.006 * std::pow(10.0, 15.0 / 20.0), 1e-15);

    const auto none = preparedDrive(0, 0.0);
    EXPECT_NEAR(measure::db(none.inGain[1]), 18.5 - 24.0, 1e-12);
    EXPECT_EQ(none.dipWidth, 0.0);
}

// ---- Anti-aliasing forms

TEST(DriveStages, SteadyInputGivesStageTwosCurveExactly)
{
    const auto d = preparedDrive(1, 0.7);
    for (const double x : { 0.004, 0.05, -0.12, 0.3 })
    {
        DriveSection::Channel ch;
        // A jump, then two steady segments.
        d.runStage(1, ch, 0.9 * x, 0.6, 0.45);
        d.runStage(1, ch, x, 0.6, 0.45);
        d.runStage(1, ch, x, 0.6, 0.45);
        d.runStage(1, ch, x, 0.6, 0.45);
        const double z = d.inGain[1] * x;
        EXPECT_EQ(ch.carry, 0.5 * cstrip::curves::softClip(z)) << x;
        EXPECT_EQ(ch.dcIn, cstrip::curves::softClip(z) * d.outGain[1]) << x;
    }
}

// Integral of f over [0, 1] with weight w, by Simpson's rule.
template <typename F, typename W>
double integrate(F f, W w)
{
    constexpr int n = 2000;
    double sum = f(0.0) * w(0.0) + f(1.0) * w(1.0);
    for (int i = 1; i < n; ++i)
    {
        const double t = static_cast<double>(i) / n;
        sum += (i % 2 == 1 ? 4.0 : 2.0) * f(t) * w(t);
    }
    return sum / (3.0 * n);
}

// From a settled input, one step just over the anti-aliasing tolerance (the
// antiderivative form) and one just under it (the midpoint or centroid form)
// both give the curve averaged over the step, as the forms intend.
TEST(DriveStages, BothSidesOfTheToleranceGiveTheSegmentAverage)
{
    struct Case
    {
        int stage;
        double from;      // settled curve input
        double tolerance; // of a step at that input
    };
    const Case cases[] = { { 0, 0.3, 1e-5 },   { 0, -1.2, 1e-5 }, { 1, 0.6, 5e-4 },
                           { 1, -1.5, 7.5e-4 }, { 2, 0.3, 1e-5 },  { 2, -0.2, 1e-5 } };
    const cstrip::curves::ClipShape clip(0.6, 0.45);

    for (const auto& c : cases)
    {
        auto d = preparedDrive(c.stage, 1.0);
        // Without the emphasis pair the curve input is the scaled input.
        d.emphasisCoef = d.deemphasisCoef = 0.0;
        const double width = d.dipWidth;
        const auto curve = [&](double z) {
            if (c.stage == 0)
                return cstrip::curves::biasedTanh(z);
            if (c.stage == 1)
                return cstrip::curves::softClip(z);
            return clip.curve(z) - width * std::tanh(z / width);
        };
        const double g = d.outGain[c.stage] * (c.stage == 0 ? 1.5 : 1.0); // stage 1's treble lift

        for (const double share : { 0.98, 1.02 })
        {
            const double h = share * c.tolerance;
            const double z0 = c.from;
            // Stage 2 takes the first half of this segment with a falling
            // triangular weight, plus the settled second half of the last.
            const double average =
                c.stage == 1
                    ? integrate([&](double t) { return curve(z0 + t * h); }, [](double t) { return 1.0 - t; })
                          + 0.5 * curve(z0)
                    : integrate([&](double t) { return curve(z0 + t * h); }, [](double) { return 1.0; });

            DriveSection::Channel ch;
            for (int i = 0; i < 200000; ++i) // 4 s: the DC blocker settles
                d.runStage(c.stage, ch, z0 / d.inGain[c.stage], 0.6, 0.45);
            const double y = d.runStage(c.stage, ch, (z0 + h) / d.inGain[c.stage], 0.6, 0.45);

            const double expected = g * (average - curve(z0));
            EXPECT_NEAR(y, expected, 2e-3 * std::abs(expected)) << "stage " << c.stage + 1 << " step " << share;
        }
    }
}

// ---- Aliasing

struct AliasCase
{
    int stage;
    size_t bin; // of a 4096-sample frame at 48 kHz
    double amplitude;
    double minGainDb; // how far below the plain curve the aliasing must stay
};

class Aliasing : public ::testing::TestWithParam<AliasCase>
{
};

TEST_P(Aliasing, StaysWellBelowThePlainCurve)
{
    const auto c = GetParam();
    const auto d = preparedDrive(c.stage, 1.0);

    // A tone periodic over the analysis frame, so that every bin off its
    // harmonics holds folded-back products only.
    constexpr size_t frame = 4096;
    constexpr size_t periods = 24; // the DC blocker and filters settle
    std::vector<double> x(frame * periods);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = c.amplitude * std::sin(2.0 * measure::pi * static_cast<double>(c.bin * (i % frame)) / frame);

    const auto lastFrame = [&](const std::vector<double>& y) {
        return std::vector<double>(y.end() - static_cast<long>(frame), y.end());
    };
    const double withAa = measure::aliasToToneDb(lastFrame(runStage(d, c.stage, x)), c.bin);
    const double plain = measure::aliasToToneDb(lastFrame(runPlainStage(d, c.stage, x)), c.bin);

    std::cout << "[ measure  ] stage " << c.stage + 1 << ", " << static_cast<double>(c.bin) * sr / frame << " Hz at "
              << c.amplitude << " peak, full amount: aliasing " << withAa << " dB re tone anti-aliased, " << plain
              << " dB plain curve\n";
    EXPECT_LT(withAa, plain - c.minGainDb);
}

INSTANTIATE_TEST_SUITE_P(DriveStages, Aliasing,
                         ::testing::Values(AliasCase { 0, 797, 1.0, 6.0 }, AliasCase { 0, 397, 2.0, 6.0 },
                                           AliasCase { 1, 797, 1.0, 10.0 }, AliasCase { 1, 397, 0.5, 10.0 },
                                           AliasCase { 2, 797, 1.0, 6.0 }, AliasCase { 2, 397, 0.5, 6.0 }));

} // namespace
