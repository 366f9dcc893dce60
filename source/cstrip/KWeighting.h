#pragma once

#include "Biquad.h"

// The two-stage pre-filter of the ITU-R BS.1770 loudness measure (a high
// shelf of about +4 dB above 1.7 kHz, then a 38 Hz high-pass), designed from
// its analogue parameters so that it holds at any sample rate.
namespace cstrip::kweighting
{

// One sample through a biquad in transposed direct form II; V is double, or
// a Pair running two signals through the same filter at once.
template <typename V>
inline V run(const Biquad& b, V x, V& s1, V& s2) noexcept
{
    const V y = b.b0 * x + s1;
    s1 = b.b1 * x - b.a1 * y + s2;
    s2 = b.b2 * x - b.a2 * y;
    return y;
}

Biquad shelf(double sampleRate) noexcept;
Biquad highPass(double sampleRate) noexcept;

} // namespace cstrip::kweighting
