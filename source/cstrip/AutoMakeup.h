#pragma once

namespace cstrip
{

constexpr int numMakeupRatios = 9;
constexpr int numMakeupThresholds = 13;

extern const double makeupRatios[numMakeupRatios];
extern const double makeupThresholds[numMakeupThresholds];
// Makeup in dB that restores the loudness of typical programme material
// compressed at each ratio (rows) and threshold (columns).
extern const double makeupTable[numMakeupRatios][numMakeupThresholds];

// The table read at any threshold and ratio: linear in threshold, linear in
// log ratio, held at the table's edges.
double autoMakeupDb(double thresholdDb, double ratio) noexcept;

} // namespace cstrip
