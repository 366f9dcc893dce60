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

enum WeightedSignal
{
    inputLeft = 0,
    inputRight,
    outputLeft,
    outputRight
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

template <bool stereo>
void CompSection::measureLoudness(const double* left, const double* right, const double* gains, int n) noexcept
{
    // Input left and right in one pair of lanes, output left and right in
    // another; each runs the shelf, then the high-pass.
    const auto lanes = [this](int signalLeft, int j) { return Pair { kState[4 * signalLeft + j], kState[4 * (signalLeft + 1) + j] }; };
    Pair in[4] = { lanes(inputLeft, 0), lanes(inputLeft, 1), lanes(inputLeft, 2), lanes(inputLeft, 3) };
    Pair out[4] = { lanes(outputLeft, 0), lanes(outputLeft, 1), lanes(outputLeft, 2), lanes(outputLeft, 3) };
    double energyIn = sumIn;
    double energyOut = sumOut;

    for (int i = 0; i < n; ++i)
    {
        const Pair x = { left[i], stereo ? right[i] : 0.0 };
        const Pair w = kweighting::run(kHighPass, kweighting::run(kShelf, x, in[0], in[1]), in[2], in[3]);
        const Pair o = kweighting::run(kHighPass, kweighting::run(kShelf, x * gains[i], out[0], out[1]), out[2], out[3]);
        energyIn += w[0] * w[0];
        energyOut += o[0] * o[0];
        if constexpr (stereo)
        {
            energyIn += w[1] * w[1];
            energyOut += o[1] * o[1];
        }
    }

    sumIn = energyIn;
    sumOut = energyOut;
    tickSamples += n;
    for (int j = 0; j < 4; ++j)
    {
        kState[4 * inputLeft + j] = in[j][0];
        kState[4 * outputLeft + j] = out[j][0];
        if constexpr (stereo)
        {
            kState[4 * inputRight + j] = in[j][1];
            kState[4 * outputRight + j] = out[j][1];
        }
    }
}

template <bool stereo>
void CompSection::processRun(double* left, double* right, int n) noexcept
{
    // In passes, so that the logarithms and exponentials of a run, which do
    // not depend on each other, run as vector passes.
    const auto& vm = vecmath::kernels();
    double gains[tickLength];
    double peaks[tickLength];
    double work[tickLength];

    // Detector: below the knee the curve is flat, so the level in dB is only
    // needed from there on.
    for (int i = 0; i < n; ++i)
    {
        const double al = std::abs(left[i]);
        const double peak = stereo && std::abs(right[i]) > al ? std::abs(right[i]) : al;
        peaks[i] = peak;
        work[i] = peak > 1e-6 ? peak : 1e-6;
    }
    vm.log10(work, work, n);
    for (int i = 0; i < n; ++i)
        gains[i] = peaks[i] >= kneeStartPeak ? staticCurveDb(20.0 * work[i] - thresholdDb) : 0.0;

    // Attack and release in dB. Both steps are taken and one kept: on a
    // noisy signal the choice is random, where a branch would mispredict,
    // and the choice then waits on neither multiplication.
    double reduction = gainReductionDb;
    const double attackRest = 1.0 - attackCoef;
    const double releaseRest = 1.0 - releaseCoef;
    for (int i = 0; i < n; ++i)
    {
        const double target = gains[i];
        const double attack = attackRest * target + attackCoef * reduction;
        const double release = releaseRest * target + releaseCoef * reduction;
        reduction = selectGreater(reduction, target, attack, release);
        gains[i] = reduction;
    }
    gainReductionDb = reduction;

    // Near 0 dB the first-order term is exact to double precision; a long
    // release spends most of its time there.
    for (int i = 0; i < n; ++i)
        work[i] = gains[i] * dbToLog;
    vm.exp(work, work, n); // as dbToGain
    for (int i = 0; i < n; ++i)
        gains[i] = gains[i] > -1e-9 ? 1.0 + gains[i] * dbToLog : work[i];

    if (autoMakeup)
        measureLoudness<stereo>(left, right, gains, n);

    for (int i = 0; i < n; ++i)
    {
        advanceFade();
        outGain.advance();
        const double g = gains[i] * outGain.current;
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
void CompSection::processBlock(double* left, double* right, int numSamples, int phase) noexcept
{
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
