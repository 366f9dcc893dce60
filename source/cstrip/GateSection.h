#pragma once

#include "Section.h"

#include <cmath>

namespace cstrip
{

// Noise gate: peak detector with instant attack, open and close thresholds
// 4 dB apart, hold, a linear gain rise in the attack time and a fall that is
// a straight line in dB to the floor in the release time.
struct GateSection : SectionFade
{
    double sampleRate = 48000.0;
    double openThreshold = 0.0;
    double closeThreshold = 0.0;
    double floor = 1.0;          // closed gain, linear
    double attackStep = 1.0;     // gain rise per sample while open
    double releaseFactor = 1.0;  // gain factor per sample while closed
    double detectorDecay = 0.0;
    int holdSamples = 0;
    double envelope = 0.0;       // detector level, linear
    double gain = 1.0;           // last gain applied, floor..1
    int holdLeft = 0;
    bool open = false;
    double level = 0.0;          // meter level, linear
    double levelDecay = 0.0;

    // Threshold, range, attack, hold, release and rate the coefficients were
    // last computed from; the NaN never matches, so the first call computes.
    double computedFor[6] = { std::nan(""), 0.0, 0.0, 0.0, 0.0, 0.0 };

    void prepare(double newSampleRate);
    void setTargets(const Params& p, bool snap);
    // Nothing of the gate glides: once on and fully faded in, setTargets(p,
    // false) again with the record it last took changes nothing.
    bool holdsTargets(const Params&) const noexcept { return isSteady(); }
    void process(double* left, double* right, int numSamples, int phase);
    void snapToTargets();
    void clear();

private:
    void updateCoefficients(const Params& p);
};

} // namespace cstrip
