#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace vy::standalone
{
// A path's bytes as text for the user: a byte that is no part of a UTF-8
// character shows as the replacement character, and the rest stays as it is.
// (The path itself keeps its bytes: only the words shown use this.)
inline juce::String displayText(const std::string& bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();)
    {
        const auto lead = (unsigned char) bytes[i];
        const size_t length = lead < 0x80 ? 1 : lead >= 0xc2 && lead < 0xe0 ? 2 : lead >= 0xe0 && lead < 0xf0 ? 3
                            : lead >= 0xf0 && lead < 0xf5                   ? 4
                                                                            : 0;
        bool whole = length > 0 && i + length <= bytes.size();
        for (size_t k = 1; whole && k < length; ++k)
            whole = ((unsigned char) bytes[i + k] & 0xc0) == 0x80;
        if (whole && lead != 0)
        {
            text.append(bytes, i, length);
            i += length;
        }
        else
        {
            text += "\xef\xbf\xbd";
            ++i;
        }
    }
    return juce::String::fromUTF8(text.data(), (int) text.size());
}

// A path as the notices name it to the user.
inline juce::String quoted(const juce::File& file) { return "\"" + file.getFullPathName() + "\""; }

// An XML value as the settings file holds it: one line, no header, the
// framework's own form for XML stored in a property.
inline juce::String oneLine(const juce::XmlElement& element)
{
    return element.toString(juce::XmlElement::TextFormat().singleLine().withoutHeader());
}
} // namespace vy::standalone
