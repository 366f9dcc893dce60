#pragma once

#include <juce_core/juce_core.h>

namespace vy
{
// Splits a resource variable name such as "knobDrive2x_png" into its art name,
// density and lower-case extension. Returns false, leaving the outputs
// untouched, when the name has no extension part; false also when the art
// name would be empty (the outputs are then written).
bool splitResourceName(const juce::String& variableName, juce::String& artName, int& scale, juce::String& extension);
} // namespace vy
