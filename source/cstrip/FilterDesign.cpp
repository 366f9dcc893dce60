/*
 * Designs second-order shelf, bell and low-pass filters whose magnitude follows an analogue
 * prototype. matchedDesign places the poles by mapping the prototype's poles through exp(s /
 * sampleRate), then solves the numerator so the power matches the prototype at DC, at Nyquist and
 * at one middle frequency. designMatched screens that result for stability, builds cuts by
 * inverting the matching boost, and passes stable boosts to fitToAnalogue. fitToAnalogue refits
 * the power coefficients by a weighted least-squares fit pinned at f0 and blends that fit with the
 * matched design. Each step falls back to the design before it when a solve fails or yields roots
 * outside maxRootRadius.
 */
#include "FilterDesign.h"

#include <algorithm>
#include <cmath>

namespace cstrip
{

namespace
{
constexpr double pi = 3.141592653589793;

double square(double x) noexcept { return x * x; }
// Clamps to 0..1; used as a linear fade between two thresholds.
double ramp(double x) noexcept { return std::min(1.0, std::max(0.0, x)); }

// Weights of a second-order polynomial's power on the unit circle at f:
// |c0 + c1 z^-1 + c2 z^-2|^2 = P0 phi0 + P1 phi1 + P2 phi2 with
// P0 = (c0 + c1 + c2)^2, P1 = (c0 - c1 + c2)^2 and P2 = -4 c0 c2.
struct Phi
{
    double p0, p1, p2;
};

Phi phiAt(double f, double sampleRate) noexcept
{
    // With s = sin^2(pi f / fs), phi0 and phi1 are cos^2 and sin^2 of half the angle and phi2 is
    // sin^2 of the full angle, so at DC only phi0 is 1 and at Nyquist only phi1.
    const double s = square(std::sin(pi * f / sampleRate));
    return { 1.0 - s, s, 4.0 * (1.0 - s) * s };
}

// Gaussian elimination with partial pivoting on a 5 x 6 augmented matrix.
bool solve5(double m[5][6], double x[5]) noexcept
{
    // Pivoting is needed because the constraint row of the fit has a zero on its diagonal.
    for (int col = 0; col < 5; ++col)
    {
        int pivot = col;
        for (int r = col + 1; r < 5; ++r)
            if (std::abs(m[r][col]) > std::abs(m[pivot][col]))
                pivot = r;
        // Written as not-greater-than-zero so that a NaN pivot also fails.
        if (! (std::abs(m[pivot][col]) > 0.0))
            return false;
        if (pivot != col)
            for (int c = col; c < 6; ++c)
                std::swap(m[pivot][c], m[col][c]);

        for (int r = col + 1; r < 5; ++r)
        {
            const double f = m[r][col] / m[col][col];
            for (int c = col; c < 6; ++c)
                m[r][c] -= f * m[col][c];
        }
    }

    for (int r = 4; r >= 0; --r)
    {
        double sum = m[r][5];
        for (int c = r + 1; c < 5; ++c)
            sum -= m[r][c] * x[c];
        x[r] = sum / m[r][r];
        // Any infinite or NaN entry makes the caller keep its earlier design.
        if (! std::isfinite(x[r]))
            return false;
    }
    return true;
}

// 2^e for e = -1, -0.5, -0.25, 0.25, 0.5, 1: points around a shelf's or
// bell's corner, computed once rather than in every design.
const double octaveFactors[6] = { std::pow(2.0, -1.0), std::pow(2.0, -0.5), std::pow(2.0, -0.25),
                                  std::pow(2.0, 0.25), std::pow(2.0, 0.5),  std::pow(2.0, 1.0) };

// Frequencies at which the fit compares with the analogue magnitude:
// geometric up to the middle of the band, linear above it, and for shelves
// and bells a few around the corner. Returns how many.
int fitPoints(Kind kind, double f0, double top, double bandTop, double (&points)[18]) noexcept
{
    // Example at 48 kHz for a bell at 1 kHz: top = bandTop = 20000, lowest = 125 and mid = 10000,
    // so the ratio is 80^(1/6), about 2.07.
    const double lowest = kind == lowPass ? 0.25 * std::min(top, f0) : 0.125 * std::min(bandTop, f0);
    const double mid = top / 2.0;
    const double ratio = lowest < mid ? std::pow(mid / lowest, 1.0 / 6.0) : 1.0;

    int n = 0;
    // ratio^5 stops one step below mid, where the linear points begin.
    for (int k = 0; k < 6; ++k)
        points[n++] = lowest * std::pow(ratio, k);
    for (int k = 0; k < 6; ++k)
        points[n++] = mid + k * (top - mid) / 5.0;

    // Shelves and bells add six points from one octave below f0 to one above, capped at top, for
    // 18 in all; a low-pass uses 12.
    if (kind != lowPass)
        for (const double factor : octaveFactors)
            points[n++] = std::min(top, f0 * factor);
    return n;
}
} // namespace

// A is the square root of the linear amplitude gain, so A^2 is the shelf or bell gain and A^4 its
// power.
Prototype::Prototype(Kind k, double frequency, double q, double gainDb) noexcept
    : kind(k), f0(frequency), Q(q), A(std::pow(10.0, gainDb / 40.0)), sqrtA(std::sqrt(A))
{
}

double Prototype::magnitudeSquared(double f) const noexcept
{
    // Prototype power at f: a bell gives A^4 at f0, a low shelf A^4 at DC falling to 1, a high
    // shelf the reverse, and the low-pass Q^2 at f0.
    const double w = f / f0;
    const double e = w * w;

    switch (kind)
    {
        case lowShelf:
        {
            const double damping = square(sqrtA * w / Q);
            return A * A * (square(A - e) + damping) / (square(1.0 - A * e) + damping);
        }
        case bell:
            return (square(A * w / Q) + square(1.0 - e)) / (square(w / (A * Q)) + square(1.0 - e));
        case highShelf:
        {
            const double damping = square(sqrtA * w / Q);
            return A * A * (square(1.0 - A * e) + damping) / (square(A - e) + damping);
        }
        case lowPass:
            return 1.0 / (square(1.0 - e) + square(w / Q));
    }
    return 1.0;
}

double limitDesignFrequency(double f, double sampleRate) noexcept
{
    return std::min(f, maxDesignRatio * sampleRate);
}

double largerRootMagnitude(double p, double q) noexcept
{
    const double disc = p * p - 4.0 * q;
    // Roots of z^2 + p z + q: complex ones share the magnitude sqrt(q), otherwise the larger real
    // root counts; p = -1, q = 0.21 gives (1 + 0.4) / 2 = 0.7.
    return disc < 0.0 ? std::sqrt(q) : (std::abs(p) + std::sqrt(disc)) / 2.0;
}

bool isStable(const Biquad& d, bool invertible) noexcept
{
    if (! std::isfinite(d.b0 + d.b1 + d.b2 + d.a1 + d.a2) || ! (largerRootMagnitude(d.a1, d.a2) < 1.0))
        return false;
    // For a design that a cut will invert, the zeros, normalised by b0, must lie inside the unit
    // circle too.
    return ! invertible || (d.b0 != 0.0 && largerRootMagnitude(d.b1 / d.b0, d.b2 / d.b0) < 1.0);
}

Biquad designMatched(Kind kind, double f0, double Q, double gainDb, double sampleRate) noexcept
{
    f0 = limitDesignFrequency(f0, sampleRate);
    const bool hasGain = kind != lowPass;
    // A 0 dB shelf or bell returns a default Biquad without any design.
    if (hasGain && gainDb == 0.0)
        return {};

    if (hasGain && gainDb < 0.0)
    {
        const Biquad boost = designMatched(kind, f0, Q, -gainDb, sampleRate);
        // The cut is the reciprocal of the boost: the boost's poles become its zeros and its zeros
        // its poles, all divided by the boost's b0 so the new leading denominator coefficient is
        // 1.
        return { 1.0 / boost.b0, boost.a1 / boost.b0, boost.a2 / boost.b0, boost.b1 / boost.b0,
                 boost.b2 / boost.b0 };
    }

    const Biquad d = matchedDesign(kind, f0, Q, gainDb, sampleRate);

    // The cut runs this design inverted: a zero on or outside the unit
    // circle would become an unstable pole, so such a design plays flat.
    if (! isStable(d, hasGain))
        return {};

    return fitToAnalogue(kind, f0, Q, gainDb, sampleRate, d);
}

Biquad matchedDesign(Kind kind, double f0, double Q, double gainDb, double sampleRate) noexcept
{
    f0 = limitDesignFrequency(f0, sampleRate);
    const Prototype proto(kind, f0, Q, gainDb);
    const double w0 = 2.0 * pi * f0;
    double wp = w0;
    double zeta = 1.0 / (2.0 * Q);
    // Shelf poles sit at the corner scaled by sqrt(A), lower for a low shelf and higher for a high
    // shelf; the bell's damping shrinks by 1/A to match its prototype's denominator.
    if (kind == lowShelf)
        wp = w0 / proto.sqrtA;
    else if (kind == highShelf)
        wp = w0 * proto.sqrtA;
    else if (kind == bell)
        zeta = 1.0 / (2.0 * proto.A * Q);

    Biquad d;
    // The prototype's poles mapped by z = exp(s / fs): radius r and, when underdamped, angle wp /
    // fs * sqrt(1 - zeta^2); overdamped poles are real, so their sum uses cosh.
    const double r = std::exp(-zeta * wp / sampleRate);
    d.a1 = zeta < 1.0 ? -2.0 * r * std::cos(wp / sampleRate * std::sqrt(1.0 - zeta * zeta))
                      : -2.0 * r * std::cosh(wp / sampleRate * std::sqrt(zeta * zeta - 1.0));
    d.a2 = r * r;

    // Power weights of the denominator in the Phi form.
    const double pa0 = square(1.0 + d.a1 + d.a2);
    const double pa1 = square(1.0 - d.a1 + d.a2);
    const double pa2 = -4.0 * d.a2;

    // The one middle match point: f0, capped at 0.45 fs for bells and low-passes and at 0.2 fs for
    // shelves.
    const double fm = std::min((kind == bell || kind == lowPass ? 0.45 : 0.2) * sampleRate, f0);
    const double phi1 = square(std::sin(pi * fm / sampleRate));
    const double phi0 = 1.0 - phi1;
    const double phi2 = 4.0 * phi0 * phi1;

    const double pb0 = pa0 * proto.magnitudeSquared(0.0);
    const double pb1 = pa1 * proto.magnitudeSquared(sampleRate / 2.0);
    const double atFm = (pa0 * phi0 + pa1 * phi1 + pa2 * phi2) * proto.magnitudeSquared(fm);
    // PB0 and PB1 fix the power at DC and Nyquist; PB2 is whatever makes the total match the
    // prototype at fm.
    const double pb2 = (atFm - phi0 * pb0 - phi1 * pb1) / phi2;

    // Factor the power back into coefficients: b0 + b1 + b2 = sqrt(PB0), b0 - b1 + b2 = sqrt(PB1)
    // and b0 * b2 = -PB2 / 4, so b0 is the larger root of t^2 - S t - PB2 / 4 with S = b0 + b2; a
    // negative radicand is taken as 0, giving up the exact match at fm.
    const double sum = (std::sqrt(pb0) + std::sqrt(pb1)) / 2.0;
    const double radicand = sum * sum + pb2;
    d.b0 = (sum + (radicand > 0.0 ? std::sqrt(radicand) : 0.0)) / 2.0;
    d.b1 = (std::sqrt(pb0) - std::sqrt(pb1)) / 2.0;
    d.b2 = -pb2 / (4.0 * d.b0);

    return d;
}

Biquad fitToAnalogue(Kind kind, double f0, double Q, double gainDb, double sampleRate, const Biquad& matched) noexcept
{
    const double bandTop = std::min(0.49 * sampleRate, 20000.0);
    const double top = kind == lowPass ? std::min(12.0 * f0, bandTop) : bandTop;

    // wt, from 0 to 1, is how much of the fit replaces the matched design: full once bandTop
    // reaches 0.3 fs and, for shelves and bells, f0 is at least 0.05 fs, fading to 0 as f0 nears
    // 0.48 fs. At 48 kHz a bell at 2 kHz gets (0.0417 - 0.03) / 0.02, about 0.58; at 96 kHz
    // bandTop is 0.21 fs, so shelves and bells keep the matched design.
    const double nearNyquist = 1.0 - ramp((f0 / sampleRate - 0.46) / (0.48 - 0.46));
    const double wt = kind == lowPass
                          ? ramp((top / sampleRate - 0.25) / (0.3 - 0.25)) * nearNyquist
                          : ramp((bandTop / sampleRate - 0.25) / (0.3 - 0.25))
                                * ramp((f0 / sampleRate - 0.03) / (0.05 - 0.03)) * nearNyquist;
    if (! (wt > 0.0))
        return matched;

    double points[18];
    const int numPoints = fitPoints(kind, f0, top, bandTop, points);

    const Prototype proto(kind, f0, Q, gainDb);
    double target[18];
    Phi phi[18];
    for (int k = 0; k < numPoints; ++k)
    {
        target[k] = proto.magnitudeSquared(points[k]);
        phi[k] = phiAt(points[k], sampleRate);
    }
    const double tdc = proto.magnitudeSquared(0.0);
    const double t0 = proto.magnitudeSquared(f0);
    const Phi phiF0 = phiAt(f0, sampleRate);

    // The matched design in normalised power form (A0 = 1).
    const double s2 = square(1.0 + matched.a1 + matched.a2);
    // Dividing by the denominator's DC power puts the matched design in the same normalised form
    // as the unknowns; it is the fit's start and the target the ridge term pulls toward.
    const double b0m = square(matched.b0 + matched.b1 + matched.b2) / s2;
    const double xm[4] = { square(matched.b0 - matched.b1 + matched.b2) / s2, -4.0 * matched.b0 * matched.b2 / s2,
                           square(1.0 - matched.a1 + matched.a2) / s2, -4.0 * matched.a2 / s2 };

    // x = (B1, B2, A1, A2) with B0 = tdc and A0 = 1 held, so the DC gain stays
    // exact; the residuals are relative errors of the power, made linear by
    // dividing by the previous pass's denominator.
    constexpr double lambda = 0.1 * 0.1;
    // x[4] is the Lagrange multiplier of the f0 constraint.
    double x[5] = { xm[0], xm[1], xm[2], xm[3], 0.0 };
    // The second pass reweights each point by the denominator from the first solution, so the
    // linearised error comes closer to the true relative error.
    for (int pass = 0; pass < 2; ++pass)
    {
        // Normal equations, summed point by point in plain locals (an array
        // here ends up in memory and stalls every point on its reloads):
        // the upper triangle nIJ and the right-hand side rI.
        double n00 = lambda, n01 = 0.0, n02 = 0.0, n03 = 0.0, n11 = lambda, n12 = 0.0, n13 = 0.0, n22 = lambda,
               n23 = 0.0, n33 = lambda;
        double r0 = lambda * xm[0], r1 = lambda * xm[1], r2 = lambda * xm[2], r3 = lambda * xm[3];
        for (int k = 0; k < numPoints; ++k)
        {
            const Phi& p = phi[k];
            // Residual at point k: (B(phi) - T A(phi)) / (T A_prev(phi)), linear in x with
            // coefficients c0..c3 and constant d; the normal equations accumulate c c^T and -c d.
            const double weight = 1.0 / (target[k] * (p.p0 + x[2] * p.p1 + x[3] * p.p2));
            const double c0 = p.p1 * weight;
            const double c1 = p.p2 * weight;
            const double c2 = -target[k] * p.p1 * weight;
            const double c3 = -target[k] * p.p2 * weight;
            const double d = (tdc - target[k]) * p.p0 * weight;
            n00 += c0 * c0, n01 += c0 * c1, n02 += c0 * c2, n03 += c0 * c3;
            n11 += c1 * c1, n12 += c1 * c2, n13 += c1 * c3;
            n22 += c2 * c2, n23 += c2 * c3;
            n33 += c3 * c3;
            r0 -= c0 * d, r1 -= c1 * d, r2 -= c2 * d, r3 -= c3 * d;
        }

        double m[5][6] = { { n00, n01, n02, n03, 0.0, r0 },
                           { n01, n11, n12, n13, 0.0, r1 },
                           { n02, n12, n22, n23, 0.0, r2 },
                           { n03, n13, n23, n33, 0.0, r3 } };

        // The fit passes exactly through the analogue magnitude at f0.
        const double e[4] = { phiF0.p1, phiF0.p2, -t0 * phiF0.p1, -t0 * phiF0.p2 };
        // Bordering the normal equations with this row and column gives the constrained minimum;
        // row 4 was zero-initialised and is filled here.
        for (int j = 0; j < 4; ++j)
        {
            m[j][4] = e[j];
            m[4][j] = e[j];
        }
        m[4][4] = 0.0;
        m[4][5] = (t0 - tdc) * phiF0.p0;

        // A singular or non-finite system keeps the matched design.
        if (! solve5(m, x))
            return matched;
    }

    // The power coefficients blend linearly by wt; B0 moves from the matched DC power toward the
    // prototype's exact DC power.
    const double pb0 = (1.0 - wt) * b0m + wt * tdc;
    double pb1 = (1.0 - wt) * xm[0] + wt * x[0];
    const double pb2 = (1.0 - wt) * xm[1] + wt * x[1];
    const double pa1 = (1.0 - wt) * xm[2] + wt * x[2];
    const double pa2 = (1.0 - wt) * xm[3] + wt * x[3];
    const double pa0 = (1.0 - wt) + wt;

    if (! (pb0 > 0.0))
        return matched;
    // A negative Nyquist power cannot be factored; a low-pass may floor it at zero, which puts its
    // zero at Nyquist, but a shelf or bell would then have a zero on the unit circle that a cut
    // inverts into a pole.
    if (pb1 < 0.0)
    {
        if (kind != lowPass)
            return matched;
        pb1 = 0.0;
    }
    const double sumB = (std::sqrt(pb0) + std::sqrt(pb1)) / 2.0;
    if (! (sumB * sumB + pb2 >= 0.0))
        return matched;
    const double b0 = (sumB + std::sqrt(sumB * sumB + pb2)) / 2.0;
    const double b1 = (std::sqrt(pb0) - std::sqrt(pb1)) / 2.0;
    const double b2 = -pb2 / (4.0 * b0);
    // Gain kinds also need their zeros within maxRootRadius, since a cut turns them into poles.
    if (kind != lowPass && ! (largerRootMagnitude(b1 / b0, b2 / b0) < maxRootRadius))
        return matched;

    if (! (pa0 > 0.0) || pa1 < 0.0)
        return matched;
    const double sumA = (std::sqrt(pa0) + std::sqrt(pa1)) / 2.0;
    if (! (sumA * sumA + pa2 >= 0.0))
        return matched;
    // The denominator factors the same way and is then normalised so that the returned a0 is 1.
    const double a0 = (sumA + std::sqrt(sumA * sumA + pa2)) / 2.0;
    const double a1 = (std::sqrt(pa0) - std::sqrt(pa1)) / 2.0 / a0;
    const double a2 = -pa2 / (4.0 * a0) / a0;
    if (! (largerRootMagnitude(a1, a2) < maxRootRadius))
        return matched;

    // The numerator is divided by a0 here; a1 and a2 were already divided above.
    return { b0 / a0, b1 / a0, b2 / a0, a1, a2 };
}

} // namespace cstrip
