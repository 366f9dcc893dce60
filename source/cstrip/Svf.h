#pragma once

#include "Biquad.h"

#include <cmath>

namespace cstrip
{

// A second-order section in topology-preserving state-variable form. It has
// the transfer function of the biquad it was made from, but its two
// integrator states stay well behaved while the coefficients move under a
// running signal. Each channel keeps its own ic1 and ic2.
struct Svf
{
    double a1 = 0.0;
    double a2 = 0.0;
    double a3 = 0.0;
    double m0 = 1.0;
    double m1 = 0.0;
    double m2 = 0.0;
    bool identity = true;

    double step(double x, double& ic1, double& ic2) const noexcept
    {
        const double t3 = x - ic2;
        const double t1 = a1 * ic1 + a2 * t3;
        const double t2 = ic2 + a2 * ic1 + a3 * t3;
        ic1 = 2.0 * t1 - ic1;
        ic2 = 2.0 * t2 - ic2;
        return m0 * x + m1 * t1 + m2 * t2;
    }

    static Svf fromBiquad(const Biquad& b) noexcept
    {
        const double n = 1.0 - b.a1 + b.a2;
        const double bigG = (1.0 + b.a1 + b.a2) / n;
        const double g = bigG < 1e-30 ? 1e-15 : std::sqrt(bigG);
        const double k = 2.0 * (1.0 - b.a2) / (n * g);

        Svf s;
        s.a1 = 1.0 / ((k + g) * g + 1.0);
        s.a2 = s.a1 * g;
        s.a3 = s.a2 * g;
        s.m0 = (b.b0 - b.b1 + b.b2) / n;
        s.m1 = (2.0 * (b.b0 - b.b2) / n - k * s.m0 * g) / g;
        s.m2 = (b.b0 + b.b1 + b.b2) / n / bigG - s.m0;
        s.identity = false;
        return s;
    }
};

} // namespace cstrip
