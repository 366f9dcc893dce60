// Any bytes handed to setStateInformation: no crash, no hang, nothing
// non-finite reaches the parameters or the audio, and what loads saves again.

#include "FuzzSupport.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto& proc = fuzzsupport::processor();
    proc.setStateInformation(data, static_cast<int>(size));

    for (auto* param : proc.getParameters())
        if (! std::isfinite(param->getValue()))
            std::abort();

    fuzzsupport::processAndCheck(proc);

    juce::MemoryBlock saved;
    proc.getStateInformation(saved);
    auto xml = juce::AudioProcessor::getXmlFromBinary(saved.getData(), static_cast<int>(saved.getSize()));
    if (xml == nullptr || ! std::isfinite(xml->getDoubleAttribute("autoMatchDb")))
        std::abort();
    return 0;
}
