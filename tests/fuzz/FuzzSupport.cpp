#include "FuzzSupport.h"

#include <cmath>
#include <cstdlib>

namespace fuzzsupport
{
TarnwickProcessor& processor()
{
    static juce::ScopedJuceInitialiser_GUI framework;
    static std::unique_ptr<TarnwickProcessor> proc = []
    {
        std::unique_ptr<TarnwickProcessor> p(static_cast<TarnwickProcessor*>(createPluginFilter()));
        p->setRateAndBufferSizeDetails(48000.0, 256);
        p->prepareToPlay(48000.0, 256);
        return p;
    }();
    return *proc;
}

void processAndCheck(TarnwickProcessor& p)
{
    static juce::AudioBuffer<float> buffer(2, 256);
    static juce::MidiBuffer midi;
    static juce::Random random(1);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 256; ++i)
            buffer.setSample(ch, i, random.nextFloat() * 2.0f - 1.0f);

    p.processBlock(buffer, midi);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 256; ++i)
            if (! std::isfinite(buffer.getSample(ch, i)))
                std::abort();
}
} // namespace fuzzsupport
