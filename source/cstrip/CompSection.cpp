#include "CompSection.h"

#include "Lanes.h"
#include "VectorMath.h"

#include <cmath>

namespace cstrip
{

namespace
{
constexpr double dbToLog = 0.11512925464970229; // ln(10) / 20
constexpr double matchLimitDb = 18.0;
constexpr double matchTimeSeconds = 2.0;
// Mean K-weighted input power per sample below which a tick counts as silent.
constexpr double powerGate = 1e-7;
constexpr int outRampSamples = 32;

double dbToGain(double db) noexcept
{
    return std::exp(db * dbToLog);
}

double clampTo(double v, double lo, double hi) noexcept
{
    return v > lo ? (v < hi ? v : hi) : lo; // NaN reads as lo
}

// A time constant in seconds, held to its range, as a one-pole coefficient.
double timeCoef(double ms, double minSeconds, double maxSeconds, double sampleRate) noexcept
{
    const double seconds = clampTo(ms * 0.001, minSeconds, maxSeconds);
    return std::exp(-1.0 / (seconds * sampleRate));
}

// A cascade of two one-poles at smoothers[i], smoothers[i + 1].
void smoothPair(double* s, double x, double coef) noexcept
{
    s[0] += coef * (x - s[0]);
    s[1] += coef * (s[0] - s[1]);
}

enum Smoother
{
    in1 = 0,
    in2,
    out1,
    out2,
    table1,
    table2,
    unit1,
    unit2
};
} // namespace

void CompSection::prepare(double newSampleRate)
{
    sampleRate = newSampleRate;
    fadeStep = fadeIncrement(sampleRate, 0.01);
    slowCoef = 1.0 - std::exp(-tickLength / (matchTimeSeconds * sampleRate));
    fastCoef = 1.0 - std::exp(-tickLength / (0.05 * sampleRate));
    kShelf = kweighting::shelf(sampleRate);
    kHighPass = kweighting::highPass(sampleRate);
    clear();
}

void CompSection::setTargets(const Params& p, bool snap)
{
    const bool wasIdle = isIdle();
    const bool snapNow = snap || wasIdle;
    on = p.compIn;

    thresholdDb = clampTo(p.compThr, -60.0, 0.0);
    if (! (p.compRatio >= 1.0))
    {
        ratio = 1.0;
        slope = 0.0;
    }
    else if (p.compRatio > 20.0)
    {
        ratio = 20.0;
        slope = -0.95;
    }
    else
    {
        ratio = p.compRatio;
        slope = 1.0 / ratio - 1.0;
    }
    if (curveKey.changed({ thresholdDb, ratio }))
    {
        kneeStartPeak = dbToGain(thresholdDb - 0.5 * kneeWidthDb);
        tableTargetDb = autoMakeupDb(thresholdDb, ratio);
    }
    if (timesKey.changed({ p.compAtt, p.compRel, sampleRate }))
    {
        attackCoef = timeCoef(p.compAtt, 0.0001, 0.1, sampleRate);
        releaseCoef = timeCoef(p.compRel, 0.01, 2.0, sampleRate);
    }
    makeupDb = clampTo(p.compMakeup, -12.0, 24.0);

    if (p.compAuto != autoMakeup)
    {
        autoMakeup = p.compAuto;
        if (autoMakeup)
            resetMatch(matchDb);
    }

    if (snapNow)
    {
        tableMakeupDb = autoMakeup ? tableTargetDb : 0.0;
        manualMakeupDb = makeupDb;
        outGain.target = dbToGain(manualMakeupDb + tableMakeupDb + (autoMakeup ? matchDb : 0.0));
        outGain.finish();
    }

    if (wasIdle)
    {
        gainReductionDb = 0.0;
        resetMatch(matchDb);
    }
}

void CompSection::snapToTargets()
{
    snapFade();
    outGain.finish();
}

void CompSection::clear()
{
    gainReductionDb = 0.0;
    resetMatch(matchDb);
}

void CompSection::resetMatch(double db) noexcept
{
    // An offset that met a NaN or infinity restarts from the last clean
    // starting point rather than staying unusable.
    if (! std::isfinite(db))
        db = matchStart;
    for (double& s : kState)
        s = 0.0;
    for (double& s : smoothers)
        s = 0.0;
    sumIn = 0.0;
    sumOut = 0.0;
    tickSamples = 0;
    elapsed = 0.0;
    matchDb = db;
    matchStart = db;
}

void CompSection::controlTick() noexcept
{
    double db = 0.0;

    if (autoMakeup)
    {
        const int n = tickSamples;
        if (n > 0 && sumIn / n > powerGate)
        {
            elapsed += n / sampleRate;
            smoothPair(smoothers + in1, sumIn / n, slowCoef);
            smoothPair(smoothers + out1, sumOut / n, slowCoef);
            smoothPair(smoothers + table1, tableMakeupDb, slowCoef);
            smoothPair(smoothers + unit1, 1.0, slowCoef);
        }
        // Silent ticks neither count time nor move the smoothers.
        sumIn = sumOut = 0.0;
        tickSamples = 0;

        const double inPower = smoothers[in2];
        const double outPower = smoothers[out2];
        if (elapsed > 0.0 && inPower > 0.0 && outPower > 0.0)
        {
            // Loudness lost to the gain reduction, less the table's share
            // averaged over the same window; unit2 undoes the smoothers'
            // start from zero.
            const double measured = 10.0 * std::log10(inPower / outPower) - smoothers[table2] / smoothers[unit2];
            // The measurement takes over from the starting value as signal
            // accumulates: 63% after 2 s, 95% after 6 s.
            const double w = 1.0 - std::exp(-elapsed / matchTimeSeconds);
            const double target = clampTo(matchStart * (1.0 - w) + w * measured, -matchLimitDb, matchLimitDb);
            matchDb += fastCoef * (target - matchDb);
        }

        tableMakeupDb += fastCoef * (tableTargetDb - tableMakeupDb);
        manualMakeupDb += fastCoef * (makeupDb - manualMakeupDb);
        db = matchDb + tableMakeupDb + manualMakeupDb;
    }
    else
    {
        sumIn = sumOut = 0.0;
        tickSamples = 0;
        tableMakeupDb += fastCoef * (0.0 - tableMakeupDb);
        manualMakeupDb += fastCoef * (makeupDb - manualMakeupDb);
        db = tableMakeupDb + manualMakeupDb;
    }

    outGain.retarget(dbToGain(db), outRampSamples);
}

namespace
{
// The four K-weighted signals (input left and right, output left and right,
// in kState's order) in the lanes of one register: the same operations in the same order as on
// each signal alone.
typedef double Quad __attribute__((vector_size(32)));

struct Ballistics
{
    Ballistics(double attackCoef, double releaseCoef) noexcept
        : attack(attackCoef), release(releaseCoef), attackRest(1.0 - attackCoef), releaseRest(1.0 - releaseCoef)
    {
    }

    double attack; // one-pole coefficients
    double release;
    double attackRest; // 1 - coefficient
    double releaseRest;
};

// Attack and release in dB for sample i, on gains in place (the static
// curve's targets in, the smoothed gain change out). Both steps are taken and
// one kept: on a noisy signal the choice is random, where a branch would
// mispredict, and the choice then waits on neither multiplication.
inline __attribute__((always_inline)) void ballisticsStep(double& reduction, const Ballistics& b, double* gains, int i) noexcept
{
    const double target = gains[i];
    const double attack = b.attackRest * target + b.attack * reduction;
    const double release = b.releaseRest * target + b.release * reduction;
    reduction = selectGreater(reduction, target, attack, release);
    gains[i] = reduction;
}

// One run's K-weighted energies of the input and of its gain-reduced output,
// and its makeup ramp; beside them, in the same loop, the attack and release
// of the next run. All three are chains of dependent steps, one sample after
// another, that depend not on each other: in one loop they overlap. Every
// step is the same as in a pass of its own.
struct LookAheadRun
{
    const Biquad& shelf;
    const Biquad& highPass;
    double* state; // per signal: shelf s1, s2, then high-pass s1, s2
    const double* left;
    const double* right;
    const double* gains; // linear
    int n;
    double energyIn;
    double energyOut;
    Glide ramp;
    double* makeup;
    const Ballistics& ballistics;
    double reduction;
    double* next; // the next run's targets, in place
    int nextLength;
};

// kweighting::run on a Quad, in place (a Quad passed by value would take a
// different calling convention with and without AVX).
inline __attribute__((always_inline)) void biquadStep(const Biquad& b, Quad& x, Quad& s1, Quad& s2) noexcept
{
    const Quad y = b.b0 * x + s1;
    s1 = b.b1 * x - b.a1 * y + s2;
    s2 = b.b2 * x - b.a2 * y;
    x = y;
}

template <bool stereo>
inline __attribute__((always_inline)) void weighLookingAhead(LookAheadRun& r) noexcept
{
    Quad s[4];
    for (int j = 0; j < 4; ++j)
        s[j] = Quad { r.state[j], r.state[4 + j], r.state[8 + j], r.state[12 + j] };
    Pair energy = { r.energyIn, r.energyOut };
    Glide ramp = r.ramp;
    double reduction = r.reduction;
    const Ballistics b = r.ballistics;
    const double* left = r.left;
    const double* right = r.right;
    const double* gains = r.gains;
    double* makeup = r.makeup;
    double* next = r.next;

    // Coefficients in locals: no store in the loop can change them, so they
    // stay in registers.
    const Biquad shelf = r.shelf;
    const Biquad highPass = r.highPass;

    const auto weigh = [&](int i) {
        const double xl = left[i];
        const double xr = stereo ? right[i] : 0.0;
        Quad w = { xl, xr, xl * gains[i], xr * gains[i] };
        biquadStep(shelf, w, s[0], s[1]);
        biquadStep(highPass, w, s[2], s[3]);
        // Input and output energies side by side in one register.
        const Quad squares = w * w;
        energy += Pair { squares[0], squares[2] };
        if constexpr (stereo)
            energy += Pair { squares[1], squares[3] };
        ramp.advance();
        makeup[i] = ramp.current;
    };

    const int both = r.n < r.nextLength ? r.n : r.nextLength;
    int i = 0;
    for (; i < both; ++i)
    {
        weigh(i);
        ballisticsStep(reduction, b, next, i);
    }
    for (int k = i; k < r.n; ++k)
        weigh(k);
    for (int k = i; k < r.nextLength; ++k)
        ballisticsStep(reduction, b, next, k);

    r.energyIn = energy[0];
    r.energyOut = energy[1];
    r.ramp = ramp;
    r.reduction = reduction;
    for (int j = 0; j < 4; ++j)
        for (int lane = 0; lane < 4; ++lane)
            if (stereo || lane % 2 == 0)
                r.state[4 * lane + j] = s[j][lane];
}

// Built for AVX2 as well, where the four lanes fill one register.
template <bool stereo>
void weighLookingAheadBaseline(LookAheadRun& r) noexcept
{
    weighLookingAhead<stereo>(r);
}

template <bool stereo>
__attribute__((target("avx2"))) void weighLookingAheadAvx2(LookAheadRun& r) noexcept
{
    weighLookingAhead<stereo>(r);
}

// Gain changes in dB to linear gains, in place; work is room for n values.
void linearGains(double* gains, double* work, int n) noexcept
{
    // Near 0 dB the first-order term is exact to double precision; a long
    // release spends most of its time there.
    for (int i = 0; i < n; ++i)
        work[i] = gains[i] * dbToLog;
    vecmath::kernels().exp(work, work, n); // as dbToGain
    for (int i = 0; i < n; ++i)
        gains[i] = gains[i] > -1e-9 ? 1.0 + gains[i] * dbToLog : work[i];
}
} // namespace

template <bool stereo>
void CompSection::detect(const double* left, const double* right, int n, double* targets, double* work) const noexcept
{
    // Below the knee the curve is flat, so the level in dB is only needed
    // from there on.
    double peaks[tickLength];
    for (int i = 0; i < n; ++i)
    {
        const double al = std::abs(left[i]);
        const double peak = stereo && std::abs(right[i]) > al ? std::abs(right[i]) : al;
        peaks[i] = peak;
        work[i] = peak > 1e-6 ? peak : 1e-6;
    }
    vecmath::kernels().log10(work, work, n);
    // Members in locals, so the pass runs as vector code.
    const double knee = kneeStartPeak;
    const double threshold = thresholdDb;
    for (int i = 0; i < n; ++i)
    {
        const double curve = staticCurveDb(20.0 * work[i] - threshold);
        targets[i] = peaks[i] >= knee ? curve : 0.0;
    }
}

template <bool stereo>
void CompSection::applyGains(double* left, double* right, const double* gains, const double* makeup, int n) noexcept
{
    if (isSteady())
    {
        // No fade under way: the wet signal alone, as mixFade would give it.
        for (int i = 0; i < n; ++i)
        {
            const double g = gains[i] * makeup[i];
            left[i] *= g;
            if constexpr (stereo)
                right[i] *= g;
        }
        return;
    }
    for (int i = 0; i < n; ++i)
    {
        advanceFade();
        const double g = gains[i] * makeup[i];
        const double xl = left[i];
        left[i] = mixFade(xl, xl * g, fade);
        if constexpr (stereo)
        {
            const double xr = right[i];
            right[i] = mixFade(xr, xr * g, fade);
        }
    }
}

template <bool stereo>
void CompSection::processRun(double* left, double* right, int n) noexcept
{
    // In passes, so that the logarithms and exponentials of a run, which do
    // not depend on each other, run as vector passes.
    double gains[tickLength];
    double work[tickLength];
    double makeup[tickLength];
    detect<stereo>(left, right, n, gains, work);

    // The makeup ramp steps in a local copy beside the detector's chain.
    const Ballistics b(attackCoef, releaseCoef);
    double reduction = gainReductionDb;
    Glide ramp = outGain;
    for (int i = 0; i < n; ++i)
    {
        ballisticsStep(reduction, b, gains, i);
        ramp.advance();
        makeup[i] = ramp.current;
    }
    gainReductionDb = reduction;
    outGain = ramp;

    linearGains(gains, work, n);
    applyGains<stereo>(left, right, gains, makeup, n);
}

template <bool stereo>
void CompSection::processRunsMeasured(double* left, double* right, int numSamples, int phase) noexcept
{
    // The gain changes of a run depend only on its input and the settings,
    // not on the control ticks: each run's attack and release are worked out
    // while the run before is measured (see LookAheadRun).
    const Ballistics b(attackCoef, releaseCoef);
    double gains[2][tickLength];
    double work[tickLength];
    double makeup[tickLength];
    int index = 0;
    forEachTickRun(numSamples, phase, [&](int start, int length, bool tick) {
        double* l = left + start;
        double* r = stereo ? right + start : nullptr;
        double* current = gains[index % 2];
        double* next = gains[(index + 1) % 2];
        if (index == 0)
        {
            detect<stereo>(l, r, length, current, work);
            double reduction = gainReductionDb;
            for (int i = 0; i < length; ++i)
                ballisticsStep(reduction, b, current, i);
            gainReductionDb = reduction;
            linearGains(current, work, length);
        }
        if (tick)
            controlTick();

        const int nextStart = start + length;
        const int nextLength = numSamples - nextStart < tickLength ? numSamples - nextStart : tickLength;
        if (nextLength > 0)
            detect<stereo>(left + nextStart, stereo ? right + nextStart : nullptr, nextLength, next, work);

        LookAheadRun run { kShelf, kHighPass, kState, l, r, current, length, sumIn, sumOut, outGain, makeup,
                           b, gainReductionDb, next, nextLength };
        if (vecmath::activePath() == vecmath::Path::baseline)
            weighLookingAheadBaseline<stereo>(run);
        else
            weighLookingAheadAvx2<stereo>(run);
        sumIn = run.energyIn;
        sumOut = run.energyOut;
        tickSamples += length;
        outGain = run.ramp;
        gainReductionDb = run.reduction;

        if (nextLength > 0)
            linearGains(next, work, nextLength);
        applyGains<stereo>(l, r, current, makeup, length);
        ++index;
    });
}

template <bool stereo>
void CompSection::processBlock(double* left, double* right, int numSamples, int phase) noexcept
{
    if (autoMakeup)
    {
        processRunsMeasured<stereo>(left, right, numSamples, phase);
        return;
    }
    forEachTickRun(numSamples, phase, [&](int start, int length, bool tick) {
        if (tick)
            controlTick();
        processRun<stereo>(left + start, stereo ? right + start : nullptr, length);
    });
}

void CompSection::process(double* left, double* right, int numSamples, int phase)
{
    withLayout(right, [&](auto stereo) { processBlock<decltype(stereo)::value>(left, right, numSamples, phase); });

    if (isIdle())
        clear();
}

} // namespace cstrip
