/*
 * Builds juce::MouseEvent values by hand, from the desktop's main mouse source, so tests can call
 * a component's mouse handlers directly with a chosen position, buttons and down point.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Synthetic mouse events for driving components without a display.
inline juce::MouseEvent mouseAt(juce::Component& c, juce::Point<float> pos, juce::ModifierKeys mods,
                                juce::Point<float> downPos, bool dragged = false, int clicks = 1)
{
    // One timestamp serves as both the event time and the mouse-down time.
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), pos, mods,
                            juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, downPos, now,
                            clicks, dragged);
}

inline const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };
