#include "FuzzSupport.h"

#include <cmath>

namespace fuzzsupport
{
TarnwickProcessor& processor()
{
    // Both live until the process ends: the fuzzer leaves through exit(),
    // and tearing the framework down from static destructors then races
    // its own shutdown.
    static auto* framework = new juce::ScopedJuceInitialiser_GUI();
    static auto* proc = []
    {
        auto* p = static_cast<TarnwickProcessor*>(createPluginFilter());
        p->setRateAndBufferSizeDetails(48000.0, 256);
        p->prepareToPlay(48000.0, 256);
        return p;
    }();
    juce::ignoreUnused(framework);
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
            check(std::isfinite(buffer.getSample(ch, i)), "finite output");
}
} // namespace fuzzsupport
