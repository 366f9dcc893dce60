#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Reads a state blob (the framework's binary XML) that came from outside: a
// host, a state file or the settings file. The framework's own reader walks
// past the end of malformed UTF-8, so the text is checked first; anything
// that is not a well-formed blob gives nullptr.
std::unique_ptr<juce::XmlElement> stateXmlFromBinary(const void* data, int sizeInBytes);
