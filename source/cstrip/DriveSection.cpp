#include "DriveSection.h"

#include "Lanes.h"
#include "VectorMath.h"

#include <cmath>

// The run buffers below are written up to the run's length before anything
// reads them; GCC cannot follow that through pointer arguments and warns.
// Zeroing them instead costs about as much as a stage's own arithmetic.
#if defined(__GNUC__) && ! defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace cstrip
{

namespace
{
constexpr double pi = 3.141592653589793;

// Stage input levels at full amount and the small-signal lift they add there.
constexpr double stageBaseDb[DriveSection::numStages] = { -7.0, 18.5, 15.0 };
constexpr double stageTopDb[DriveSection::numStages] = { 6.0, 6.0, 8.0 };
// Slope of each curve at zero: stage 1's bias makes it 1 - tanh^2(0.2).
constexpr double stageSlope[DriveSection::numStages] = { 0.9610429829661166, 1.0, 1.0 };
// At amount 0 the stages are driven this much softer than at full amount.
constexpr double amountRangeDb = 24.0;

constexpr double ceilingPos = 0.6;
constexpr double ceilingNeg = 0.45;
constexpr int clipperStage = 2;

// Steps below these use the midpoint (or centroid) form, where the
// antiderivative difference would lose its precision.
constexpr double firstOrderTolerance = 1e-5;
constexpr double secondOrderTolerance = 5e-4;
// Below this step stage 1 takes its antiderivatives from the C library rather
// than from the vector pass (see tanhCurveChunk).
constexpr double preciseStep = 2.5e-4;

// Output gain, then a 4 Hz DC blocker (the asymmetric curves make DC): on one
// channel, or on both as the lanes of a Pair.
template <typename T>
T gainAndBlockDc(T y, double gain, double coef, T& in, T& out) noexcept
{
    y *= gain;
    const T result = coef * out + (y - in);
    in = y;
    out = result;
    return result;
}

double dbToGain(double db) noexcept
{
    return std::pow(10.0, db / 20.0);
}

// Plain comparisons: these inline, unlike fmin and fmax.
double larger(double a, double b) noexcept
{
    return a > b ? a : b;
}

double smaller(double a, double b) noexcept
{
    return a < b ? a : b;
}

double clampUnit(double v) noexcept
{
    return v > 0.0 ? (v < 1.0 ? v : 1.0) : 0.0; // NaN reads as 0
}
} // namespace

void DriveSection::prepare(double newSampleRate)
{
    sampleRate = newSampleRate;
    glideTicks = glideTickCount(sampleRate);
    fadeStep = fadeIncrement(sampleRate, 0.01);
    stageMixStep = fadeIncrement(sampleRate, 0.02);

    emphasisCoef = std::tan(pi * 200.0 / sampleRate);
    emphasisBoost = 3.9810717055349722; // +12 dB
    deemphasisCoef = emphasisCoef * emphasisBoost;
    dcCoef = std::exp(-2.0 * pi * 4.0 / sampleRate);
    envAttack = std::exp(-1.0 / (0.02 * sampleRate));
    envRelease = std::exp(-1.0 / (0.3 * sampleRate));

    clear();
}

namespace
{
int requestedStage(const Params& p) noexcept
{
    return p.driveStage < 0 ? 0 : (p.driveStage >= DriveSection::numStages ? DriveSection::numStages - 1 : p.driveStage);
}
} // namespace

bool DriveSection::holdsTargets(const Params& p) const noexcept
{
    return atRest() && stage == requestedStage(p);
}

void DriveSection::setTargets(const Params& p, bool snap)
{
    // A section that is off and silent takes its new settings at once.
    const bool snapNow = on ? snap : (snap || fade == 0.0);
    on = p.driveIn && p.drive > 0.0;

    amount.retarget(clampUnit(p.drive / 100.0), glideTicks);

    const int requested = requestedStage(p);
    if (requested != stage)
    {
        if (snapNow)
        {
            stage = previousStage = requested;
            stageMix = 1.0;
            zeroStage(requested);
        }
        else if (stageMix >= 1.0)
        {
            // A request during a running crossfade waits for a later call.
            previousStage = stage;
            stage = requested;
            stageMix = 0.0;
            zeroStage(requested);
        }
    }
    if (snapNow)
        amount.finish();

    updateStageGains();
}

void DriveSection::snapToTargets()
{
    snapFade();
    amount.finish();
    previousStage = stage;
    stageMix = 1.0;
    updateStageGains();
}

void DriveSection::clear()
{
    for (int s = 0; s < numStages; ++s)
        zeroStage(s);
    stageMix = 1.0;
    previousStage = stage;
}

void DriveSection::updateStageGains() noexcept
{
    const double u = amount.current;
    if (! gainsKey.changed({ u }))
        return;
    for (int s = 0; s < numStages; ++s)
    {
        const double inDb = stageBaseDb[s] - amountRangeDb * (1.0 - u);
        inGain[s] = dbToGain(inDb);
        outGain[s] = dbToGain(u * stageTopDb[s] - inDb) / stageSlope[s];
    }
    dipWidth = u * 0.006 * inGain[clipperStage];
    dipInverse = dipWidth > 0.0 ? 1.0 / dipWidth : 0.0;
}

namespace
{
// Stage 1 runs in chunks of this many frames, so that the recursive filters
// after the curve on one chunk share their loop with the filter ahead of it on
// the next: each waits on its own recursion, and two such chains run side by
// side at the cost of one. (Chunks of 8 cost more in calls of the vector pass
// than they gain in overlap.)
constexpr int tanhChunk = 16;

// Stage 1's curve on a chunk of n frames of curve inputs z, both channels'
// samples interleaved in stereo (left, right, left, ...), antiderivative
// anti-aliased. The antiderivatives' logarithms come first, in one vector
// pass; then every quotient, in a loop that carries nothing from sample to
// sample (its divisions share registers); the steps too short for the
// quotient are mended afterwards. The outputs y are laid out as z.
template <int lanes>
void tanhCurveChunk(DriveSection::Channel* const (&channels)[lanes], const double* z, double* y, int n) noexcept
{
    const int count = lanes * n;
    alignas(16) double f[lanes * tanhChunk];
    const auto& vm = vecmath::kernels();
    vm.tanhAnti(z, f, count);

    // Each channel's first sample follows its previous input.
    double zStart[lanes];
    double fStart[lanes];
    for (int c = 0; c < lanes; ++c)
    {
        const DriveSection::Channel& ch = *channels[c];
        zStart[c] = ch.lastInput;
        fStart[c] = ch.lastF1;
        if (ch.lastF2 == 0.0)
            vm.tanhAnti(&ch.lastInput, &fStart[c], 1);
    }
    bool anyShort = false;
    if constexpr (lanes == 2)
    {
        // A frame's two samples in one register.
        typedef long long Mask __attribute__((vector_size(16)));
        Pair zPrev = { zStart[0], zStart[1] };
        Pair fPrev = { fStart[0], fStart[1] };
        Mask allLong = { -1, -1 };
        for (int k = 0; k < n; ++k)
        {
            const Pair zk = _mm_load_pd(z + 2 * k);
            const Pair fk = _mm_load_pd(f + 2 * k);
            const Pair h = zk - zPrev;
            _mm_store_pd(y + 2 * k, (fk - fPrev) / h);
            const Pair step = _mm_andnot_pd(_mm_set1_pd(-0.0), h);
            allLong &= step >= preciseStep; // false for NaN, which the mending takes
            zPrev = zk;
            fPrev = fk;
        }
        anyShort = ! (allLong[0] & allLong[1]);
    }
    else
    {
        for (int j = 0; j < count; ++j)
        {
            const double z1 = j < lanes ? zStart[j] : z[j - lanes];
            const double f1 = j < lanes ? fStart[j] : f[j - lanes];
            const double h = z[j] - z1;
            y[j] = (f[j] - f1) / h;
            anyShort |= ! (std::abs(h) >= preciseStep);
        }
    }

    // The C library's antiderivative at each channel's previous input, once
    // computed.
    double exact1[lanes] = {};
    bool haveExact1[lanes] = {};
    for (int j = 0; anyShort && j < count; ++j)
    {
        const int c = j % lanes;
        const double z1 = j < lanes ? zStart[c] : z[j - lanes];
        const double h = z[j] - z1;
        const double step = std::abs(h);
        if (step >= preciseStep)
        {
            haveExact1[c] = false;
            continue;
        }
        if (step > firstOrderTolerance)
        {
            // A rounding of the antiderivative grows by 1 / h in the
            // quotient: on short steps both ends come from the C library,
            // so that the result rounds as the baseline's does.
            const double fe = curves::biasedTanhAnti(z[j]);
            y[j] = (fe - (haveExact1[c] ? exact1[c] : curves::biasedTanhAnti(z1))) / h;
            exact1[c] = fe;
            haveExact1[c] = true;
        }
        else
        {
            y[j] = curves::biasedTanh(0.5 * (z1 + z[j]));
            haveExact1[c] = false;
        }
    }

    if (n > 0)
        for (int c = 0; c < lanes; ++c)
        {
            DriveSection::Channel& ch = *channels[c];
            ch.lastInput = z[count - lanes + c];
            ch.lastF1 = f[count - lanes + c];
            ch.lastF2 = 1.0; // every sample's antiderivative is computed, so lastF1 is always current
        }
}

// The antiderivative quotients of stage 3 over a run (see clipperCurveRun),
// short steps included; the loop carries nothing from sample to sample and
// is built once for each path's instruction set, as its vector registers
// are where the time goes.
struct ClipperRun
{
    const double* z;
    const double* zPrev;
    const double* dip;
    const double* dipPrev;
    const double* pos;
    const double* neg;
    double* y;
    int n;
};

inline __attribute__((always_inline)) void clipperQuotients(const ClipperRun& r) noexcept
{
    for (int i = 0; i < r.n; ++i)
    {
        const curves::ClipShape shape(r.pos[i], r.neg[i]);
        const double difference = (shape.anti(r.z[i]) - shape.anti(r.zPrev[i])) - (r.dip[i] - r.dipPrev[i]);
        r.y[i] = difference / (r.z[i] - r.zPrev[i]);
    }
}

void clipperQuotientsBaseline(const ClipperRun& r) noexcept
{
    clipperQuotients(r);
}

__attribute__((target("avx2,fma"))) void clipperQuotientsAvx2(const ClipperRun& r) noexcept
{
    clipperQuotients(r);
}

__attribute__((target("avx512f"))) void clipperQuotientsAvx512(const ClipperRun& r) noexcept
{
    clipperQuotients(r);
}

// Stage 3's curve over one channel's run of curve inputs z, with the dip
// term's antiderivatives there and the ceilings' scale. Each quotient needs
// only its own sample and the one before, all known up front, so the loop
// carries nothing from one sample to the next and runs in vector registers;
// the steps too short for the quotient are mended afterwards. The ceilings
// are given per sample, positive and negative.
void clipperCurveRun(DriveSection::Channel& ch, const double* z, const double* dip, const double* pos,
                     const double* neg, double width, double inverseWidth, double* y, int n) noexcept
{
    const double z0 = ch.lastInput;
    double dip0 = 0.0;
    if (width > 0.0)
        dip0 = ch.lastF2 == width ? ch.lastF1 : curves::dipAnti(z0, width, inverseWidth);
    double zPrev[tickLength];
    double dipPrev[tickLength];
    zPrev[0] = z0;
    dipPrev[0] = dip0;
    for (int i = 1; i < n; ++i)
    {
        zPrev[i] = z[i - 1];
        dipPrev[i] = dip[i - 1];
    }

    const ClipperRun run { z, zPrev, dip, dipPrev, pos, neg, y, n };
    switch (vecmath::activePath())
    {
        case vecmath::Path::avx512: clipperQuotientsAvx512(run); break;
        case vecmath::Path::avx2: clipperQuotientsAvx2(run); break;
        case vecmath::Path::baseline: clipperQuotientsBaseline(run); break;
    }

    bool lastShort = false;
    for (int i = 0; i < n; ++i)
    {
        lastShort = ! (std::abs(z[i] - zPrev[i]) > firstOrderTolerance);
        if (lastShort)
        {
            const curves::ClipShape shape(pos[i], neg[i]);
            const double m = 0.5 * (zPrev[i] + z[i]);
            y[i] = shape.curve(m);
            if (width > 0.0)
                y[i] -= width * std::tanh(m * inverseWidth);
        }
    }

    if (n > 0)
    {
        ch.lastInput = z[n - 1];
        if (lastShort)
            ch.lastF2 = 0.0;
        else if (width > 0.0)
        {
            ch.lastF1 = dip[n - 1];
            ch.lastF2 = width;
        }
    }
}
} // namespace

template <bool stereo>
void DriveSection::runTanhRun(Channel& cl, Channel& cr, const double* xl, const double* xr, double* yl, double* yr,
                              int n) const noexcept
{
    // Bass emphasis: a +12 dB low shelf below 200 Hz ahead of the curve, so
    // that the low end saturates first; undone after the curve.
    const double g = emphasisCoef / (1.0 + emphasisCoef);
    const double boost = emphasisBoost - 1.0;
    const double gain = inGain[0];
    Pair es = { cl.emphasisState, cr.emphasisState };
    // One chunk's curve inputs at a time, both channels interleaved in stereo.
    constexpr int lanes = stereo ? 2 : 1;
    alignas(16) double z[lanes * tanhChunk];
    const auto emphasise = [&](int i, int k)
    {
        const Pair x = { xl[i], stereo ? xr[i] : 0.0 };
        const Pair v = g * (x - es);
        const Pair lp = es + v;
        es = lp + v;
        const Pair zi = gain * (x + boost * lp);
        if constexpr (stereo)
            _mm_store_pd(z + 2 * k, zi);
        else
            z[k] = zi[0];
    };

    const double g2 = deemphasisCoef / (deemphasisCoef + 1.0);
    const double undo = 1.0 / emphasisBoost - 1.0;
    const double out = outGain[0];
    const double coef = dcCoef;
    Pair ds = { cl.deemphasisState, cr.deemphasisState };
    Pair tilt = { cl.tiltState, cr.tiltState };
    Pair dcIn = { cl.dcIn, cr.dcIn };
    Pair dcOut = { cl.dcOut, cr.dcOut };
    // One chunk's curve outputs, laid out as z.
    alignas(16) double curve[lanes * tanhChunk];
    const auto finish = [&](int i, int k)
    {
        Pair y;
        if constexpr (stereo)
            y = _mm_load_pd(curve + 2 * k);
        else
            y = Pair { curve[k], 0.0 };
        const Pair e = g2 * (y - ds);
        const Pair lp2 = ds + e;
        ds = lp2 + e;
        y += undo * lp2;

        // Treble lift: gain 1 at DC rising to 3 at Nyquist.
        y = 1.5 * y - 0.5 * tilt;
        tilt = y;

        const Pair result = gainAndBlockDc(y, out, coef, dcIn, dcOut);
        yl[i] = result[0];
        if constexpr (stereo)
            yr[i] = result[1];
    };

    int length = n < tanhChunk ? n : tanhChunk;
    for (int k = 0; k < length; ++k)
        emphasise(k, k);
    for (int start = 0; start < n;)
    {
        if constexpr (stereo)
            tanhCurveChunk<2>({ &cl, &cr }, z, curve, length);
        else
            tanhCurveChunk<1>({ &cl }, z, curve, length);
        const int next = start + length;
        const int nextLength = n - next < tanhChunk ? n - next : tanhChunk;
        if (length == tanhChunk && nextLength == tanhChunk)
        {
            for (int k = 0; k < tanhChunk; ++k)
            {
                finish(start + k, k);
                emphasise(next + k, k);
            }
        }
        else
        {
            for (int k = 0; k < length; ++k)
                finish(start + k, k);
            for (int k = 0; k < nextLength; ++k)
                emphasise(next + k, k);
        }
        start = next;
        length = nextLength;
    }

    const auto store = [&](Channel& ch, int lane)
    {
        ch.emphasisState = es[lane];
        ch.deemphasisState = ds[lane];
        ch.tiltState = tilt[lane];
        ch.dcIn = dcIn[lane];
        ch.dcOut = dcOut[lane];
    };
    store(cl, 0);
    if constexpr (stereo)
        store(cr, 1);
}

double DriveSection::runSoftClipStage(Channel& ch, double x) const noexcept
{
    const double z = inGain[1] * x;
    const double z1 = ch.lastInput;
    const double h = z - z1;
    const double f1 = curves::softClipAnti1(z);
    const double f2 = curves::softClipAnti2(z);

    // The two halves of the curve averaged over the segment from z1 to z
    // with triangular weights: this output takes the second half of the
    // previous segment and the first half of this one.
    double first = 0.0;
    double second = 0.0;
    const double tolerance = secondOrderTolerance * larger(1.0, larger(std::abs(z), std::abs(z1)));
    if (std::abs(h) > tolerance)
    {
        const double invH = 1.0 / h;
        const double d = (f2 - ch.lastF2) * invH;
        first = (d - ch.lastF1) * invH;
        second = (f1 - d) * invH;
    }
    else
    {
        // Each half at its centroid.
        first = 0.5 * curves::softClip(z1 + h * (1.0 / 3.0));
        second = 0.5 * curves::softClip(z - h * (1.0 / 3.0));
    }

    const double y = first + ch.carry;
    ch.carry = second;
    ch.lastInput = z;
    ch.lastF1 = f1;
    ch.lastF2 = f2;
    return y;
}

double DriveSection::runStage(int stageIndex, Channel& ch, double x, double posThreshold,
                              double negThreshold) const noexcept
{
    if (stageIndex == 0)
    {
        Channel unused;
        double y = 0.0;
        runTanhRun<false>(ch, unused, &x, nullptr, &y, nullptr, 1);
        return y;
    }
    if (stageIndex == 1)
        return finishStage(1, ch, runSoftClipStage(ch, x));
    const double z = inGain[2] * x;
    const double dip = dipWidth > 0.0 ? curves::dipAnti(z, dipWidth, dipInverse) : 0.0;
    double y = 0.0;
    clipperCurveRun(ch, &z, &dip, &posThreshold, &negThreshold, dipWidth, dipInverse, &y, 1);
    return finishStage(2, ch, y);
}

double DriveSection::finishStage(int stageIndex, Channel& ch, double y) const noexcept
{
    return gainAndBlockDc(y, outGain[stageIndex], dcCoef, ch.dcIn, ch.dcOut);
}

template <bool stereo>
void DriveSection::runStageRun(int stageIndex, const double* xl, const double* xr, double* yl, double* yr,
                               int n) noexcept
{
    auto& st = stages[stageIndex];
    if (stageIndex == 0)
    {
        runTanhRun<stereo>(st.left, st.right, xl, xr, yl, yr, n);
        return;
    }

    // Loud passages pull the clipper's ceilings down, by up to 1/(1 + u/2).
    // The envelope follows the input alone, so the whole run's ceilings come
    // first.
    double pos[tickLength];
    double neg[tickLength];
    const bool clipper = stageIndex == clipperStage;
    if (clipper)
    {
        // Both of the envelope's steps are taken and one kept, so that the
        // choice waits on neither multiplication.
        // The levels first, across samples: in the recursion a level
        // clamped now and then cost a mispredicted branch.
        double level[tickLength];
        for (int i = 0; i < n; ++i)
        {
            const double peak = stereo ? larger(std::abs(xl[i]), std::abs(xr[i])) : std::abs(xl[i]);
            level[i] = smaller(1.0, peak * inGain[clipperStage] * (1.0 / ceilingNeg));
        }
        double envelope = st.envelope;
        const double attackRest = 1.0 - envAttack;
        const double releaseRest = 1.0 - envRelease;
        for (int i = 0; i < n; ++i)
        {
            pos[i] = envelope; // the envelope each sample's ceilings follow
            const double attack = envAttack * envelope + attackRest * level[i];
            const double release = envRelease * envelope + releaseRest * level[i];
            envelope = selectGreater(level[i], envelope, attack, release);
        }
        st.envelope = envelope;
        // The divisions apart from the envelope's recursion, across samples.
        const double depth = 0.5 * amount.current;
        for (int i = 0; i < n; ++i)
        {
            const double scale = 1.0 / (1.0 + depth * pos[i]);
            pos[i] = ceilingPos * scale;
            neg[i] = ceilingNeg * scale;
        }
    }

    // The curve, a channel at a time; then output gain and DC blocker on
    // both channels at once.
    if (! clipper)
    {
        for (int i = 0; i < n; ++i)
            yl[i] = runSoftClipStage(st.left, xl[i]);
        if constexpr (stereo)
            for (int i = 0; i < n; ++i)
                yr[i] = runSoftClipStage(st.right, xr[i]);
    }
    else
    {
        // The dip term's antiderivatives of both channels' runs in one vector
        // pass: the few values within reach of its logarithm then share
        // registers.
        const int width = stereo ? 2 * n : n;
        double z[2 * tickLength];
        double dip[2 * tickLength];
        for (int i = 0; i < n; ++i)
            z[i] = inGain[clipperStage] * xl[i];
        if constexpr (stereo)
            for (int i = 0; i < n; ++i)
                z[n + i] = inGain[clipperStage] * xr[i];
        if (dipWidth > 0.0)
        {
            for (int i = 0; i < width; ++i)
                dip[i] = z[i] * dipInverse;
            vecmath::kernels().lnCosh(dip, dip, width);
            for (int i = 0; i < width; ++i)
                dip[i] = dipWidth * dipWidth * dip[i]; // as curves::dipAnti
        }
        else
        {
            for (int i = 0; i < width; ++i)
                dip[i] = 0.0;
        }
        clipperCurveRun(st.left, z, dip, pos, neg, dipWidth, dipInverse, yl, n);
        if constexpr (stereo)
            clipperCurveRun(st.right, z + n, dip + n, pos, neg, dipWidth, dipInverse, yr, n);
    }

    Channel& cl = st.left;
    Channel& cr = st.right;
    Pair dcIn = { cl.dcIn, cr.dcIn };
    Pair dcOut = { cl.dcOut, cr.dcOut };
    for (int i = 0; i < n; ++i)
    {
        const Pair out = gainAndBlockDc(Pair { yl[i], stereo ? yr[i] : 0.0 }, outGain[stageIndex], dcCoef, dcIn, dcOut);
        yl[i] = out[0];
        if constexpr (stereo)
            yr[i] = out[1];
    }
    cl.dcIn = dcIn[0];
    cl.dcOut = dcOut[0];
    if constexpr (stereo)
    {
        cr.dcIn = dcIn[1];
        cr.dcOut = dcOut[1];
    }
}

template <bool stereo>
void DriveSection::processRun(double* left, double* right, int n) noexcept
{
    // The run's dry input, for the stage crossfade and the section fade.
    double dryL[tickLength];
    double dryR[tickLength];
    for (int i = 0; i < n; ++i)
    {
        dryL[i] = left[i];
        if constexpr (stereo)
            dryR[i] = right[i];
    }

    runStageRun<stereo>(stage, dryL, dryR, left, right, n);

    if (stageMix < 1.0)
    {
        // The previous stage plays on until the crossfade ends, possibly
        // within this run.
        double mix[tickLength];
        int k = 0;
        while (k < n && stageMix < 1.0)
        {
            stageMix = smaller(1.0, stageMix + stageMixStep);
            mix[k++] = stageMix;
        }
        double pl[tickLength];
        double pr[tickLength];
        runStageRun<stereo>(previousStage, dryL, dryR, pl, pr, k);
        for (int i = 0; i < k; ++i)
        {
            left[i] = pl[i] + (left[i] - pl[i]) * mix[i];
            if constexpr (stereo)
                right[i] = pr[i] + (right[i] - pr[i]) * mix[i];
        }
    }

    if (isSteady())
        return;
    for (int i = 0; i < n; ++i)
    {
        advanceFade();
        left[i] = mixFade(dryL[i], left[i], fade);
        if constexpr (stereo)
            right[i] = mixFade(dryR[i], right[i], fade);
    }
}

template <bool stereo>
void DriveSection::processBlock(double* left, double* right, int numSamples, int phase) noexcept
{
    if (atRest())
    {
        // Nothing moves within the block: no fade or crossfade mixes with the
        // dry input, so none is kept, and no tick changes a gain. The stage
        // runs in place; stage 1 over the whole block at once, so that its
        // chunks overlap across the runs' edges too.
        if (stage == 0)
            runTanhRun<stereo>(stages[0].left, stages[0].right, left, right, left, right, numSamples);
        else
            forEachTickRun(numSamples, phase, [&](int start, int length, bool) {
                double* r = stereo ? right + start : nullptr;
                runStageRun<stereo>(stage, left + start, r, left + start, r, length);
            });
        return;
    }
    forEachTickRun(numSamples, phase, [&](int start, int length, bool tick) {
        if (tick && amount.moving())
        {
            amount.advance();
            updateStageGains();
        }
        processRun<stereo>(left + start, stereo ? right + start : nullptr, length);
    });
}

void DriveSection::process(double* left, double* right, int numSamples, int phase)
{
    withLayout(right, [&](auto stereo) { processBlock<decltype(stereo)::value>(left, right, numSamples, phase); });

    if (isIdle())
        clear();
}

} // namespace cstrip
