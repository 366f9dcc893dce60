#pragma once

// The two-stage pre-filter of the ITU-R BS.1770 loudness measure (a high
// shelf of about +4 dB above 1.7 kHz, then a 38 Hz high-pass), designed from
// its analogue parameters so that it holds at any sample rate.
namespace cstrip::kweighting
{

// H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2), run in
// transposed direct form II.
struct Biquad
{
    double b0 = 1.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;

    double run(double x, double& s1, double& s2) const noexcept
    {
        const double y = b0 * x + s1;
        s1 = b1 * x - a1 * y + s2;
        s2 = b2 * x - a2 * y;
        return y;
    }
};

Biquad shelf(double sampleRate) noexcept;
Biquad highPass(double sampleRate) noexcept;

} // namespace cstrip::kweighting
