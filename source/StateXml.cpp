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

// Where a markup part that opens at `at` ends: a comment, character data or
// an instruction, or a tag (whose quoted values and inner markup may hold a
// '>'); npos where it is left open.
size_t endOfMarkup(std::string_view text, size_t at)
{
    const auto rest = text.substr(at);
    const auto after = [&text](size_t from, std::string_view close)
    {
        const auto found = text.find(close, from);
        return found == std::string_view::npos ? found : found + close.size();
    };
    if (rest.rfind("<!--", 0) == 0)
        return after(at + 4, "-->");
    if (rest.rfind("<![CDATA[", 0) == 0)
        return after(at + 9, "]]>");
    if (rest.rfind("<?", 0) == 0)
        return after(at + 2, "?>");
    if (rest.rfind("</", 0) == 0)
        return after(at + 2, ">");
    for (++at; at < text.size();)
    {
        const char c = text[at];
        if (c == '>')
            return at + 1;
        if (c == '"' || c == '\'')
            at = after(at + 1, std::string_view(&text[at], 1));
        else if (c == '<' && (text.substr(at).rfind("<!--", 0) == 0 || text.substr(at).rfind("<?", 0) == 0))
            at = endOfMarkup(text, at);
        else
            ++at;
        if (at == std::string_view::npos)
            return at;
    }
    return std::string_view::npos;
}

// The framework's parser never returns from a processing instruction inside
// an element that is followed by text (after any white space, comments and
// further instructions): it steps back to the instruction to read the text
// and stops there again. Comments alone it reads through, and instructions
// inside a tag or followed by markup too, so only that one form is refused.
bool stallsTheParser(std::string_view text)
{
    size_t at = 0;
    while ((at = text.find('<', at)) != std::string_view::npos)
    {
        const auto end = endOfMarkup(text, at);
        if (end == std::string_view::npos)
            return false; // left open: the parser runs out of input and gives up
        if (text.substr(at).rfind("<?", 0) == 0 && at > 0)
        {
            const auto next = skipSpaceAndMarkup(text, end);
            if (next != std::string_view::npos && next < text.size() && text[next] != '<')
                return true;
        }
        at = end;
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
