#include <gtest/gtest.h>

#include "ChainTestSupport.h"
#include "cstrip/EqSection.h"
#include "cstrip/FilterDesign.h"
#include "cstrip/FilterSection.h"
#include "cstrip/SvfCascade.h"

#include <cmath>
#include <cstring>

using namespace cstrip;
using chaintest::measuredDb;

namespace
{
constexpr double shelfQ = 0.7071067811865476;

bool sameBiquad(const Biquad& a, const Biquad& b)
{
    return a.b0 == b.b0 && a.b1 == b.b1 && a.b2 == b.b2 && a.a1 == b.a1 && a.a2 == b.a2;
}

TEST(FilterDesign, ZeroGainShelfOrBellIsExactlyIdentity)
{
    for (const Kind kind : { lowShelf, bell, highShelf })
        EXPECT_TRUE(sameBiquad(designMatched(kind, 1000.0, 1.0, 0.0, 48000.0), Biquad {})) << kind;
}

struct DesignPoint
{
    Kind kind;
    double f0, gainDb, sampleRate, atFrequency, expectedDb;
};

class DesignMagnitude : public ::testing::TestWithParam<DesignPoint>
{
};

TEST_P(DesignMagnitude, ReadsTheAnalogueGainAtItsDesignPoint)
{
    const auto c = GetParam();
    const double q = c.kind == bell ? 0.4 + 1.6 * std::abs(c.gainDb) / 15.0 : shelfQ;
    const Biquad d = designMatched(c.kind, c.f0, q, c.gainDb, c.sampleRate);
    EXPECT_NEAR(measuredDb(Svf::fromBiquad(d), c.atFrequency, c.sampleRate, 1 << 19), c.expectedDb, 5e-4);
    // DC is exact too: 0 dB except under a low shelf.
    const double dc = c.kind == lowShelf ? c.gainDb : 0.0;
    EXPECT_NEAR(chaintest::toDb((d.b0 + d.b1 + d.b2) / (1.0 + d.a1 + d.a2)), dc, 1e-8);
}

INSTANTIATE_TEST_SUITE_P(
    Points, DesignMagnitude,
    ::testing::Values(DesignPoint { bell, 1000.0, 6.0, 48000.0, 1000.0, 6.0 },          // not fitted
                      DesignPoint { highShelf, 8000.0, -6.0, 48000.0, 8000.0, -3.0 },   // fitted, f0 exact
                      DesignPoint { bell, 5000.0, 12.0, 48000.0, 5000.0, 12.0 },        // fitted in full
                      DesignPoint { bell, 13000.0, -15.0, 44100.0, 13000.0, -15.0 },
                      DesignPoint { lowShelf, 600.0, 15.0, 96000.0, 0.0, 15.0 },
                      DesignPoint { bell, 40.0, 15.0, 384000.0, 40.0, 15.0 },
                      DesignPoint { highShelf, 900.0, 9.0, 192000.0, 96000.0, 9.0 })); // Nyquist exact

TEST(FilterDesign, CutCascadedWithItsBoostIsFlat)
{
    for (const double sr : { 44100.0, 48000.0, 96000.0 })
    {
        for (const Kind kind : { lowShelf, bell, highShelf })
        {
            for (const double f0 : { 100.0, 2500.0, 9000.0 })
            {
                const double q = kind == bell ? 0.4 + 1.6 * 9.0 / 15.0 : shelfQ;
                const Svf boost = Svf::fromBiquad(designMatched(kind, f0, q, 9.0, sr));
                const Svf cut = Svf::fromBiquad(designMatched(kind, f0, q, -9.0, sr));
                const auto in = chaintest::noise(2048);
                double s[4] = {};
                double worst = 0.0;
                for (const double x : in)
                    worst = std::max(worst, std::abs(cut.step(boost.step(x, s[0], s[1]), s[2], s[3]) - x));
                EXPECT_LT(worst, 1e-12) << kind << " " << f0 << " " << sr;
            }
        }
    }
}

TEST(FilterDesign, FitIsUsedOnlyWhereTheMatchedDesignStrays)
{
    const Biquad probe { 0.5, 0.1, 0.2, -0.3, 0.1 };
    // From 80 kHz up, below 3 % of the rate and from 48 % of it: never.
    EXPECT_TRUE(sameBiquad(fitToAnalogue(bell, 20000.0, 2.0, 12.0, 96000.0, probe), probe));
    EXPECT_TRUE(sameBiquad(fitToAnalogue(lowShelf, 500.0, shelfQ, 9.0, 48000.0, probe), probe));
    EXPECT_TRUE(sameBiquad(fitToAnalogue(lowPass, 0.48 * 48000.0, shelfQ, 0.0, 48000.0, probe), probe));

    // A 5 kHz bell at 48 kHz is refitted: the result differs from matched
    // and follows the analogue curve closely across the band.
    const double q = 0.4 + 1.6 * 12.0 / 15.0;
    const Biquad fitted = designMatched(bell, 5000.0, q, 12.0, 48000.0);
    const Prototype proto(bell, 5000.0, q, 12.0);
    double worst = 0.0;
    for (double f = 20.0; f < 20000.0; f *= 1.05)
        worst = std::max(worst, std::abs(measuredDb(fitted, f, 48000.0) - 10.0 * std::log10(proto.magnitudeSquared(f))));
    EXPECT_LT(worst, 0.15);
}

// At 3.5 % of the rate the fit gets a quarter of the weight, so a design
// with a zero almost on the unit circle keeps it near there after blending:
// such a fit is discarded and the design handed in comes back unchanged.
TEST(FilterDesign, FitNearTheUnitCircleIsDiscarded)
{
    const double w = 2.0 * chaintest::pi * 1680.0 / 48000.0;
    const auto withZeroAt = [w](double radius)
    { return Biquad { 1.0, -2.0 * radius * std::cos(w), radius * radius, -1.8 * std::cos(w), 0.81 }; };

    const Biquad nearCircle = withZeroAt(0.9999);
    EXPECT_TRUE(sameBiquad(fitToAnalogue(bell, 1680.0, 2.0, 12.0, 48000.0, nearCircle), nearCircle));

    const Biquad inside = withZeroAt(0.5);
    const Biquad refitted = fitToAnalogue(bell, 1680.0, 2.0, 12.0, 48000.0, inside);
    EXPECT_FALSE(sameBiquad(refitted, inside));
    EXPECT_LT(largerRootMagnitude(refitted.b1 / refitted.b0, refitted.b2 / refitted.b0), maxRootRadius);
    EXPECT_LT(largerRootMagnitude(refitted.a1, refitted.a2), maxRootRadius);
}

TEST(FilterDesign, StateVariableFormEqualsItsBiquad)
{
    const Biquad designs[] = { designMatched(bell, 1000.0, 1.2, 7.5, 48000.0),
                               designMatched(lowShelf, 80.0, shelfQ, -12.0, 44100.0),
                               designMatched(highShelf, 12000.0, shelfQ, 15.0, 48000.0),
                               designMatched(bell, 40.0, 2.0, -15.0, 192000.0) };
    const auto in = chaintest::noise(4096, 7);
    for (const Biquad& d : designs)
    {
        const Svf svf = Svf::fromBiquad(d);
        double ic1 = 0.0, ic2 = 0.0, x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0, worst = 0.0;
        for (const double x : in)
        {
            const double y = d.b0 * x + d.b1 * x1 + d.b2 * x2 - d.a1 * y1 - d.a2 * y2;
            x2 = x1, x1 = x, y2 = y1, y1 = y;
            worst = std::max(worst, std::abs(svf.step(x, ic1, ic2) - y));
        }
        EXPECT_LT(worst, 1e-11);
    }
}

// A cascade runs its stages sample by sample (two channels side by side):
// each channel comes out bit for bit as if every stage ran alone in turn.
TEST(FilterDesign, CascadeEqualsItsStagesOneAfterTheOther)
{
    const Svf stages[4] = { Svf::fromBiquad(designMatched(lowShelf, 100.0, shelfQ, 6.0, 48000.0)),
                            Svf::fromBiquad(designMatched(bell, 700.0, 1.2, -7.5, 48000.0)),
                            Svf::fromBiquad(designMatched(bell, 3000.0, 2.0, 15.0, 48000.0)),
                            Svf::fromBiquad(designMatched(highShelf, 9000.0, shelfQ, -9.0, 48000.0)) };
    for (int count = 1; count <= SvfCascade::maxStages; ++count)
    {
        for (const bool stereo : { false, true })
        {
            auto left = chaintest::noise(500, 51), right = chaintest::noise(500, 52);
            auto expectLeft = left, expectRight = right;
            double state[4][4] = {};
            SvfCascade cascade;
            for (int k = 0; k < count; ++k)
            {
                cascade.add(stages[k], state[k]);
                chaintest::runSvf(stages[k], expectLeft);
                chaintest::runSvf(stages[k], expectRight);
            }
            // Two runs, so the state carried between them is checked too.
            cascade.run(left.data(), stereo ? right.data() : nullptr, 200);
            cascade.run(left.data() + 200, stereo ? right.data() + 200 : nullptr, 300);
            EXPECT_EQ(std::memcmp(left.data(), expectLeft.data(), 500 * sizeof(double)), 0) << count;
            if (stereo)
            {
                EXPECT_EQ(std::memcmp(right.data(), expectRight.data(), 500 * sizeof(double)), 0) << count;
            }
        }
    }
}

TEST(FilterDesign, ButterworthUnitsReadMinus3dBAtTheirCorners)
{
    const double minus3 = chaintest::toDb(std::sqrt(0.5)); // -3.0103 dB
    for (const double sr : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        for (const bool highPass : { true, false })
        {
            const double lo = highPass ? 25.0 : 160.0;
            const double hi = highPass ? 3150.0 : 20000.0;
            for (double f = lo; f <= hi * 1.0001; f *= std::pow(hi / lo, 1.0 / 8.0))
            {
                FilterSection::Unit unit;
                unit.highPassUnit = highPass;
                unit.logFreq.current = std::log(f);
                FilterSection::design(unit, sr);
                EXPECT_NEAR(measuredDb(unit.svf, f, sr, highPass ? 1 << 19 : 1 << 16), minus3, 1e-4)
                    << (highPass ? "high-pass " : "low-pass ") << f << " Hz at " << sr;
                // Falling away from the corner: three octaves below a
                // high-pass, one above a low-pass (where there is room).
                if (highPass)
                {
                    EXPECT_LT(measuredDb(unit.svf, f / 8.0, sr, 1 << 19), -33.0);
                }
                else if (2.0 * f < 0.4 * sr)
                {
                    EXPECT_LT(measuredDb(unit.svf, 2.0 * f, sr), -11.0);
                }
            }
        }
    }
}

// Every design the controls can reach is finite and stable from 8 kHz to
// 384 kHz, and so is every cut (the inverse of its boost). Below 44.1 kHz the
// upper corners are moved under Nyquist rather than aliased above it. The
// matched design is tested before designMatched's flat fallback could hide
// a fault in it: no design of the sweep may need that fallback.
TEST(FilterDesign, EveryReachableDesignIsStableAtEveryRate)
{
    struct Band
    {
        double lo, hi;
        Kind shapes[2];
    };
    const Band bands[] = { { 40.0, 600.0, { lowShelf, bell } }, { 200.0, 3000.0, { bell, bell } },
                           { 400.0, 6000.0, { bell, bell } }, { 900.0, 13000.0, { highShelf, bell } } };
    double worstPole = 0.0, worstZero = 0.0;
    int designs = 0, fallbacks = 0;
    for (const double sr : { 8000.0, 11025.0, 16000.0, 22050.0, 24000.0, 32000.0, 44100.0, 48000.0, 88200.0,
                             96000.0, 176400.0, 192000.0, 352800.0, 384000.0 })
    {
        for (const Band& band : bands)
        {
            for (const Kind kind : band.shapes)
            {
                for (int i = 0; i <= 16; ++i)
                {
                    const double f = band.lo * std::pow(band.hi / band.lo, i / 16.0);
                    for (const double g : { -15.0, -12.0, -7.5, -3.0, -0.01, -1e-12, 1e-12, 0.01, 1.5, 4.5, 9.0, 13.5,
                                            15.0 })
                    {
                        const double q = kind == bell ? 0.4 + 1.6 * std::abs(g) / 15.0 : shelfQ;
                        const Biquad matched = matchedDesign(kind, f, q, std::abs(g), sr);
                        ++designs;
                        if (! isStable(matched, true))
                        {
                            ++fallbacks;
                            ADD_FAILURE() << "matched design unstable: " << kind << " " << f << " Hz " << g
                                          << " dB at " << sr;
                        }
                        const Biquad d = designMatched(kind, f, q, g, sr);
                        ASSERT_TRUE(isStable(d, true)) << kind << " " << f << " Hz " << g << " dB at " << sr;
                        worstPole = std::max(worstPole, largerRootMagnitude(d.a1, d.a2));
                        worstZero = std::max(worstZero, largerRootMagnitude(d.b1 / d.b0, d.b2 / d.b0));
                    }
                }
            }
        }

        for (const bool highPass : { true, false })
        {
            for (const double f : highPass ? std::vector<double> { 25.0, 200.0, 1000.0, 3150.0 }
                                           : std::vector<double> { 160.0, 2000.0, 8000.0, 16000.0, 20000.0 })
            {
                FilterSection::Unit unit;
                unit.highPassUnit = highPass;
                unit.logFreq.current = std::log(f);
                FilterSection::design(unit, sr);
                ASSERT_FALSE(unit.svf.identity) << f << " at " << sr;
                double ic1 = 0.0, ic2 = 0.0, tail = 0.0;
                for (int n = 0; n < (1 << 17); ++n)
                    tail = unit.svf.step(n == 0 ? 1.0 : 0.0, ic1, ic2);
                ASSERT_TRUE(std::isfinite(tail));
                EXPECT_LT(std::abs(tail), 1e-6) << f << " at " << sr;
            }
        }
    }
    EXPECT_LT(worstPole, 1.0);
    EXPECT_LT(worstZero, 1.0);
    EXPECT_EQ(designs, 14 * 8 * 17 * 13);
    EXPECT_EQ(fallbacks, 0);
}

// The check behind the flat fallback catches what the sweep above must never
// see: a matched design whose zeros leave the unit circle is unusable, and
// designMatched then plays it flat.
TEST(FilterDesign, UnstableMatchedDesignIsCaughtByTheCheck)
{
    Biquad zeroOutside;
    zeroOutside.b0 = 1.0;
    zeroOutside.b1 = -2.2;
    zeroOutside.b2 = 1.21; // double zero at 1.1
    EXPECT_FALSE(isStable(zeroOutside, true));
    EXPECT_TRUE(isStable(zeroOutside, false));
    Biquad poleOutside;
    poleOutside.a1 = -2.0;
    poleOutside.a2 = 1.0; // double pole on the circle
    EXPECT_FALSE(isStable(poleOutside, false));
}

TEST(FilterDesign, HighBandCutAtLowRatesIsStableAndKeepsItsShape)
{
    // A 13 kHz cut at 22.05 kHz is placed at the highest usable corner: it
    // stays stable and still cuts the full 15 dB there.
    const double sr = 22050.0;
    const Biquad cut = designMatched(bell, 13000.0, 2.0, -15.0, sr);
    ASSERT_TRUE(isStable(cut, true));
    EXPECT_NEAR(measuredDb(cut, limitDesignFrequency(13000.0, sr), sr), -15.0, 1e-3);

    const Svf svf = Svf::fromBiquad(cut);
    double ic1 = 0.0, ic2 = 0.0, peak = 0.0;
    for (const double x : chaintest::noise(1 << 16, 3))
        peak = std::max(peak, std::abs(svf.step(x, ic1, ic2)));
    EXPECT_LT(peak, 4.0);

    // From 44.1 kHz up no corner the controls reach is moved.
    EXPECT_EQ(limitDesignFrequency(20000.0, 44100.0), 20000.0);
    EXPECT_EQ(limitDesignFrequency(13000.0, 22050.0), maxDesignRatio * 22050.0);
}

TEST(FilterDesign, BellQFollowsGain)
{
    EXPECT_NEAR(bellQ(1.5), 0.56, 1e-12);
    EXPECT_NEAR(bellQ(-1.5), 0.56, 1e-12);
    EXPECT_NEAR(bellQ(7.5), 1.2, 1e-12);
    EXPECT_NEAR(bellQ(-7.5), 1.2, 1e-12);
    EXPECT_EQ(bellQ(15.0), 2.0);
    EXPECT_EQ(bellQ(-15.0), 2.0);
    EXPECT_EQ(bellQ(18.0), 2.0);
}
} // namespace
