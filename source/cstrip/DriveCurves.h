#pragma once

#include <cmath>

// The transfer curves of the three drive stages and their antiderivatives.
// The stages run these through antiderivative anti-aliasing: the output is
// the curve averaged over the straight segment between two input samples,
// which is a difference of antiderivatives divided by the step.
namespace cstrip::curves
{

constexpr double ln2 = 0.6931471805599453;

// ln cosh y without overflow. Beyond |y| = 20 the log1p term is below half an
// ulp of |y|, so leaving it out gives the same double and saves two calls.
inline double lnCosh(double y) noexcept
{
    const double a = std::abs(y);
    if (a > 20.0)
        return a - ln2;
    return a + std::log1p(std::exp(-2.0 * a)) - ln2;
}

// ---- Stage 1: tanh with a bias, so that the two half-waves bend differently.

constexpr double tanhBias = 0.197375320224904; // tanh(0.2)

inline double biasedTanh(double z) noexcept
{
    return std::tanh(z + 0.2) - tanhBias;
}

inline double biasedTanhAnti(double z) noexcept
{
    return lnCosh(z + 0.2) - tanhBias * z;
}

// ---- Stage 2: odd polynomial knee from 0.1 to 1.9, reaching 1 with zero slope.

constexpr double kneeLow = 1.0 - 0.9;
constexpr double kneeHigh = 1.0 + 0.9;
constexpr double softClipF1High = 1.265;              // softClipAnti1(1.9)
constexpr double softClipF2High = 0.9001666666666664; // softClipAnti2(1.9)

inline double softClip(double z) noexcept
{
    const double a = std::abs(z);
    if (a <= kneeLow)
        return z;
    if (a < kneeHigh)
    {
        const double r = a - kneeLow;
        return std::copysign(a - r * r * (1.0 / 3.6), z);
    }
    return std::copysign(1.0, z);
}

// First antiderivative (even).
inline double softClipAnti1(double z) noexcept
{
    const double a = std::abs(z);
    if (a <= kneeLow)
        return 0.5 * z * z;
    if (a < kneeHigh)
    {
        const double r = a - kneeLow;
        return 0.5 * z * z - r * r * r * (1.0 / 10.8);
    }
    return softClipF1High + (a - kneeHigh);
}

// Second antiderivative (odd).
inline double softClipAnti2(double z) noexcept
{
    const double a = std::abs(z);
    if (a <= kneeLow)
        return z * z * z * (1.0 / 6.0);
    if (a < kneeHigh)
    {
        const double r = a - kneeLow;
        const double r2 = r * r;
        return std::copysign(a * a * a * (1.0 / 6.0) - r2 * r2 * (1.0 / 43.2), z);
    }
    const double e = a - kneeHigh;
    return std::copysign(softClipF2High + softClipF1High * e + 0.5 * e * e, z);
}

// ---- Stage 3: asymmetric clipper, linear up to t - k, a quadratic knee of
// half-width k, flat at t beyond t + k; t is posThreshold above zero and
// negThreshold below. Both thresholds must be positive.

struct ClipShape
{
    double pos;  // positive ceiling
    double neg;  // negative ceiling (as a magnitude)
    double knee; // half-width, 0.9 x the smaller ceiling
    double invKnee;

    ClipShape(double posThreshold, double negThreshold) noexcept
        : pos(posThreshold),
          neg(negThreshold),
          knee(0.9 * (posThreshold < negThreshold ? posThreshold : negThreshold)),
          invKnee(1.0 / knee)
    {
    }

    // One half-wave, a >= 0, ceiling t.
    double side(double a, double t) const noexcept
    {
        const double low = t - knee;
        if (a <= low)
            return a;
        if (a < t + knee)
        {
            const double r = a - low;
            return a - 0.25 * r * r * invKnee;
        }
        return t;
    }

    // Every part computed and one picked: the run loop of the stage then
    // carries no branch and runs in vector registers.
    double sideAnti(double a, double t) const noexcept
    {
        const double low = t - knee;
        const double high = t + knee;
        const double r = a - low;
        const double square = 0.5 * a * a;
        const double inKnee = square - r * r * r * (invKnee * (1.0 / 12.0));
        const double beyond = 0.5 * high * high - knee * knee * (2.0 / 3.0) + (a - high) * t;
        return a <= low ? square : (a < high ? inKnee : beyond);
    }

    double curve(double z) const noexcept { return z >= 0.0 ? side(z, pos) : -side(-z, neg); }

    // Even, since the curve is odd in shape (with different ceilings).
    double anti(double z) const noexcept
    {
        const bool up = z >= 0.0;
        return sideAnti(up ? z : -z, up ? pos : neg);
    }
};

// The dip flattens the clipper around zero: curve - d tanh(z / d) with the
// antiderivative d^2 lnCosh(z / d) subtracted likewise.
inline double dipAnti(double z, double width, double inverseWidth) noexcept
{
    return width * width * lnCosh(z * inverseWidth);
}

} // namespace cstrip::curves
