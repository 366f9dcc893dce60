#pragma once

#include "Biquad.h"

namespace cstrip
{

enum Kind : int
{
    lowShelf = 0,
    bell = 1,
    highShelf = 2,
    lowPass = 3
};

// An analogue second-order prototype: shelves and the bell with gain A^2 at
// their plateau or centre (A = 10^(gainDb/40)), and the low-pass, which
// ignores A.
struct Prototype
{
    Kind kind = bell;
    double f0 = 1000.0;
    double Q = 0.7071067811865476;
    double A = 1.0;
    double sqrtA = 1.0;

    Prototype() = default;
    Prototype(Kind k, double frequency, double q, double gainDb) noexcept;

    // |H|^2 of the analogue filter at frequency f in Hz.
    double magnitudeSquared(double f) const noexcept;
};

// Highest frequency any design is placed at, as a share of the sample rate.
// Every corner the controls reach stays below it from 44.1 kHz up; at lower
// rates it keeps corners clear of Nyquist, where the matched poles and zeros
// lose their meaning.
constexpr double maxDesignRatio = 0.454;

double limitDesignFrequency(double f, double sampleRate) noexcept;

// Finite, poles strictly inside the unit circle and, when the design is to
// be run inverted as well, zeros too.
bool isStable(const Biquad& d, bool invertible) noexcept;

// Larger root magnitude of z^2 + p z + q.
double largerRootMagnitude(double p, double q) noexcept;

// Poles and (for the shelves and the bell) zeros must stay inside this
// radius: a cut is the inverse of its boost, so a boost's zeros are its
// cut's poles.
constexpr double maxRootRadius = 0.999;

// Poles by impulse invariance; numerator matched to the analogue magnitude
// at DC, Nyquist and one frequency near the corner, then refined by
// fitToAnalogue. A cut is the exact inverse of the boost of the same size.
Biquad designMatched(Kind kind, double f0, double Q, double gainDb, double sampleRate) noexcept;

// The matched design of a boost (gainDb above 0) or of the low-pass, as
// designMatched places it, before its stability check (which makes an
// unusable design play flat) and before the fit.
Biquad matchedDesign(Kind kind, double f0, double Q, double gainDb, double sampleRate) noexcept;

// Refits a matched design against the analogue magnitude by regularised least
// squares where the matched one strays (upper band at lower sample rates).
// Returns matched when the fit is not used or its result is unusable.
Biquad fitToAnalogue(Kind kind, double f0, double Q, double gainDb, double sampleRate,
                     const Biquad& matched) noexcept;

} // namespace cstrip
