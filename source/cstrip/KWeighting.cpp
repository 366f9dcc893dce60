#include "KWeighting.h"

#include <cmath>

namespace cstrip::kweighting
{

Biquad shelf(double sampleRate) noexcept
{
    const double k = std::tan(5284.078578647628 / sampleRate); // corner near 1.68 kHz
    const double q = 0.7071752369554196;
    const double vh = 1.5848647011308556; // +4 dB
    const double vb = 1.2587209302325617;
    const double a0 = 1.0 + k / q + k * k;

    Biquad b;
    b.b0 = (vh + vb * k / q + k * k) / a0;
    b.b1 = 2.0 * (k * k - vh) / a0;
    b.b2 = (vh - vb * k / q + k * k) / a0;
    b.a1 = 2.0 * (k * k - 1.0) / a0;
    b.a2 = (1.0 - k / q + k * k) / a0;
    return b;
}

Biquad highPass(double sampleRate) noexcept
{
    const double k = std::tan(119.8061151453059 / sampleRate); // corner near 38 Hz
    const double q = 0.5003270373238773;
    const double a0 = 1.0 + k / q + k * k;

    // The numerator is left unnormalised, as the published filter has it.
    Biquad b;
    b.b0 = 1.0;
    b.b1 = -2.0;
    b.b2 = 1.0;
    b.a1 = 2.0 * (k * k - 1.0) / a0;
    b.a2 = (1.0 - k / q + k * k) / a0;
    return b;
}

} // namespace cstrip::kweighting
