#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vy
{
// The keys that press a focused button: Return, which the framework's buttons
// (JUCE 7.0.5) answer by themselves, and Space, which they ignore.
bool isClickKey(const juce::KeyPress& key);

// Clicks an enabled button for a key that presses it; true when it did.
bool clickOnKey(juce::Button& button, const juce::KeyPress& key);
} // namespace vy
