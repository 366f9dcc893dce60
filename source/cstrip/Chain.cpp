#include "Chain.h"

#include <cmath>

namespace cstrip
{

void Chain::prepare(double sampleRate)
{
    drive.prepare(sampleRate);
    filters.prepare(sampleRate);
    gate.prepare(sampleRate);
    eq.prepare(sampleRate);
    comp.prepare(sampleRate);
}

void Chain::setTargets(const Params& p, bool snap)
{
    const unsigned idleBefore = idleSections();
    drive.setTargets(p, snap);
    filters.setTargets(p, snap);
    gate.setTargets(p, snap);
    eq.setTargets(p, snap);
    comp.setTargets(p, snap);

    // Idle before and after: such a call snapped the section to the record,
    // and snapping again to the same record gives the same section.
    idleAfterTargets = idleBefore & idleSections();
}

unsigned Chain::idleSections() const noexcept
{
    return (drive.isIdle() ? 1u << driveId : 0u) | (filters.isIdle() ? 1u << filtersId : 0u)
           | (gate.isIdle() ? 1u << gateId : 0u) | (eq.isIdle() ? 1u << eqId : 0u) | (comp.isIdle() ? 1u << compId : 0u);
}

namespace
{
template <typename Section>
bool sectionHolds(const Section& s, int id, unsigned idleAfterTargets, const Params& p) noexcept
{
    // A section that went idle since the call (a fade-out ending) would be
    // snapped by the next one, so only one idle throughout counts.
    if (s.isIdle())
        return (idleAfterTargets & (1u << id)) != 0;
    return s.holdsTargets(p);
}
} // namespace

bool Chain::holdsTargets(const Params& p) const noexcept
{
    return sectionHolds(drive, driveId, idleAfterTargets, p) && sectionHolds(filters, filtersId, idleAfterTargets, p)
           && sectionHolds(gate, gateId, idleAfterTargets, p) && sectionHolds(eq, eqId, idleAfterTargets, p)
           && sectionHolds(comp, compId, idleAfterTargets, p);
}

namespace
{
template <typename Section>
void runSection(Section& s, double* left, double* right, int numSamples, int phase)
{
    if (s.isIdle())
        return;
    s.process(left, right, numSamples, phase);
    // A NaN or infinity in the input stays in a section's filter or detector
    // memory and would keep it from sounding again; the run's last sample
    // shows it, and the section starts again clean.
    if (numSamples < 1)
        return;
    const double last = left[numSamples - 1] + (right != nullptr ? right[numSamples - 1] : 0.0);
    if (! std::isfinite(last))
        s.clear();
}
} // namespace

void Chain::process(double* left, double* right, int numSamples, int phase)
{
    for (const int id : order)
    {
        switch (id)
        {
            case driveId:   runSection(drive, left, right, numSamples, phase); break;
            case filtersId: runSection(filters, left, right, numSamples, phase); break;
            case gateId:    runSection(gate, left, right, numSamples, phase); break;
            case eqId:      runSection(eq, left, right, numSamples, phase); break;
            case compId:    runSection(comp, left, right, numSamples, phase); break;
            default: break;
        }
    }
}

bool Chain::isIdle() const noexcept
{
    return drive.isIdle() && filters.isIdle() && gate.isIdle() && eq.isIdle() && comp.isIdle();
}

void Chain::snapToTargets()
{
    drive.snapToTargets();
    filters.snapToTargets();
    gate.snapToTargets();
    eq.snapToTargets();
    comp.snapToTargets();
}

void Chain::setOrder(int index) noexcept
{
    orderIndex = index < 0 ? 0 : (index >= numOrders ? numOrders - 1 : index);
    for (int pos = 0; pos < numSections; ++pos)
        order[pos] = orderTable[orderIndex][pos];
}

} // namespace cstrip
