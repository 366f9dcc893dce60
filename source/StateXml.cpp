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

bool isParserSpace(char c)
{
    return c == ' ' || (c >= 9 && c <= 13);
}

// Skips what the framework's parser skips between the parts of a document:
// white space, comments and processing instructions. Returns npos where one
// of them is left open (the parser then runs out of input and gives up).
size_t skipSpaceAndMarkup(std::string_view text, size_t at)
{
    for (;;)
    {
        while (at < text.size() && isParserSpace(text[at]))
            ++at;
        const auto rest = text.substr(std::min(at, text.size()));
        if (rest.rfind("<!--", 0) == 0)
        {
            const auto close = text.find("-->", at + 4);
            if (close == std::string_view::npos)
                return close;
            at = close + 3;
        }
        else if (rest.rfind("<?", 0) == 0)
        {
            const auto close = text.find("?>", at + 2);
            if (close == std::string_view::npos)
                return close;
            at = close + 2;
        }
        else
            return at;
    }
}

// The framework's parser never returns from a processing instruction inside
// an element that is followed by text (after any white space, comments and
// further instructions): it steps back to the instruction to read the text
// and stops there again. Comments alone it reads through, and instructions
// followed by markup too, so only that form is refused. It is looked for at
// every "<?" past the first byte, also inside comments, character data and
// attribute values: the parser carries on after a malformed tag and can then
// meet such text as markup, so no reading of the document's structure is
// trusted to rule it out. (At the first byte an instruction is the prolog,
// which the parser reads through or gives up on.)
bool stallsTheParser(std::string_view text)
{
    for (size_t at = text.find("<?", 1); at != std::string_view::npos; at = text.find("<?", at + 1))
    {
        const auto close = text.find("?>", at + 2);
        if (close == std::string_view::npos)
            return false; // the parser runs out of input there and gives up
        const auto next = skipSpaceAndMarkup(text, close + 2);
        if (next != std::string_view::npos && next < text.size() && text[next] != '<')
            return true;
    }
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

    std::string_view view(text, static_cast<size_t>(textBytes));
    view = view.substr(0, view.find('\0'));
    if (stallsTheParser(view))
        return nullptr;

    auto xml = juce::AudioProcessor::getXmlFromBinary(data, sizeInBytes);
    if (xml != nullptr && repeatsAnAttribute(*xml))
        return nullptr;
    return xml;
}
