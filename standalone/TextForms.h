#pragma once

#include <juce_core/juce_core.h>

namespace vy::standalone
{
// A path as the notices name it to the user.
inline juce::String quoted(const juce::File& file) { return "\"" + file.getFullPathName() + "\""; }

// An XML value as the settings file holds it: one line, no header, the
// framework's own form for XML stored in a property.
inline juce::String oneLine(const juce::XmlElement& element)
{
    return element.toString(juce::XmlElement::TextFormat().singleLine().withoutHeader());
}
} // namespace vy::standalone
