/*
 * Makes the readout start hidden, ignore clicks and stay out of accessibility; its text and paint
 * calls are empty.
 */
#include "DevReadout.h"

namespace vy
{
DevReadout::DevReadout()
{
    setInterceptsMouseClicks(false, false);
    setAccessible(false);
    setVisible(false);
}

void DevReadout::setText(const juce::String&) {}

void DevReadout::paint(juce::Graphics&) {}
} // namespace vy
