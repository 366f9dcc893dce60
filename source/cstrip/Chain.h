#pragma once

#include "CompSection.h"
#include "DriveSection.h"
#include "EqSection.h"
#include "FilterSection.h"
#include "GateSection.h"
#include "Order.h"
#include "Params.h"

namespace cstrip
{

// One complete channel strip: five sections run one after the other in a
// settable order. Plain fixed-size data that points nowhere outside itself,
// so the processor can copy a whole chain to crossfade between two orders.
struct Chain
{
    int order[numSections] = { 0, 1, 2, 3, 4 };
    int orderIndex = 0;

    DriveSection drive;
    FilterSection filters;
    GateSection gate;
    EqSection eq;
    CompSection comp;

    // Which sections (bit per id) were idle both before and after the last
    // setTargets: process skips them, so they still hold what that call left.
    unsigned idleAfterTargets = 0;

    void prepare(double sampleRate);
    void setTargets(const Params& p, bool snap);

    // Whether setTargets(p, false) would change nothing, given that the last
    // call took this same record: every section is either idle since that
    // call or on and at rest with nothing gliding, fading or waiting.
    bool holdsTargets(const Params& p) const noexcept;

    // Processes numSamples in place; right is null for mono. phase is the
    // position of the first sample within the 32-sample control tick grid.
    void process(double* left, double* right, int numSamples, int phase);

    bool isIdle() const noexcept;
    unsigned idleSections() const noexcept; // bit per section id
    void snapToTargets();

    // Takes a row of the order table as the running order.
    void setOrder(int index) noexcept;
};

} // namespace cstrip
