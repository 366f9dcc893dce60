/*
 * Holds the automatic makeup table and reads it between its points: linear in log ratio across
 * rows and linear in threshold across columns 5 dB apart, with inputs held to the table's edges.
 */
#include "AutoMakeup.h"

#include <cmath>

namespace cstrip
{

// The row search assumes these rise; the ratio 1 row is all zero, so no compression gets no
// makeup.
const double makeupRatios[numMakeupRatios] = { 1, 1.5, 2, 3, 4, 6, 8, 12, 20 };

const double makeupThresholds[numMakeupThresholds] = { -60, -55, -50, -45, -40, -35, -30,
                                                       -25, -20, -15, -10, -5,  0 };

const double makeupTable[numMakeupRatios][numMakeupThresholds] = {
    { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
    { 14.696, 13.033, 11.373, 9.719, 8.074, 6.447, 4.853, 3.321, 1.917, 0.775, 0.141, 0.005, 0 },
    { 22.011, 19.517, 17.027, 14.546, 12.08, 9.64, 7.252, 4.959, 2.859, 1.156, 0.212, 0.007, 0 },
    { 29.304, 25.978, 22.659, 19.351, 16.064, 12.813, 9.631, 6.58, 3.79, 1.532, 0.281, 0.009, 0 },
    { 32.941, 29.201, 25.467, 21.746, 18.048, 14.392, 10.814, 7.384, 4.251, 1.718, 0.316, 0.01, 0 },
    { 36.573, 32.417, 28.269, 24.134, 20.026, 15.965, 11.992, 8.184, 4.709, 1.903, 0.351, 0.011, 0 },
    { 38.387, 34.023, 29.667, 25.327, 21.013, 16.75, 12.579, 8.583, 4.937, 1.996, 0.368, 0.012, 0 },
    { 40.199, 35.627, 31.065, 26.517, 21.999, 17.533, 13.165, 8.98, 5.164, 2.088, 0.385, 0.012, 0 },
    { 41.648, 36.91, 32.181, 27.469, 22.787, 18.159, 13.632, 9.298, 5.346, 2.161, 0.399, 0.013, 0 },
};

double autoMakeupDb(double thresholdDb, double ratio) noexcept
{
    const double r = ratio > 1.0 ? (ratio < 20.0 ? ratio : 20.0) : 1.0; // NaN reads as 1
    const double logR = std::log(r);

    // Takes the first pair whose upper ratio reaches r; past 12 it stays on the last pair, 12 to
    // 20. Ratio 2.5 takes row 2 (2 and 3) with fr = ln 1.25 / ln 1.5, about 0.55.
    int row = numMakeupRatios - 2;
    for (int j = 0; j < numMakeupRatios - 2; ++j)
    {
        if (std::log(makeupRatios[j + 1]) >= logR)
        {
            row = j;
            break;
        }
    }
    const double logLow = std::log(makeupRatios[row]);
    const double logHigh = std::log(makeupRatios[row + 1]);
    const double fr = std::fmin(1.0, std::fmax(0.0, (logR - logLow) / (logHigh - logLow)));

    int col = 0;
    double ft = 0.0;
    if (thresholdDb > makeupThresholds[numMakeupThresholds - 1])
    {
        col = numMakeupThresholds - 2;
        ft = 1.0;
    }
    else if (thresholdDb >= makeupThresholds[0]) // NaN falls through to the first pair
    {
        // Threshold -32 stops at column 5 (-35 to -30) with ft = 0.6; below -60 it stays at column
        // 0 with ft 0.
        while (col < numMakeupThresholds - 2 && thresholdDb > makeupThresholds[col + 1])
            ++col;
        ft = std::fmin(1.0, std::fmax(0.0, (thresholdDb - makeupThresholds[col]) / 5.0));
    }

    const auto across = [col, ft](const double* line) { return line[col] + (line[col + 1] - line[col]) * ft; };
    const double a = across(makeupTable[row]);
    const double b = across(makeupTable[row + 1]);
    // Threshold -32 at ratio 4 (row 3 to 4, fr = 1) gives 14.392 + 0.6 x (10.814 - 14.392), about
    // 12.25 dB.
    return a + (b - a) * fr;
}

} // namespace cstrip
