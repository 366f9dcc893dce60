#pragma once

#include "cstrip/Biquad.h"
#include "cstrip/Chain.h"
#include "cstrip/Svf.h"

#include <cmath>
#include <complex>
#include <random>
#include <vector>

namespace chaintest
{

constexpr double pi = 3.141592653589793;

inline double toDb(double gain) { return 20.0 * std::log10(gain); }

// Gain at f of a filter, measured from its impulse response run through the
// filter itself (long enough for every design under test to have decayed).
inline double measuredDb(const cstrip::Svf& svf, double f, double sampleRate, int length = 1 << 17)
{
    double ic1 = 0.0, ic2 = 0.0;
    std::complex<double> sum = 0.0;
    std::complex<double> phasor = 1.0;
    const std::complex<double> rotation = std::polar(1.0, -2.0 * pi * f / sampleRate);
    for (int n = 0; n < length; ++n)
    {
        sum += svf.step(n == 0 ? 1.0 : 0.0, ic1, ic2) * phasor;
        phasor *= rotation;
    }
    return toDb(std::abs(sum));
}

// One filter over a whole signal from rest, sample by sample.
inline void runSvf(const cstrip::Svf& svf, std::vector<double>& signal)
{
    double ic1 = 0.0, ic2 = 0.0;
    for (double& x : signal)
        x = svf.step(x, ic1, ic2);
}

inline double measuredDb(const cstrip::Biquad& d, double f, double sampleRate)
{
    return measuredDb(cstrip::Svf::fromBiquad(d), f, sampleRate);
}

inline std::vector<double> noise(int length, unsigned seed = 1, double amplitude = 0.5)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> dist(-amplitude, amplitude);
    std::vector<double> v(static_cast<size_t>(length));
    for (double& x : v)
        x = dist(rng);
    return v;
}

// A chain brought up the way the processor does it: prepared, then settled at
// the parameters with nothing fading or gliding.
inline cstrip::Chain preparedChain(double sampleRate, const cstrip::Params& p)
{
    cstrip::Chain c;
    c.prepare(sampleRate);
    c.setTargets(p, false);
    c.setTargets(p, true);
    c.snapToTargets();
    return c;
}

// Runs a chain over a whole signal in blocks of the given sizes (cycled),
// handing it the parameters before every block as the processor does.
inline void runBlocks(cstrip::Chain& c, const cstrip::Params& p, double* left, double* right, int length,
                      const std::vector<int>& sizes, int& phase)
{
    size_t next = 0;
    for (int offset = 0; offset < length;)
    {
        const int n = std::min(sizes[next++ % sizes.size()], length - offset);
        c.setTargets(p, false);
        c.process(left + offset, right != nullptr ? right + offset : nullptr, n, phase);
        phase = (phase + n) % cstrip::tickLength;
        offset += n;
    }
}

// Parameters with the filters, gate and equaliser all doing something.
inline cstrip::Params busyParams()
{
    cstrip::Params p;
    p.filtIn = true;
    p.hpf = 80.0;
    p.lpf = 9000.0;
    p.gateIn = true;
    p.gateThr = -20.0;
    p.gateRange = 40.0;
    p.gateHold = 5.0;
    p.gateRel = 30.0;
    p.eqIn = true;
    p.eqGain[0] = 6.0;
    p.eqGain[1] = -4.5;
    p.eqGain[2] = 3.0;
    p.eqGain[3] = -9.0;
    p.eqHfBell = true;
    return p;
}

} // namespace chaintest
