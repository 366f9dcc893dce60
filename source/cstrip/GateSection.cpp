/*
 * Noise gate that follows the peak of the louder channel, opens above a threshold and closes 4 dB
 * lower after a hold, and moves its gain between the range floor and unity. updateCoefficients
 * turns the settings into per-sample steps only when a setting or the rate changes. process runs
 * the detector, the open, hold and close decision and the gain ramp per sample, mixed with the
 * section fade.
 */
#include "GateSection.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace cstrip
{

void GateSection::prepare(double newSampleRate)
{
    sampleRate = newSampleRate;
    fadeStep = fadeIncrement(sampleRate, 0.01);
    // One-pole decays with a 20 ms time constant for the detector and 100 ms for the meter level.
    detectorDecay = std::exp(-1.0 / (0.02 * sampleRate));
    levelDecay = std::exp(-1.0 / (0.1 * sampleRate));
    clear();
}

void GateSection::setTargets(const Params& p, bool)
{
    const bool wasIdle = isIdle();
    on = p.gateIn;
    updateCoefficients(p);
    // Clearing after the coefficients are computed makes a gate returning from idle start at the
    // new floor.
    if (wasIdle)
        clear();
}

void GateSection::updateCoefficients(const Params& p)
{
    const double settings[6] = { p.gateThr, p.gateRange, p.gateAtt, p.gateHold, p.gateRel, sampleRate };
    if (std::equal(std::begin(settings), std::end(settings), std::begin(computedFor)))
        return;
    std::copy(std::begin(settings), std::end(settings), std::begin(computedFor));

    const double thresholdDb = std::clamp(p.gateThr, -80.0, 0.0);
    openThreshold = std::pow(10.0, thresholdDb / 20.0);
    // The close threshold lies 4 dB below the open one, so a level between them keeps the current
    // state.
    closeThreshold = std::pow(10.0, (thresholdDb - 4.0) / 20.0);

    const double range = std::clamp(p.gateRange, 0.0, 80.0);
    floor = std::pow(10.0, -range / 20.0);

    const double attack = std::clamp(p.gateAtt, 0.1, 50.0) * 0.001 * sampleRate;
    // The gain rises linearly from floor to 1 over the attack samples; 0.5 ms at 48 kHz is 24
    // samples, and with range 30 dB (floor about 0.0316) the step is about 0.0403.
    attackStep = attack > 1.0 ? (1.0 - floor) / attack : 1.0 - floor;

    holdSamples = static_cast<int>(std::lround(std::clamp(p.gateHold, 0.0, 500.0) * 0.001 * sampleRate));

    const double release = std::clamp(p.gateRel, 5.0, 2000.0) * 0.001 * sampleRate;
    // Per-sample factor that falls range dB in release samples: 30 dB over 150 ms at 48 kHz is
    // 7200 samples, about -0.0042 dB each.
    releaseFactor = std::pow(10.0, (release > 1.0 ? -range / release : -range) / 20.0);
}

void GateSection::process(double* left, double* right, int numSamples, int)
{
    for (int i = 0; i < numSamples; ++i)
    {
        advanceFade();

        const double inL = left[i];
        const double inR = right != nullptr ? right[i] : 0.0;
        const double peak = std::max(std::abs(inL), std::abs(inR));

        envelope = peak > envelope ? peak : envelope * detectorDecay;
        level = peak > level ? peak : level * levelDecay;

        // The gain keeps rising through the hold and only falls once the gate closes.
        bool rise = true;
        if (envelope >= openThreshold)
        {
            open = true;
            holdLeft = holdSamples;
        }
        else if (open && envelope >= closeThreshold)
        {
            // Back above the close threshold: the hold starts again.
            holdLeft = holdSamples;
        }
        else if (open && holdLeft > 0)
        {
            --holdLeft;
        }
        else
        {
            open = false;
            rise = false;
        }

        if (rise)
            gain = gain + attackStep >= 1.0 ? 1.0 : gain + attackStep;
        else
            gain = std::max(gain * releaseFactor, floor);

        left[i] = mixFade(inL, inL * gain, fade);
        if (right != nullptr)
            right[i] = mixFade(inR, inR * gain, fade);
    }

    // An infinite input would hold the detectors above every threshold, the
    // gate open for good, while the output it passes looks normal again.
    if (isIdle() || ! std::isfinite(envelope + level))
        clear();
}

void GateSection::snapToTargets()
{
    snapFade();
}

void GateSection::clear()
{
    open = false;
    envelope = 0.0;
    holdLeft = 0;
    level = 0.0;
    // The gain rests at the floor, so a newly active gate starts closed and opens along the attack
    // ramp.
    gain = floor;
}

} // namespace cstrip
