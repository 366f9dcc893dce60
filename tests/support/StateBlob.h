#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace tarnwicktest
{
// A state blob as the processor reads one, naming a single parameter (the
// others keep their values when it is loaded).
inline juce::MemoryBlock stateBlobWith(const char* parameterId, double value)
{
    juce::XmlElement xml("STATE");
    auto* param = xml.createNewChildElement("PARAM");
    param->setAttribute("id", parameterId);
    param->setAttribute("value", value);
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary(xml, blob);
    return blob;
}
} // namespace tarnwicktest
