#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include "cstrip/SectionFade.h"

#include <algorithm>
#include <vector>

// A host's bypass of the whole strip. Switching fades between the processed
// signal and the input over 10 ms, as a section switch does, so nothing
// clicks; fully bypassed, the strip does not run and the input passes
// untouched, bit for bit. No latency either way.
class HostBypass
{
public:
    // Allocates: not on the audio thread.
    void prepare(double sampleRate, int numChannels, bool bypassed);

    // Audio thread. process(buffer) runs the strip on a buffer in place.
    template <typename Process>
    void run(juce::AudioBuffer<float>& buffer, bool bypassed, Process&& process)
    {
        fade.on = ! bypassed;
        if (fade.isSteady() || buffer.getNumChannels() > channels)
        {
            fade.snapFade();
            if (fade.on)
                process(buffer);
            return;
        }
        if (fade.isIdle())
            return;

        const int numSamples = buffer.getNumSamples();
        const int numChannels = buffer.getNumChannels();
        for (int offset = 0; offset < numSamples; offset += sliceLength)
        {
            const int m = std::min(sliceLength, numSamples - offset);
            for (int ch = 0; ch < numChannels; ++ch)
                std::copy_n(buffer.getReadPointer(ch, offset), m, dry.data() + ch * sliceLength);
            juce::AudioBuffer<float> slice(buffer.getArrayOfWritePointers(), numChannels, offset, m);
            process(slice);
            mix(buffer, offset, m);
        }
    }

private:
    void mix(juce::AudioBuffer<float>& buffer, int offset, int numSamples) noexcept;

    static constexpr int sliceLength = 256;
    cstrip::SectionFade fade;
    int channels = 0;
    // The input of the slice being processed, channel after channel.
    std::vector<float> dry;
};
