#pragma once

#include "CachedLog.h"
#include "FilterDesign.h"
#include "Glide.h"
#include "Section.h"
#include "Svf.h"

#include <cmath>

namespace cstrip
{

// Q of an equaliser bell: wide for small gains, narrower for large ones,
// from 0.4 at 0 dB to 2 at 15 dB either way.
double bellQ(double gainDb) noexcept;

// One equaliser band: two design slots so that a shelf/bell change can
// crossfade from the old shape to the new.
struct EqBand
{
    Glide logFreq; // natural log of the band frequency in Hz
    Glide gainDb;
    int kinds[2] = { bell, bell };
    bool switchable = false;
    int slot = 1;
    int previousSlot = 1;
    double slotMix = 1.0; // crossfade position from previousSlot to slot
    Svf svf[2];
    double state[2][4] {}; // per slot: left ic1, left ic2, right ic1, right ic2

    // What each slot was last designed from; a NaN never matches, so the
    // first design always runs.
    struct DesignKey
    {
        double logFreq = std::nan("");
        double gainDb = 0.0;
        double sampleRate = 0.0;
        int kind = bell;
    };
    DesignKey designed[2];
    CachedLog logOf;

    void design(int which, double sampleRate) noexcept;
    void clearSlot(int which) noexcept;
    bool crossfading() const noexcept { return slotMix < 1.0; }
    // Runs the band over one or two channels (right may be null) in place.
    void process(double* left, double* right, int length, double slotMixStep) noexcept;
};

// Four bands (low, low-mid, high-mid, high); the outer two are shelves or
// bells. Frequencies glide in log frequency, gains in dB.
struct EqSection : SectionFade
{
    static constexpr int numBands = 4;

    double sampleRate = 48000.0;
    int glideTicks = 1;
    double slotMixStep = 0.001;
    EqBand bands[numBands];

    void prepare(double newSampleRate);
    void setTargets(const Params& p, bool snap);
    // On, fully faded in, no band gliding or crossfading and no shape request
    // waiting: setTargets(p, false) again with the record it last took would
    // change nothing.
    bool holdsTargets(const Params& p) const noexcept;
    void process(double* left, double* right, int numSamples, int phase);
    void snapToTargets();
    void clear();
};

} // namespace cstrip
