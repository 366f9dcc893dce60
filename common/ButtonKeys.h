#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vy
{
// The keys that press a focused button: Return, which the framework's buttons
// (JUCE 7.0.5) answer by themselves, and Space, which they ignore.
bool isClickKey(const juce::KeyPress& key);

// Clicks an enabled button for a key that presses it; true when it did.
// Nothing happens while the mouse holds the button (see waitsForRelease).
bool clickOnKey(juce::Button& button, const juce::KeyPress& key);

// Whether a key must do nothing because the mouse holds `control`: the
// release decides what the press does, so the keys that would press the
// control, step it or move the focus away from it (the arrows, Page Up and
// Down, Home, End, Space, Return and Tab, with any modifier) wait for it.
// A control's key handling takes such a key and drops it.
bool waitsForRelease(const juce::Component& control, const juce::KeyPress& key);
} // namespace vy
