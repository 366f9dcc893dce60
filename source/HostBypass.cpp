/*
 * Crossfades the processed signal with the dry input. prepare sizes the dry store and the fade,
 * and mix blends each slice that run has just processed.
 */
#include "HostBypass.h"

#include <array>

void HostBypass::prepare(double sampleRate, int numChannels, bool bypassed)
{
    channels = std::max(0, numChannels);
    // Holds one slice per channel; run skips the fade for any buffer with more channels than this.
    dry.assign(static_cast<size_t>(channels * sliceLength), 0.0f);
    fade.fadeStep = cstrip::fadeIncrement(sampleRate, 0.01);
    fade.on = ! bypassed;
    fade.snapFade();
}

void HostBypass::mix(juce::AudioBuffer<float>& buffer, int offset, int numSamples) noexcept
{
    // One fade for every channel, advanced once per sample.
    std::array<double, sliceLength> fades;
    for (int i = 0; i < numSamples; ++i)
    {
        fade.advanceFade();
        fades[static_cast<size_t>(i)] = fade.fade;
    }
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        float* out = buffer.getWritePointer(ch, offset);
        const float* in = dry.data() + ch * sliceLength;
        for (int i = 0; i < numSamples; ++i)
            out[i] = static_cast<float>(cstrip::mixFade(in[i], out[i], fades[static_cast<size_t>(i)]));
    }
}
