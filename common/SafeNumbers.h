#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace vy
{
// Manifest numbers come from files that anyone can edit: every conversion of
// such a number to int goes through here, so NaN, infinities and values far
// outside int's range cannot reach an undefined float-to-int conversion.

// The nearest integer (halves to even) of a finite value clamped to lo..hi;
// NaN gives lo.
int clampedRound(double value, int lo, int hi) noexcept;

// The value truncated toward zero like a plain int conversion, after clamping
// to lo..hi; nothing for a void or non-finite value.
std::optional<int> clampedInt(const juce::var& value, int lo, int hi);

// The value as a double when it is finite; nothing for void or non-finite.
std::optional<double> finiteNumber(const juce::var& value);
} // namespace vy
