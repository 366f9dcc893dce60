/*
 * Runs a high-pass and a low-pass unit in series, each a second-order Butterworth whose corner
 * glides in log frequency and is converted to state-variable form. setTargets switches the units
 * on or off, retargets their glides and snaps any unit that starts from silence. process advances
 * the glides and redesigns at each 32-sample tick, then runs the units either as one cascade or
 * one by one with per-sample unit fades. RunFade mixes the section fade around both, and idle
 * units have their state zeroed at block end.
 */
#include "FilterSection.h"

#include "FilterDesign.h"
#include "SvfCascade.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <cmath>

namespace cstrip
{

namespace
{
constexpr double pi = 3.141592653589793;
constexpr double sqrt2 = 1.4142135623730951;
constexpr double butterworthQ = 0.7071067811865476;

// Below this the high-pass unit is off; above the low-pass top so is it.
constexpr double highPassOffBelow = 25.0;
constexpr double lowPassOffAbove = 20000.0;

double square(double x) noexcept { return x * x; }

// Second-order Butterworth poles by impulse invariance, with a numerator of
// (1, -2, 1) scaled for exactly 1/sqrt(2) at the corner.
Biquad designHighPass(double w, const Biquad& poles) noexcept
{
    // re and im are the denominator 1 + a1 e^-jw + a2 e^-2jw at the corner; dividing its magnitude
    // by the numerator's |1 - e^-jw|^2 = 4 sin^2(w/2) and scaling by 1/sqrt2 gives the b that puts
    // |H| at exactly 1/sqrt2 there.
    const double re = 1.0 + poles.a1 * std::cos(w) + poles.a2 * std::cos(2.0 * w);
    const double im = poles.a1 * std::sin(w) + poles.a2 * std::sin(2.0 * w);
    const double b = std::sqrt(re * re + im * im) * (1.0 / sqrt2) / (4.0 * square(std::sin(w / 2.0)));
    return { b, -2.0 * b, b, poles.a1, poles.a2 };
}

// The same poles with a one-zero numerator: unity at DC and 1/sqrt(2) at the
// corner, then refined against the analogue response near Nyquist.
Biquad designLowPass(double fc, double w, const Biquad& poles, double sampleRate) noexcept
{
    // With s = sin^2(w/2), a one-zero numerator has |B|^2 = (b0+b1)^2 (1-s) + (b0-b1)^2 s at the
    // corner; v is the squared denominator at DC, wn the denominator at Nyquist, and atCorner the
    // squared denominator magnitude at w.
    const double s = square(std::sin(w / 2.0));
    const double v = square(1.0 + poles.a1 + poles.a2);
    const double wn = 1.0 - poles.a1 + poles.a2;
    const double atCorner = v * (1.0 - s) + wn * wn * s - 16.0 * poles.a2 * s * (1.0 - s);
    // x is the (b0-b1)^2 that gives |B|^2 = atCorner/2, given b0+b1 = sqrt(v) for unity at DC.
    const double x = (atCorner / 2.0 - v * (1.0 - s)) / s;

    Biquad d = poles;
    // When x is not positive, b0 = b1 = sqrt(v)/2, which puts the zero at Nyquist.
    d.b0 = ((x > 0.0 ? std::sqrt(x) : 0.0) + std::sqrt(v)) / 2.0;
    d.b1 = std::sqrt(v) - d.b0;
    d.b2 = 0.0;
    return fitToAnalogue(lowPass, fc, butterworthQ, 0.0, sampleRate, d);
}
} // namespace

void FilterSection::Unit::clearState() noexcept
{
    std::fill(std::begin(state), std::end(state), 0.0);
}

void FilterSection::Unit::process(double* left, double* right, int length) noexcept
{
    if (isIdle())
        return;

    if (isSteady())
    {
        SvfCascade alone;
        alone.add(svf, state);
        alone.run(left, right, length);
        return;
    }

    for (int i = 0; i < length; ++i)
    {
        // The fade moves before each sample; at zero the filter is not stepped, so its state holds
        // while the output stays dry.
        advanceFade();
        if (fade == 0.0)
            continue;
        left[i] = mixFade(left[i], svf.step(left[i], state[0], state[1]), fade);
        if (right != nullptr)
            right[i] = mixFade(right[i], svf.step(right[i], state[2], state[3]), fade);
    }
}

void FilterSection::design(Unit& unit, double rate) noexcept
{
    // Ticks call this for every moving glide, and setTargets calls it for every unit it aims, so
    // it returns early unless corner, rate or unit type changed.
    if (unit.logFreq.current == unit.designedLogFreq && rate == unit.designedRate
        && unit.highPassUnit == unit.designedHighPass)
        return;
    unit.designedLogFreq = unit.logFreq.current;
    unit.designedRate = rate;
    unit.designedHighPass = unit.highPassUnit;

    const double fc = limitDesignFrequency(std::exp(unit.logFreq.current), rate);
    const double w = 2.0 * pi * fc / rate;
    // Impulse invariance maps the analogue Butterworth poles wc(-1 ± j)/sqrt2 to radius
    // exp(-w/sqrt2) at angle w/sqrt2, giving a1 = -2r cos(w/sqrt2) and a2 = r^2.
    const double r = std::exp(-w / sqrt2);
    Biquad poles;
    poles.a1 = -2.0 * r * std::cos(w / sqrt2);
    poles.a2 = r * r;

    const Biquad d = unit.highPassUnit ? designHighPass(w, poles) : designLowPass(fc, w, poles, rate);
    // A design that fails the stability check is replaced by a default-constructed Svf.
    unit.svf = isStable(d, false) ? Svf::fromBiquad(d) : Svf {};
}

void FilterSection::prepare(double newSampleRate)
{
    sampleRate = newSampleRate;
    glideTicks = glideTickCount(sampleRate);
    fadeStep = fadeIncrement(sampleRate, 0.01);
    highPass.highPassUnit = true;
    lowPass.highPassUnit = false;
    for (Unit* u : { &highPass, &lowPass })
    {
        u->fadeStep = fadeStep;
        u->fade = 0.0;
        u->clearState();
    }
}

bool FilterSection::holdsTargets(const Params&) const noexcept
{
    // The record is ignored: a unit is at rest when it is idle, or fully in with its glide
    // finished.
    const auto atRest = [](const Unit& u) { return u.isIdle() || (u.isSteady() && ! u.logFreq.moving()); };
    return isSteady() && atRest(highPass) && atRest(lowPass);
}

void FilterSection::setTargets(const Params& p, bool snap)
{
    // A section that is off and faded out snaps even when snap is false, so it starts at its new
    // corners and does not glide from old ones.
    const bool snapSection = on ? snap : (snap || fade == 0.0);
    // The section stays on only while filtIn is set and at least one unit is active: hpf of 25 Hz
    // or more, or lpf of 20 kHz or less.
    on = p.filtIn && (p.hpf >= highPassOffBelow || p.lpf <= lowPassOffAbove);

    // A unit that was off and silent starts at its new corner at once.
    const auto aim = [&](Unit& unit, double frequency)
    {
        const bool snapUnit = snapSection || (! unit.on && unit.fade == 0.0);
        unit.on = true;
        // retarget ignores a repeated target, so a glide under way continues; the design below is
        // made for the current corner, not the target.
        unit.logFreq.retarget(unit.logOf(frequency), glideTicks);
        if (snapUnit)
        {
            unit.logFreq.finish();
            unit.clearState();
        }
        design(unit, sampleRate);
    };

    // The high-pass is held to 25..3150 Hz and the low-pass to 160 Hz..20 kHz; for example, hpf
    // 5000 aims at 3150.
    if (p.hpf < highPassOffBelow)
        highPass.on = false;
    else
        aim(highPass, std::min(p.hpf, 3150.0));

    if (p.lpf <= lowPassOffAbove)
        aim(lowPass, std::clamp(p.lpf, 160.0, lowPassOffAbove));
    else
        lowPass.on = false;

    // On a snap, unit fades jump straight to 1 or 0, following the same tests that set each unit's
    // on flag.
    if (snapSection)
    {
        highPass.fade = p.hpf >= highPassOffBelow ? 1.0 : 0.0;
        lowPass.fade = p.lpf <= lowPassOffAbove ? 1.0 : 0.0;
    }
}

void FilterSection::process(double* left, double* right, int numSamples, int phase)
{
    RunFade run;
    forEachTickRun(numSamples, phase, [&](int start, int length, bool tick)
    {
        if (tick)
        {
            // Glides advance and redesign only at tick boundaries, so coefficients change at most
            // once per 32 samples.
            for (Unit* u : { &highPass, &lowPass })
            {
                if (u->logFreq.moving())
                {
                    u->logFreq.advance();
                    design(*u, sampleRate);
                }
            }
        }

        double* l = left + start;
        double* r = right != nullptr ? right + start : nullptr;
        run.begin(*this, l, r, length);
        // With both units fully in, one cascade runs both filters; otherwise each unit mixes its
        // own fade, and an idle one returns at once.
        if (highPass.isSteady() && lowPass.isSteady())
        {
            SvfCascade cascade;
            cascade.add(highPass.svf, highPass.state);
            cascade.add(lowPass.svf, lowPass.state);
            cascade.run(l, r, length);
        }
        else
        {
            highPass.process(l, r, length);
            lowPass.process(l, r, length);
        }
        run.end(l, r, length);
    });

    // Faded-out units are zeroed so a later fade-in starts from silence.
    for (Unit* u : { &highPass, &lowPass })
        if (u->isIdle())
            u->clearState();
    if (isIdle())
        clear();
}

void FilterSection::snapToTargets()
{
    snapFade();
    for (Unit* u : { &highPass, &lowPass })
    {
        u->snapFade();
        u->logFreq.finish();
        design(*u, sampleRate);
    }
}

void FilterSection::clear()
{
    for (Unit* u : { &highPass, &lowPass })
    {
        // Only the unit fades and states are reset; the section's own fade is left as it is.
        u->fade = 0.0;
        u->clearState();
    }
}

} // namespace cstrip
