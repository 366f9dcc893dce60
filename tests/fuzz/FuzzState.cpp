// Any bytes handed to setStateInformation: no crash, no hang, nothing
// non-finite reaches the parameters or the audio, and the save that follows
// reads back, loads into a fresh processor and saves the same bytes there.

#include "FuzzSupport.h"

#include <cmath>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto& proc = fuzzsupport::processor();
    proc.setStateInformation(data, static_cast<int>(size));

    for (auto* param : proc.getParameters())
        fuzzsupport::check(std::isfinite(param->getValue()), "finite parameter");

    fuzzsupport::processAndCheck(proc);

    juce::MemoryBlock saved;
    proc.getStateInformation(saved);
    auto xml = juce::AudioProcessor::getXmlFromBinary(saved.getData(), static_cast<int>(saved.getSize()));
    fuzzsupport::check(xml != nullptr, "saved state reads back");
    fuzzsupport::check(std::isfinite(xml->getDoubleAttribute("autoMatchDb")), "finite saved match offset");

    std::unique_ptr<juce::AudioProcessor> fresh(createPluginFilter());
    fresh->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    juce::MemoryBlock again;
    fresh->getStateInformation(again);
    fuzzsupport::check(again == saved, "fresh processor saves the same bytes");
    return 0;
}
