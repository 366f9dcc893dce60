/*
 * Runs the four-band equaliser. setTargets clamps each band's frequency and gain, starts their
 * glides and picks a shelf or bell slot. process advances the glides once per control tick,
 * redesigns only the bands that moved, and filters each run in place, either band by band through
 * EqBand::process or through one shared SvfCascade. Each band keeps two design slots with their
 * own filter state, so a change of shape crossfades sample by sample from previousSlot to slot and
 * then zeroes the old slot. Designs are cached per slot by frequency, gain, sample rate and kind,
 * so a repeated design call with nothing changed costs only the comparison. prepare must run
 * before setTargets, since it fixes which slots the outer bands use.
 */
#include "EqSection.h"

#include "SvfCascade.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace cstrip
{

namespace
{
struct BandLimits
{
    double low, high;
};
// Per-band frequency clamp in Hz, indexed like bands; setTargets applies it before taking the log,
// so a request of 20 Hz on the low band designs at 40 Hz.
constexpr BandLimits bandLimits[EqSection::numBands] = { { 40.0, 600.0 }, { 200.0, 3000.0 }, { 400.0, 6000.0 },
                                                           { 900.0, 13000.0 } };
constexpr double maxGainDb = 15.0;
// 1/sqrt(2), the Q of every shelf whatever its gain.
constexpr double shelfQ = 0.7071067811865476;
constexpr int lowBand = 0;
constexpr int highBand = 3;
} // namespace

double bellQ(double gainDb) noexcept
{
    const double g = std::abs(gainDb);
    // Gains past 15 dB either way hold Q at 2; below that Q rises linearly, so 7.5 dB gives 0.4 +
    // 1.6 * 0.5 = 1.2.
    return g > maxGainDb ? 2.0 : 0.4 + 1.6 * g / maxGainDb;
}

void EqBand::design(int which, double sampleRate) noexcept
{
    const double g = gainDb.current;
    DesignKey& key = designed[which];
    // Skips the redesign when the slot's key matches; the kind is part of the key because an outer
    // band's slot 0 is a shelf and its slot 1 a bell.
    if (key.logFreq == logFreq.current && key.gainDb == g && key.sampleRate == sampleRate && key.kind == kinds[which])
        return;
    key = { logFreq.current, g, sampleRate, kinds[which] };

    // At exactly 0 dB the slot gets a default-constructed Svf instead of a design.
    if (g == 0.0)
    {
        svf[which] = Svf {};
        return;
    }
    const Kind kind = static_cast<Kind>(kinds[which]);
    const double q = kind == bell ? bellQ(g) : shelfQ;
    // The band frequency is held as a log, so exp recovers Hz for the design.
    svf[which] = Svf::fromBiquad(designMatched(kind, std::exp(logFreq.current), q, g, sampleRate));
}

void EqBand::clearSlot(int which) noexcept
{
    std::fill(std::begin(state[which]), std::end(state[which]), 0.0);
}

void EqBand::process(double* left, double* right, int length, double slotMixStep) noexcept
{
    const Svf& current = svf[slot];
    double* now = state[slot];

    // With no crossfade the slot runs alone through a one-filter cascade, and an identity filter
    // leaves the buffers untouched.
    if (! crossfading())
    {
        if (current.identity)
            return;
        SvfCascade alone;
        alone.add(current, now);
        alone.run(left, right, length);
        return;
    }

    const Svf& before = svf[previousSlot];
    double* then = state[previousSlot];
    // Both slots filter the same input with their own states and the outputs blend linearly: at
    // slotMix 0.25 a sample is 75 % old shape and 25 % new.
    for (int i = 0; i < length; ++i)
    {
        const double x = left[i];
        const double y = current.identity ? x : current.step(x, now[0], now[1]);
        const double yOld = before.identity ? x : before.step(x, then[0], then[1]);
        left[i] = yOld + (y - yOld) * slotMix;
        if (right != nullptr)
        {
            const double xr = right[i];
            const double yr = current.identity ? xr : current.step(xr, now[2], now[3]);
            const double yrOld = before.identity ? xr : before.step(xr, then[2], then[3]);
            right[i] = yrOld + (yr - yrOld) * slotMix;
        }

        slotMix += slotMixStep;
        if (slotMix >= 1.0)
        {
            // Once the new shape is fully in, the old slot's state is zeroed; slotMix at 1 makes
            // the recursive call below take the single-slot path.
            slotMix = 1.0;
            clearSlot(previousSlot);
            // The rest of the run has only the new slot to play.
            process(left + i + 1, right != nullptr ? right + i + 1 : nullptr, length - i - 1, slotMixStep);
            return;
        }
    }
}

void EqSection::prepare(double newSampleRate)
{
    sampleRate = newSampleRate;
    glideTicks = glideTickCount(sampleRate);
    fadeStep = fadeIncrement(sampleRate, 0.01);
    slotMixStep = fadeIncrement(sampleRate, 0.02);

    // Only the outer bands switch: their slot 0 becomes the shelf while slot 1 keeps the default
    // bell kind, and they start on the shelf; inner bands stay on slot 1.
    for (const int outer : { lowBand, highBand })
    {
        EqBand& b = bands[outer];
        b.kinds[0] = outer == lowBand ? lowShelf : highShelf;
        b.switchable = true;
        b.slot = 0;
    }
    // Every band starts with no crossfade and zeroed states in both slots.
    for (EqBand& b : bands)
    {
        b.previousSlot = b.slot;
        b.slotMix = 1.0;
        b.clearSlot(0);
        b.clearSlot(1);
    }
}

namespace
{
// The shape the record asks of a band: the outer bands switch between shelf
// (slot 0) and bell (slot 1), the inner ones stay bells.
int wantedSlot(const EqBand& b, int band, const Params& p) noexcept
{
    // A band that cannot switch keeps whatever slot it is on.
    return ! b.switchable ? b.slot : ((band == lowBand ? p.eqLfBell : p.eqHfBell) ? 1 : 0);
}
} // namespace

bool EqSection::holdsTargets(const Params& p) const noexcept
{
    if (! isSteady())
        return false;
    for (int j = 0; j < numBands; ++j)
    {
        const EqBand& b = bands[j];
        if (b.logFreq.moving() || b.gainDb.moving() || b.crossfading() || wantedSlot(b, j, p) != b.slot)
            return false;
    }
    return true;
}

void EqSection::setTargets(const Params& p, bool snap)
{
    // Read before on is updated: a section that was off may jump straight to its new settings when
    // it is also fully faded out, since none of it is heard.
    const bool snapSection = on ? snap : (snap || fade == 0.0);
    // An engaged equaliser with every gain at 0 dB counts as off.
    on = p.eqIn && std::any_of(std::begin(p.eqGain), std::end(p.eqGain), [](double g) { return g != 0.0; });

    for (int j = 0; j < numBands; ++j)
    {
        EqBand& b = bands[j];
        b.logFreq.retarget(b.logOf(std::clamp(p.eqFreq[j], bandLimits[j].low, bandLimits[j].high)), glideTicks);
        b.gainDb.retarget(std::clamp(p.eqGain[j], -maxGainDb, maxGainDb), glideTicks);

        const int wanted = wantedSlot(b, j, p);
        if (wanted != b.slot && snapSection)
        {
            b.slot = b.previousSlot = wanted;
            b.slotMix = 1.0;
        }
        // Otherwise the band crossfades to the new shape; a request during a
        // running crossfade waits for a later call.
        else if (wanted != b.slot && ! b.crossfading())
        {
            b.previousSlot = b.slot;
            b.slot = wanted;
            b.slotMix = 0.0;
            // The incoming slot starts from zero state, so its filter does not resume from values
            // left by an earlier use.
            b.clearSlot(wanted);
        }
        if (snapSection)
        {
            b.logFreq.finish();
            b.gainDb.finish();
        }

        // Designs are cached, so these calls only do work when the glide's current values, the
        // slot or the sample rate changed the slot's key.
        b.design(b.slot, sampleRate);
        if (b.crossfading())
            b.design(b.previousSlot, sampleRate);
    }
}

void EqSection::process(double* left, double* right, int numSamples, int phase)
{
    RunFade run;
    forEachTickRun(numSamples, phase, [&](int start, int length, bool tick)
    {
        if (tick)
        {
            for (EqBand& b : bands)
            {
                // moving is read before advance so that the tick which lands a glide on its target
                // still redesigns.
                const bool freqMoves = b.logFreq.moving();
                const bool gainMoves = b.gainDb.moving();
                b.logFreq.advance();
                b.gainDb.advance();
                if (freqMoves || gainMoves)
                {
                    b.design(b.slot, sampleRate);
                    if (b.crossfading())
                        b.design(b.previousSlot, sampleRate);
                }
            }
        }

        double* l = left + start;
        double* r = right != nullptr ? right + start : nullptr;
        run.begin(*this, l, r, length);
        // Bands step individually only while some band crossfades; otherwise every non-identity
        // band joins one cascade that filters the run in a single pass.
        if (std::any_of(std::begin(bands), std::end(bands), [](const EqBand& b) { return b.crossfading(); }))
        {
            for (EqBand& b : bands)
                b.process(l, r, length, slotMixStep);
        }
        else
        {
            SvfCascade cascade;
            for (EqBand& b : bands)
                if (! b.svf[b.slot].identity)
                    cascade.add(b.svf[b.slot], b.state[b.slot]);
            cascade.run(l, r, length);
        }
        run.end(l, r, length);
    });

    for (EqBand& b : bands)
    {
        // A band at 0 dB with nothing moving holds no signal.
        if (b.gainDb.current == 0.0 && ! b.gainDb.moving() && ! b.crossfading())
        {
            b.clearSlot(0);
            b.clearSlot(1);
        }
    }
    // When isIdle reports the section idle, clear zeroes every band's state and ends any
    // crossfade.
    if (isIdle())
        clear();
}

void EqSection::snapToTargets()
{
    // Finishes the section fade, every glide and every crossfade at once, then designs each band's
    // current slot.
    snapFade();
    for (EqBand& b : bands)
    {
        b.logFreq.finish();
        b.gainDb.finish();
        b.previousSlot = b.slot;
        b.slotMix = 1.0;
        b.design(b.slot, sampleRate);
    }
}

void EqSection::clear()
{
    // Ends any crossfade and zeroes both slots' states; designs and glides stay as they are.
    for (EqBand& b : bands)
    {
        b.previousSlot = b.slot;
        b.slotMix = 1.0;
        b.clearSlot(0);
        b.clearSlot(1);
    }
}

} // namespace cstrip
