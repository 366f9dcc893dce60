#include "StateXml.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <string_view>

namespace
{
// An attribute named twice makes a document not well-formed, yet the
// framework's parser takes it, and its tree then holds the name twice: it
// reads the first and writes the last, so a save would not store what plays.
// A "base64:" name stands for the name after the prefix.
bool repeatsAnAttribute(const juce::XmlElement& element)
{
    juce::StringArray names;
    for (int i = 0; i < element.getNumAttributes(); ++i)
    {
        auto name = element.getAttributeName(i);
        if (name.startsWith("base64:"))
            name = name.substring(7);
        if (names.contains(name))
            return true;
        names.add(name);
    }
    for (auto* child : element.getChildIterator())
        if (repeatsAnAttribute(*child))
            return true;
    return false;
}
} // namespace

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
    const auto* text = reinterpret_cast<const char*>(bytes + headerSize);
    if (! juce::CharPointer_UTF8::isValidString(text, textBytes))
        return nullptr;

    // The framework's parser loops forever on a comment or processing
    // instruction followed by text. A blob the processor wrote has neither
    // beyond its leading declaration, so a blob holding one is refused.
    std::string_view view(text, static_cast<size_t>(textBytes));
    view = view.substr(0, view.find('\0'));
    if (view.rfind("<?xml", 0) == 0)
        view.remove_prefix(std::min(view.size(), view.find("?>") + 2));
    if (view.find("<?") != std::string_view::npos || view.find("<!--") != std::string_view::npos)
        return nullptr;

    auto xml = juce::AudioProcessor::getXmlFromBinary(data, sizeInBytes);
    if (xml != nullptr && repeatsAnAttribute(*xml))
        return nullptr;
    return xml;
}
