#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Mouse and key events fed to a window through the framework's own input
// path (the peer), as the window system's events reach it: hit-testing, the
// framework's focus handling on a press, key listeners and Tab traversal all
// run as they do for a user.
struct RealInput
{
    explicit RealInput(juce::ComponentPeer& p) : peer(p) {}

    juce::Point<float> inPeer(juce::Component& c, juce::Point<int> local) const
    {
        return peer.getComponent().getLocalPoint(&c, local).toFloat();
    }

    void move(juce::Component& c, juce::Point<int> local, juce::ModifierKeys buttons = {})
    {
        send(inPeer(c, local), buttons);
    }

    void press(juce::Component& c, juce::Point<int> local) { move(c, local, leftButton()); }
    void release(juce::Component& c, juce::Point<int> local) { move(c, local); }

    void click(juce::Component& c, juce::Point<int> local)
    {
        press(c, local);
        release(c, local);
    }

    void clickCentre(juce::Component& c) { click(c, c.getLocalBounds().getCentre()); }

    bool key(const juce::KeyPress& k)
    {
        juce::ModifierKeys::currentModifiers = k.getModifiers();
        const bool used = peer.handleKeyPress(k);
        juce::ModifierKeys::currentModifiers = {};
        return used;
    }

    bool key(int code, juce::ModifierKeys mods = {}) { return key(juce::KeyPress(code, mods, 0)); }

    static juce::ModifierKeys leftButton() { return juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier); }

private:
    void send(juce::Point<float> at, juce::ModifierKeys buttons)
    {
        // The window system updates the held buttons before it reports the event.
        juce::ModifierKeys::currentModifiers = buttons;
        time += 1000; // presses far enough apart for the framework to count no double-click
        peer.handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, at, buttons,
                              juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                              time);
    }

    juce::ComponentPeer& peer;
    juce::int64 time = juce::Time::currentTimeMillis();
};
