/*
 * This platform's notice routine; every call leaves the graphics context untouched.
 */
#include "AsioNotice.h"

namespace vy
{
void drawAsioNotice(juce::Graphics&, juce::Rectangle<int>, juce::Colour) {}
} // namespace vy
