#pragma once

#include "AutoMakeup.h"
#include "Glide.h"
#include "InputsKey.h"
#include "KWeighting.h"
#include "Section.h"

namespace cstrip
{

// Feed-forward peak compressor with a 6 dB soft knee and attack and release
// in the dB domain. Automatic makeup adds a table estimate for the threshold
// and ratio plus a learnt correction, matchDb, that brings the gain-reduced
// signal back to the input's K-weighted loudness.
struct CompSection : SectionFade
{
    double sampleRate = 48000.0;
    Glide outGain; // linear makeup gain, stepped per sample over 32 samples
    double thresholdDb = -20.0;
    double ratio = 4.0;
    double slope = -0.75; // gain change per dB over the threshold
    double attackCoef = 0.0;
    double releaseCoef = 0.0;
    double makeupDb = 0.0;
    bool autoMakeup = false;
    double gainReductionDb = 0.0; // smoothed gain change, 0 or below

    Biquad kShelf;
    Biquad kHighPass;
    // Per weighted signal (input left, input right, output left, output
    // right): shelf s1, s2, then high-pass s1, s2.
    double kState[16] = {};
    double sumIn = 0.0; // K-weighted energy since the last tick
    double sumOut = 0.0;
    int tickSamples = 0;
    // Three cascades of two one-poles: input energy, output energy, table
    // estimate, and the cascade's response to a constant 1.
    double smoothers[8] = {};
    double elapsed = 0.0; // seconds of measured signal since resetMatch
    double matchDb = 0.0; // learnt loudness correction, within +-18 dB
    double matchStart = 0.0;
    double tableMakeupDb = 0.0;
    double manualMakeupDb = 0.0;
    double slowCoef = 1.0; // per tick, 2 s
    double fastCoef = 1.0; // per tick, 50 ms

    // Derived from the settings: the table estimate they ask for, and the
    // peak level where the knee starts (below it the curve is flat at 0 dB).
    double tableTargetDb = 0.0;
    double kneeStartPeak = 0.0;
    InputsKey<2> curveKey; // threshold and ratio behind the two above
    InputsKey<3> timesKey; // attack, release and sample rate behind the coefficients

    void prepare(double newSampleRate);
    void setTargets(const Params& p, bool snap);
    // While on, setTargets(p, false) derives everything from the record alone
    // (the makeup ramp moves in process); once fully faded in, a repeat with
    // the record it last took changes nothing.
    bool holdsTargets(const Params&) const noexcept { return isSteady(); }
    void process(double* left, double* right, int numSamples, int phase);
    void snapToTargets();
    void clear();

    // Restarts the loudness measurement from db.
    void resetMatch(double db) noexcept;

    static constexpr double kneeWidthDb = 6.0;

    // Static curve: gain change in dB for a level this far over the threshold.
    // Every part is computed and one picked: the level wanders across the
    // knee at random, where branches would mispredict. Written as selects, a
    // loop over a run of levels becomes vector code.
    double staticCurveDb(double overDb) const noexcept
    {
        const double halfKnee = 0.5 * kneeWidthDb;
        const double x = overDb + halfKnee;
        const double knee = slope * x * x / (2.0 * kneeWidthDb);
        const double line = slope * overDb; // also where overDb is NaN
        return overDb < -halfKnee ? 0.0 : (overDb <= halfKnee ? knee : line);
    }

private:
    void controlTick() noexcept;

    template <bool stereo>
    void processBlock(double* left, double* right, int numSamples, int phase) noexcept;

    // One run between control ticks (at most tickLength samples), in place.
    template <bool stereo>
    void processRun(double* left, double* right, int n) noexcept;

    // The runs of a block with automatic makeup, which measures loudness.
    template <bool stereo>
    void processRunsMeasured(double* left, double* right, int numSamples, int phase) noexcept;

    // The static curve's gain changes in dB for a run of at most tickLength
    // samples; work is room for n values.
    template <bool stereo>
    void detect(const double* left, const double* right, int n, double* targets, double* work) const noexcept;

    // The gains and the makeup ramp applied to a run, with the section's fade.
    template <bool stereo>
    void applyGains(double* left, double* right, const double* gains, const double* makeup, int n) noexcept;
};

} // namespace cstrip
