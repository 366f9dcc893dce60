#include "SettingsComponent.h"

namespace vy::standalone
{
SettingsComponent::SettingsComponent(PluginHolder& holder, int maxInputs, int maxOutputs)
    : owner(holder),
      // The framework's MIDI input list opens devices on the message thread:
      // the holder's own list takes its place.
      deviceSelector(holder.deviceManager, 0, maxInputs, 0, maxOutputs, false,
                     holder.processor != nullptr && holder.processor->producesMidi(), true, false),
      midiInputs(holder.midiInputs.get())
{
    setOpaque(true);
    muteToggle.setClickingTogglesState(true);
    muteToggle.getToggleStateValue().referTo(owner.shouldMuteInput);

    addAndMakeVisible(deviceSelector);
    addAndMakeVisible(midiInputs);
    midiInputsLabel.setJustificationType(juce::Justification::topRight);
    midiInputsLabel.attachToComponent(&midiInputs, true);
    midiInputs.onDevicesChanged = [this] { setToRecommendedSize(); };
    if (owner.feedbackPossible)
    {
        addAndMakeVisible(muteToggle);
        addAndMakeVisible(muteLabel);
        muteLabel.attachToComponent(&muteToggle, true);
    }
}

void SettingsComponent::paint(juce::Graphics& g)
{
    g.fillAll(getLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId));
}

void SettingsComponent::resized()
{
    layOut();

    // The selector takes the height its lists get from the room it is given,
    // and the dialog sets the content's final width only as it shows: the
    // content follows at once, so no frame shows it too tall or cut short.
    if (fitting)
        return;
    const juce::ScopedValueSetter<bool> guard(fitting, true);
    for (int round = 0; round < 3 && getHeight() != recommendedHeight(); ++round)
        setSize(getWidth(), recommendedHeight());
}

void SettingsComponent::layOut()
{
    const juce::ScopedValueSetter<bool> guard(resizing, true);
    auto r = getLocalBounds();

    if (owner.feedbackPossible)
    {
        const int item = deviceSelector.getItemHeight();
        const int space = item >> 1;
        muteToggle.setBounds((int) (0.35f * (float) r.getWidth()), space, (int) (0.6f * (float) r.getWidth()), item);
        r.removeFromTop(juce::jmin(item, r.getHeight()));
        r.removeFromTop(juce::jmin(space, r.getHeight()));
    }

    // The list takes the place of the selector's own, below its audio part.
    deviceSelector.setBounds(r.withTrimmedBottom(juce::jmin(midiInputsHeight(), r.getHeight())));
    const int item = deviceSelector.getItemHeight();
    midiInputs.setBounds(proportionOfWidth(0.35f), deviceSelector.getBottom() - item + item / 4, proportionOfWidth(0.6f),
                         midiInputsHeight() - item / 4);
}

int SettingsComponent::midiInputsHeight()
{
    const int item = deviceSelector.getItemHeight();
    midiInputs.setRowHeight(juce::jmin(22, item));
    return midiInputs.getBestHeight(item * 8) + item / 4;
}

void SettingsComponent::childBoundsChanged(juce::Component* child)
{
    if (! resizing && child == &deviceSelector)
        setToRecommendedSize();
}

int SettingsComponent::recommendedHeight()
{
    const int item = deviceSelector.getItemHeight();
    const int extra = owner.feedbackPossible ? item + (item >> 1) : 0;
    return deviceSelector.getHeight() + extra + midiInputsHeight();
}

void SettingsComponent::setToRecommendedSize() { setSize(getWidth(), recommendedHeight()); }
} // namespace vy::standalone
