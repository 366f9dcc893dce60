#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "LookAndFeel.h"

namespace vy::standalone
{
// The strip above the editor that tells the user about a saved MIDI device
// that did not answer, drawn in the kit's house style, with a button to hide
// the note. The note that the settings cannot be saved is one too, with its
// own words for assistive technology.
class DeviceNote : public juce::Component, private juce::Button::Listener
{
public:
    static constexpr int height = 40;

    DeviceNote();
    DeviceNote(const juce::String& title, const juce::String& hideDescription);
    ~DeviceNote() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    std::function<void()> onHide;
    vy::LookAndFeel lookAndFeel;
    juce::Label label;
    juce::TextButton hideButton { "OK" };

private:
    void buttonClicked(juce::Button*) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DeviceNote)
};
} // namespace vy::standalone
