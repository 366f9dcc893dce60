#include "DeviceNote.h"

#include "Colours.h"
#include "StripLayout.h"

namespace vy::standalone
{
DeviceNote::DeviceNote() : DeviceNote("MIDI device note", "Hides this note about a MIDI device that did not answer.") {}

DeviceNote::DeviceNote(const juce::String& title, const juce::String& hideDescription)
{
    setOpaque(true);
    setLookAndFeel(&lookAndFeel);

    label.setFont(vy::LookAndFeel::bodyFont(13.0f));
    label.setColour(juce::Label::textColourId, vy::colours::warn);
    label.setMinimumHorizontalScale(0.7f);
    label.setTitle(title);

    hideButton.setTitle("Hide note");
    hideButton.setDescription(hideDescription);
    hideButton.addListener(this);

    addAndMakeVisible(label);
    addAndMakeVisible(hideButton);
}

DeviceNote::~DeviceNote()
{
    // The member look-and-feel is destroyed before this component's base, and
    // no component may still be using a look-and-feel when it goes.
    setLookAndFeel(nullptr);
}

void DeviceNote::paint(juce::Graphics& g) { strip::paint(g, *this, vy::colours::panel, vy::colours::outline); }

void DeviceNote::resized() { strip::layOut(*this, label, hideButton, 50); }

void DeviceNote::buttonClicked(juce::Button*)
{
    if (onHide)
        onHide();
}
} // namespace vy::standalone
