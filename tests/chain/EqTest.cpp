/*
 * Tests the equaliser section inside a Chain. Bands at 0 dB must be identities, a bell must
 * measure its gain at its centre, a shelf/bell change must crossfade between each band's two
 * filter slots, a shape change while idle must apply at once, and prepare must restore the
 * shelves. Reference outputs come from a single Svf designed by designMatched and run from rest
 * with runSvf, so the section must match them bit for bit.
 */
#include <gtest/gtest.h>

#include "ChainTestSupport.h"
#include "cstrip/EqSection.h"

#include <cmath>
#include <cstring>

using namespace cstrip;
using chaintest::noise;
using chaintest::preparedChain;

namespace
{
// Only band 0 does anything: a 9 dB boost at 120 Hz, kept as a shelf because neither bell flag is
// set.
Params eqOnly()
{
    Params p;
    p.eqIn = true;
    p.eqGain[0] = 9.0;
    p.eqFreq[0] = 120.0;
    return p;
}

// A band at 0 dB is an exact pass-through next to a boosted band: the EQ's
// output is the boosted band's own design and nothing else.
TEST(Equaliser, BandsAtZeroDbPassThroughUntouched)
{
    const Params p = eqOnly();
    Chain chain = preparedChain(48000.0, p);
    for (int band = 1; band < 4; ++band)
        EXPECT_TRUE(chain.eq.bands[band].svf[chain.eq.bands[band].slot].identity);

    auto out = noise(4096, 21);
    auto expected = out;
    int phase = 0;
    chaintest::runBlocks(chain, p, out.data(), nullptr, 4096, { 256 }, phase);

    const Svf shelf = Svf::fromBiquad(designMatched(lowShelf, 120.0, 0.7071067811865476, 9.0, 48000.0));
    chaintest::runSvf(shelf, expected);
    EXPECT_EQ(std::memcmp(out.data(), expected.data(), out.size() * sizeof(double)), 0);
    // The checked state of the three flat bands stays exactly zero after 4096 samples, so they
    // never filter the signal.
    for (int band = 1; band < 4; ++band)
        for (const double s : chain.eq.bands[band].state[1])
            EXPECT_EQ(s, 0.0);
}

TEST(Equaliser, MeasuredBellGainAtItsCentre)
{
    Params p;
    p.eqIn = true;
    p.eqFreq[1] = 1000.0;
    p.eqGain[1] = 6.0;
    Chain chain = preparedChain(48000.0, p);
    EXPECT_NEAR(chaintest::measuredDb(chain.eq.bands[1].svf[1], 1000.0, 48000.0), 6.0, 1e-6);

    // The same through the running section: a 1 kHz sine comes out 6 dB up.
    const int length = 48000;
    std::vector<double> sine(length);
    for (int i = 0; i < length; ++i)
        sine[i] = 0.25 * std::sin(2.0 * chaintest::pi * 1000.0 * i / 48000.0);
    auto out = sine;
    int phase = 0;
    chaintest::runBlocks(chain, p, out.data(), nullptr, length, { 256 }, phase);
    double in2 = 0.0, out2 = 0.0;
    // Only the second half is used, so the bell's start-up transient does not affect the power
    // ratio.
    for (int i = length / 2; i < length; ++i)
        in2 += sine[i] * sine[i], out2 += out[i] * out[i];
    EXPECT_NEAR(10.0 * std::log10(out2 / in2), 6.0, 1e-3);
}

// A shelf/bell change crossfades over 20 ms from the running shelf to a bell
// started from rest; a second change during the crossfade waits for its end.
TEST(Equaliser, ShelfToBellCrossfade)
{
    Params p = eqOnly();
    Chain chain = preparedChain(48000.0, p);
    auto warm = noise(2000, 31);
    int phase = 0;
    chaintest::runBlocks(chain, p, warm.data(), nullptr, 2000, { 256 }, phase);

    Chain shelfOnly = chain;
    p.eqLfBell = true;
    chain.setTargets(p, false);
    const EqBand& low = chain.eq.bands[0];
    // The new bell goes into the other slot (1), the shelf stays in slot 0 as previousSlot, and
    // the mix starts at 0.
    EXPECT_EQ(low.slot, 1);
    EXPECT_EQ(low.previousSlot, 0);
    EXPECT_EQ(low.slotMix, 0.0);

    const int length = 960;
    const auto in = noise(length, 32);
    auto out = in, shelfOut = in, bellOut = in;
    // A 20 ms crossfade at 48 kHz is 960 samples, so the mix is still below 1 after 959 samples
    // and reaches it on the last.
    chain.process(out.data(), nullptr, length - 1, phase);
    EXPECT_LT(low.slotMix, 1.0);
    chain.process(out.data() + length - 1, nullptr, 1, (phase + length - 1) % 32);
    EXPECT_EQ(low.slotMix, 1.0);
    // Once the crossfade ends, the state of the slot it left is cleared.
    for (const double s : low.state[0])
        EXPECT_EQ(s, 0.0);

    shelfOnly.process(shelfOut.data(), nullptr, length, phase);
    const Svf bellSvf = Svf::fromBiquad(designMatched(bell, 120.0, bellQ(9.0), 9.0, 48000.0));
    chaintest::runSvf(bellSvf, bellOut);
    for (int i = 0; i < length; ++i)
    {
        // Each output sample is a linear blend with mix i/960, from a copy that kept only the
        // shelf to a bell started from rest.
        const double mix = i / 960.0;
        ASSERT_NEAR(out[i], shelfOut[i] + (bellOut[i] - shelfOut[i]) * mix, 1e-12) << i;
    }

    // Back to the shelf during a crossfade: the bell plays on until it ends.
    p.eqLfBell = false;
    // Setting slotMix to 0.5 puts the band midway through a crossfade. The shape change then
    // leaves slot at 1 and waits until the remaining 480 samples finish the fade.
    chain.eq.bands[0].slotMix = 0.5;
    chain.setTargets(p, false);
    EXPECT_EQ(chain.eq.bands[0].slot, 1);
    auto rest = noise(480, 33);
    chain.process(rest.data(), nullptr, 480, 0);
    EXPECT_EQ(chain.eq.bands[0].slotMix, 1.0);
    chain.setTargets(p, false);
    EXPECT_EQ(chain.eq.bands[0].slot, 0);
    EXPECT_EQ(chain.eq.bands[0].slotMix, 0.0);
}

TEST(Equaliser, ShapeChangeWhileIdleTakesEffectAtOnce)
{
    Params p = eqOnly();
    p.eqIn = false;
    Chain chain = preparedChain(48000.0, p);
    p.eqHfBell = true;
    p.eqIn = true;
    chain.setTargets(p, false);
    // With the equaliser idle, the shape change swaps slots with the mix already at 1, so no
    // crossfade is run.
    EXPECT_EQ(chain.eq.bands[3].slot, 1);
    EXPECT_EQ(chain.eq.bands[3].slotMix, 1.0);
}

TEST(Equaliser, PrepareRestoresTheShelves)
{
    Params p = eqOnly();
    p.eqLfBell = p.eqHfBell = true;
    Chain chain = preparedChain(48000.0, p);
    EXPECT_EQ(chain.eq.bands[0].slot, 1);
    chain.prepare(44100.0);
    EXPECT_EQ(chain.eq.bands[0].slot, 0);
    EXPECT_EQ(chain.eq.bands[3].slot, 0);
    EXPECT_EQ(chain.eq.bands[0].kinds[0], lowShelf);
    EXPECT_EQ(chain.eq.bands[3].kinds[0], highShelf);
    // Band 1 stays in slot 1 after prepare, where MeasuredBellGainAtItsCentre reads its bell from
    // svf[1]. Only the two shelf bands go back to slot 0.
    EXPECT_EQ(chain.eq.bands[1].slot, 1);
}
} // namespace
