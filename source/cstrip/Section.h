#pragma once

#include "Params.h"
#include "SectionFade.h"

namespace cstrip
{

// What every section of the chain offers. Sections are plain data of fixed
// size: the chain is copied whole when the processor crossfades two orders.
//   prepare(sampleRate)            rate-dependent constants, signal state cleared
//   setTargets(params, snap)       switches, glide targets, designs
//   process(left, right, n, phase) in place; right is null for mono
//   snapToTargets()                every fade, glide and crossfade finished
//   clear()                        signal state zeroed (idle sections hold it so)
// The shared fade bookkeeping lives in SectionFade.

// Runs the fade-only part of a section over a block whose wet signal equals
// its dry signal; used while a section has no processing of its own.
inline void runFadeOnly(SectionFade& s, int numSamples)
{
    for (int i = 0; i < numSamples; ++i)
        s.advanceFade();
}

} // namespace cstrip
