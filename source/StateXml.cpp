#include "StateXml.h"

#include <juce_audio_processors/juce_audio_processors.h>

std::unique_ptr<juce::XmlElement> stateXmlFromBinary(const void* data, int sizeInBytes)
{
    constexpr int headerSize = 8;
    constexpr uint32_t magic = 0x21324356;
    if (data == nullptr || sizeInBytes <= headerSize)
        return nullptr;

    const auto* bytes = static_cast<const uint8_t*>(data);
    if (juce::ByteOrder::littleEndianInt(bytes) != magic)
        return nullptr;

    const auto length = static_cast<int>(juce::ByteOrder::littleEndianInt(bytes + 4));
    if (length <= 0)
        return nullptr;

    const int textBytes = std::min(length, sizeInBytes - headerSize);
    if (! juce::CharPointer_UTF8::isValidString(reinterpret_cast<const char*>(bytes + headerSize), textBytes))
        return nullptr;

    return juce::AudioProcessor::getXmlFromBinary(data, sizeInBytes);
}
