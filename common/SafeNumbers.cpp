/*
 * Turns doubles and vars into bounded ints or finite doubles, screening out NaN and infinities
 * before any cast.
 */
#include "SafeNumbers.h"

#include <cmath>

namespace vy
{
int clampedRound(double value, int lo, int hi) noexcept
{
    // jlimit passes NaN through unchanged, so it is caught first.
    if (std::isnan(value))
        return lo;
    return juce::roundToInt(juce::jlimit((double) lo, (double) hi, value));
}

std::optional<double> finiteNumber(const juce::var& value)
{
    if (value.isVoid())
        return std::nullopt;
    const auto number = static_cast<double>(value);
    if (!std::isfinite(number))
        return std::nullopt;
    return number;
}

std::optional<int> clampedInt(const juce::var& value, int lo, int hi)
{
    const auto number = finiteNumber(value);
    if (!number)
        return std::nullopt;
    // The cast truncates toward zero, so 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int>(juce::jlimit((double) lo, (double) hi, *number));
}
} // namespace vy
