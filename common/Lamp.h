#pragma once

#include "Skin.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vy
{
// An indicator light with four states, drawn from the skin's "lamp" film strip
// when there is one and by code otherwise. Static text for assistive
// technology, described as "<title>: <word>".
class Lamp : public juce::Component
{
public:
    enum class State
    {
        off = 0,
        warnLit = 1,
        goodLit = 2,
        accentLit = 3
    };

    explicit Lamp(const juce::String& title);

    void setState(State s, const juce::String& text);
    State getState() const { return state; }

    void paint(juce::Graphics&) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    const Skin* skin = nullptr;

protected:
    // Tells assistive technology that the description changed. Its own
    // function so that a test can count the announcements, which the Linux
    // accessibility layer swallows.
    virtual void announceChange();

private:
    State state = State::off;
};
} // namespace vy
