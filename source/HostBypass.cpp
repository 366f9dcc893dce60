#include "HostBypass.h"

void HostBypass::prepare(double sampleRate, int numChannels, bool bypassed)
{
    channels = std::max(0, numChannels);
    dry.assign(static_cast<size_t>(channels * sliceLength), 0.0f);
    fade.fadeStep = cstrip::fadeIncrement(sampleRate, 0.01);
    fade.on = ! bypassed;
    fade.snapFade();
}

void HostBypass::mix(juce::AudioBuffer<float>& buffer, int offset, int numSamples) noexcept
{
    const int numChannels = buffer.getNumChannels();
    for (int i = 0; i < numSamples; ++i)
    {
        fade.advanceFade();
        for (int ch = 0; ch < numChannels; ++ch)
        {
            float* out = buffer.getWritePointer(ch, offset);
            out[i] = static_cast<float>(cstrip::mixFade(dry[static_cast<size_t>(ch * sliceLength + i)], out[i], fade.fade));
        }
    }
}
