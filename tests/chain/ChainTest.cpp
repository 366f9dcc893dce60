/*
 * Tests cstrip::Chain as the processor drives it: control ticks and glide timing, fades, clamping
 * of filter corners, stereo against mono, block-size independence, state cleared while idle, and
 * stability at extreme corners. Each test gets a chain from preparedChain and changes it with
 * setTargets. It then runs process either directly with an explicit phase or through runBlocks,
 * which retargets before every block and carries the phase modulo tickLength. Most checks compare
 * raw bytes, so any rounding difference between two paths fails.
 */
#include <gtest/gtest.h>

#include "ChainTestSupport.h"

#include <cmath>
#include <cstring>

using namespace cstrip;
using chaintest::busyParams;
using chaintest::noise;
using chaintest::preparedChain;

namespace
{
// The raw byte comparison tells -0.0 from 0.0 and would accept identical NaN bit patterns.
// Checking the sizes first keeps memcmp from reading past the shorter vector.
bool bitEqual(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// A sample rate and the number of 32-sample ticks a 40 ms glide should take at that rate.
struct TickCase
{
    double sampleRate;
    int ticks;
};

class GlideTicks : public ::testing::TestWithParam<TickCase>
{
};

// Frequencies and gains reach their new values after exactly glideTicks
// control ticks of 32 samples, and land on them exactly.
TEST_P(GlideTicks, FilterAndEqualiserGlidesTakeFortyMillisecondsOfTicks)
{
    const auto c = GetParam();
    // The count is checked both through glideTickCount and through what each section stored at
    // prepare, so the two must agree.
    EXPECT_EQ(glideTickCount(c.sampleRate), c.ticks);

    Params p = busyParams();
    Chain chain = preparedChain(c.sampleRate, p);
    EXPECT_EQ(chain.filters.glideTicks, c.ticks);
    EXPECT_EQ(chain.eq.glideTicks, c.ticks);

    p.hpf = 200.0;
    p.eqFreq[1] = 800.0;
    p.eqGain[2] = -6.0;
    chain.setTargets(p, false);
    auto block = noise(tickLength);
    int phase = 0;
    // Each pass asserts the glide is still moving before it runs one full tick. The glide
    // therefore has to last through ticks-1 ticks and stop right after the last one.
    for (int tick = 1; tick <= c.ticks; ++tick)
    {
        EXPECT_TRUE(chain.filters.highPass.logFreq.moving());
        chaintest::runBlocks(chain, p, block.data(), nullptr, tickLength, { tickLength }, phase);
    }
    EXPECT_FALSE(chain.filters.highPass.logFreq.moving());
    // Exact equality with std::log means the glide lands on the target value itself, not on a sum
    // of steps that may drift.
    EXPECT_EQ(chain.filters.highPass.logFreq.current, std::log(200.0));
    EXPECT_EQ(chain.eq.bands[1].logFreq.current, std::log(800.0));
    EXPECT_EQ(chain.eq.bands[2].gainDb.current, -6.0);
}

INSTANTIATE_TEST_SUITE_P(Rates, GlideTicks,
                         ::testing::Values(TickCase { 44100.0, 56 }, TickCase { 48000.0, 60 },
                                           TickCase { 96000.0, 120 }, TickCase { 100.0, 1 }));

TEST(ChainTicks, TheFirstTickFallsWherePhaseSaysSo)
{
    Params p = busyParams();
    Chain chain = preparedChain(48000.0, p);
    p.hpf = 300.0;
    chain.setTargets(p, false);
    auto block = noise(13);

    // phase 20: samples 0..11 lie before the next tick.
    chain.process(block.data(), nullptr, 12, 20);
    // Twelve samples starting at phase 20 reach phase 32 without a tick, so all 60 steps remain.
    // The tick comes on the next sample, the one at phase 0.
    EXPECT_EQ(chain.filters.highPass.logFreq.stepsLeft, 60);
    chain.process(block.data() + 12, nullptr, 1, 0);
    EXPECT_EQ(chain.filters.highPass.logFreq.stepsLeft, 59);
}

// Sections switched on that have nothing to do leave the signal bit for bit.
TEST(ChainSections, SwitchedOnWithNothingToDoIsBitExact)
{
    Params filtersOpen;
    filtersOpen.filtIn = true; // hpf 20 and lpf 25000: both units off
    Params eqFlat;
    eqFlat.eqIn = true; // every band at 0 dB
    Params gateNoRange;
    gateNoRange.gateIn = true;
    gateNoRange.gateRange = 0.0; // floor 1: never attenuates
    gateNoRange.gateThr = 0.0;

    for (const Params& p : { filtersOpen, eqFlat, gateNoRange })
    {
        Chain chain = preparedChain(48000.0, p);
        const auto in = noise(3000);
        // The right channel uses a different seed, so the check covers two independent signals.
        auto left = in, right = noise(3000, 9);
        const auto rightIn = right;
        int phase = 0;
        chaintest::runBlocks(chain, p, left.data(), right.data(), 3000, { 256 }, phase);
        EXPECT_TRUE(bitEqual(left, in));
        EXPECT_TRUE(bitEqual(right, rightIn));
    }

    // The filters and the equaliser switch themselves off when they have nothing to do. The gate
    // stays on, so its bit-exact result rests on its processing, not on being skipped.
    EXPECT_FALSE(preparedChain(48000.0, filtersOpen).filters.on);
    EXPECT_FALSE(preparedChain(48000.0, eqFlat).eq.on);
    EXPECT_TRUE(preparedChain(48000.0, gateNoRange).gate.on);
}

TEST(ChainSections, FilterUnitsSwitchAndClampTheirCorners)
{
    Params p;
    p.filtIn = true;
    p.hpf = 20.0; // the high-pass alone is off
    p.lpf = 100.0;
    Chain chain = preparedChain(48000.0, p);
    EXPECT_TRUE(chain.filters.on);
    EXPECT_FALSE(chain.filters.highPass.on);
    // A 100 Hz low-pass request lands at 160 Hz here, and below a 5000 Hz high-pass lands at 3150
    // Hz. Corners are clamped to each unit's range, while the end settings (hpf 20, lpf 30000)
    // switch off that unit alone.
    EXPECT_EQ(chain.filters.lowPass.logFreq.current, std::log(160.0));

    p.hpf = 5000.0;
    p.lpf = 30000.0;
    chain = preparedChain(48000.0, p);
    EXPECT_TRUE(chain.filters.highPass.on);
    EXPECT_FALSE(chain.filters.lowPass.on);
    EXPECT_EQ(chain.filters.highPass.logFreq.current, std::log(3150.0));
}

// runBlocks calls setTargets before every block. Retargeting to the same values mid-glide must
// leave stepsLeft and step untouched, or every block would restart the glide.
TEST(ChainSections, RetargetingToTheSameValuesChangesNoGlide)
{
    Params p = busyParams();
    Chain chain = preparedChain(48000.0, p);
    p.hpf = 400.0;
    chain.setTargets(p, false);
    auto block = noise(100);
    chain.process(block.data(), nullptr, 100, 0);
    const Glide before = chain.filters.highPass.logFreq;
    chain.setTargets(p, false);
    EXPECT_EQ(chain.filters.highPass.logFreq.stepsLeft, before.stepsLeft);
    EXPECT_EQ(chain.filters.highPass.logFreq.step, before.step);
}

TEST(ChainSections, SectionFadesTakeTenMilliseconds)
{
    Params p;
    Chain chain = preparedChain(48000.0, p);
    p.filtIn = true;
    p.hpf = 1000.0;
    chain.setTargets(p, false);
    // 480 steps of 1/480 (the last one may fall an ulp short and be
    // completed by the next sample).
    auto block = noise(481);
    // Ten ms at 48 kHz is 480 samples, so after 479 samples the fade stands at 479/480.
    chain.process(block.data(), nullptr, 479, 0);
    EXPECT_NEAR(chain.filters.fade, 479.0 / 480.0, 1e-12);
    chain.process(block.data() + 479, nullptr, 1, 479 % 32);
    EXPECT_NEAR(chain.filters.fade, 1.0, 1e-12);
    chain.process(block.data() + 480, nullptr, 1, 480 % 32);
    EXPECT_EQ(chain.filters.fade, 1.0);

    p.filtIn = false;
    chain.setTargets(p, false);
    auto more = noise(481);
    chain.process(more.data(), nullptr, 479, 0);
    // Fading out mirrors fading in. Two more samples finish the fade, the chain reports idle, and
    // the high-pass state is zeroed.
    EXPECT_NEAR(chain.filters.fade, 1.0 / 480.0, 1e-12);
    chain.process(more.data() + 479, nullptr, 2, 479 % 32);
    EXPECT_TRUE(chain.isIdle());
    EXPECT_EQ(chain.filters.highPass.state[0], 0.0);
}

TEST(ChainSections, IdenticalStereoChannelsEqualMono)
{
    const Params p = busyParams();
    // With both channels carrying the same signal, each must match the mono path bit for bit,
    // including any detector the channels share.
    Chain stereo = preparedChain(48000.0, p);
    Chain mono = preparedChain(48000.0, p);
    auto in = noise(5000, 4);
    auto left = in, right = in, alone = in;
    int phaseA = 0, phaseB = 0;
    chaintest::runBlocks(stereo, p, left.data(), right.data(), 5000, { 256 }, phaseA);
    chaintest::runBlocks(mono, p, alone.data(), nullptr, 5000, { 256 }, phaseB);
    EXPECT_TRUE(bitEqual(left, alone));
    EXPECT_TRUE(bitEqual(right, alone));
}

TEST(ChainSections, LeftOnlyInputLeavesRightExactlyZero)
{
    const Params p = busyParams();
    Chain chain = preparedChain(48000.0, p);
    auto left = noise(5000, 5);
    std::vector<double> right(5000, 0.0);
    int phase = 0;
    // A silent right channel stays exactly zero through the filters, gate and equaliser, so
    // nothing from the left leaks into it.
    chaintest::runBlocks(chain, p, left.data(), right.data(), 5000, { 256 }, phase);
    for (const double r : right)
        ASSERT_EQ(r, 0.0);
}

// With parameters held (glides, fades, a shape crossfade and the gate all
// moving inside), the cut of the signal into blocks changes nothing.
TEST(ChainSections, OutputDoesNotDependOnBlockSizes)
{
    const Params start = busyParams();
    Params p = start;
    p.hpf = 150.0;
    p.lpf = 6000.0;
    p.eqFreq[0] = 300.0;
    p.eqGain[1] = 9.0;
    p.eqLfBell = true;
    p.gateThr = -12.0;

    const int length = 12000;
    const auto in = noise(length, 6);
    auto whole = in, wholeR = noise(length, 8);
    auto pieces = whole, piecesR = wholeR;

    Chain a = preparedChain(44100.0, start);
    // b is a copy of a, so both start from identical state. Only the block cut differs: one block
    // of 12000 against a cycle of sizes that cross tick boundaries at many phases.
    Chain b = a;
    int phaseA = 0, phaseB = 0;
    chaintest::runBlocks(a, p, whole.data(), wholeR.data(), length, { length }, phaseA);
    chaintest::runBlocks(b, p, pieces.data(), piecesR.data(), length, { 1, 7, 33, 255, 31, 64, 3, 500 }, phaseB);
    EXPECT_TRUE(bitEqual(whole, pieces));
    EXPECT_TRUE(bitEqual(wholeR, piecesR));
}

// A section name and a function that sets that section's switch in a Params.
struct FreshCase
{
    const char* name;
    void (*switchSection)(Params&, bool);
};

class FreshAfterIdle : public ::testing::TestWithParam<FreshCase>
{
};

// A section switched off, faded out and switched on again sounds exactly
// like one that was never on: no state survives its idle time.
TEST_P(FreshAfterIdle, SoundsLikeAFreshSection)
{
    const auto c = GetParam();
    Params off = busyParams();
    // In off all three sections are switched off. on differs from it only in the one section under
    // test.
    off.filtIn = off.gateIn = off.eqIn = false;
    Params on = off;
    c.switchSection(on, true);

    Chain used = preparedChain(48000.0, on);
    auto first = noise(4000, 11);
    int phase = 0;
    chaintest::runBlocks(used, on, first.data(), nullptr, 4000, { 256 }, phase);
    auto fadeOut = noise(1000, 12);
    // The 1000 samples of off are more than the 480-sample fade, so the section is idle before it
    // is switched on again.
    chaintest::runBlocks(used, off, fadeOut.data(), nullptr, 1000, { 256 }, phase);

    Chain fresh = preparedChain(48000.0, off);
    // Starting the fresh chain at the same phase keeps both chains' ticks on the same samples.
    // Otherwise control-rate updates would differ and bit equality would fail.
    int freshPhase = phase;

    auto again = noise(4000, 13);
    auto reference = again;
    chaintest::runBlocks(used, on, again.data(), nullptr, 4000, { 256 }, phase);
    chaintest::runBlocks(fresh, on, reference.data(), nullptr, 4000, { 256 }, freshPhase);
    EXPECT_TRUE(bitEqual(again, reference)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Sections, FreshAfterIdle,
                         ::testing::Values(FreshCase { "filters", [](Params& p, bool v) { p.filtIn = v; } },
                                           FreshCase { "gate", [](Params& p, bool v) { p.gateIn = v; } },
                                           FreshCase { "eq", [](Params& p, bool v) { p.eqIn = v; } }),
                         [](const auto& info) { return std::string(info.param.name); });
} // namespace

namespace
{
// Corners at the top of every range, cut and boosted hard, at rates where
// some lie above Nyquist: the chain stays finite and bounded (an unstable
// cut would blow up within a few thousand samples).
TEST(ChainSections, ExtremeCornersStayBoundedAtEveryRate)
{
    for (const double sr : { 8000.0, 22050.0, 44100.0, 384000.0 })
    {
        for (const double gain : { -15.0, 15.0 })
        {
            Params p = busyParams();
            p.hpf = 3150.0;
            p.lpf = 20000.0;
            p.gateIn = false;
            p.eqLfBell = false;
            p.eqHfBell = true;
            // The top of each band's frequency range. At 8 kHz the top two lie above Nyquist, and
            // at 22.05 kHz the 13 kHz one does.
            const double tops[4] = { 600.0, 3000.0, 6000.0, 13000.0 };
            for (int band = 0; band < 4; ++band)
            {
                p.eqFreq[band] = tops[band];
                p.eqGain[band] = gain;
            }
            Chain chain = preparedChain(sr, p);
            auto left = noise(20000, 41), right = noise(20000, 42);
            int phase = 0;
            chaintest::runBlocks(chain, p, left.data(), right.data(), 20000, { 256 }, phase);
            // The peak is taken over both channels. Four 15 dB boosts give 60 dB, so the bound is
            // 0.5 × 1000 = 500.
            double peak = 0.0;
            for (size_t i = 0; i < left.size(); ++i)
                peak = std::max({ peak, std::abs(left[i]), std::abs(right[i]) });
            EXPECT_TRUE(std::isfinite(peak)) << sr << " " << gain;
            // At most four 15 dB boosts stacked on a 0.5 peak.
            EXPECT_LT(peak, 0.5 * std::pow(10.0, 60.0 / 20.0)) << sr << " " << gain;
        }
    }
}
} // namespace
