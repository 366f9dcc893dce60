#pragma once

#include "CachedLog.h"
#include "Glide.h"
#include "Section.h"
#include "Svf.h"

namespace cstrip
{

// High-pass and low-pass, each a second-order Butterworth with its own fade,
// its corner gliding in log frequency.
struct FilterSection : SectionFade
{
    struct Unit : SectionFade
    {
        Glide logFreq; // natural log of the corner in Hz
        Svf svf;
        double state[4] {}; // left ic1, left ic2, right ic1, right ic2
        bool highPassUnit = true;

        // What svf was last designed from; a NaN never matches, so the
        // first design always runs.
        double designedLogFreq = std::nan("");
        double designedRate = 0.0;
        bool designedHighPass = true;
        CachedLog logOf;

        void clearState() noexcept;
        // Runs the unit over a run of one or two channels (right may be null)
        // in place, advancing its fade per sample.
        void process(double* left, double* right, int length) noexcept;
    };

    double sampleRate = 48000.0;
    int glideTicks = 1;
    Unit highPass;
    Unit lowPass = makeLowPass(); // a low-pass already before the first prepare

    void prepare(double newSampleRate);
    void setTargets(const Params& p, bool snap);
    // On, fully faded in, and each unit either off and silent or on, fully
    // faded in and not gliding: setTargets(p, false) again with the record it
    // last took would change nothing.
    bool holdsTargets(const Params& p) const noexcept;
    void process(double* left, double* right, int numSamples, int phase);
    void snapToTargets();
    void clear();

    // Designs the unit at exp(unit.logFreq.current) for sampleRate and stores
    // it in state-variable form; does nothing when neither has changed.
    static void design(Unit& unit, double sampleRate) noexcept;

private:
    static Unit makeLowPass() noexcept
    {
        Unit u;
        u.highPassUnit = false;
        return u;
    }
};

} // namespace cstrip
