#include "SettingsComponent.h"

namespace vy::standalone
{
PluginHolder::SettingsComponent::SettingsComponent(PluginHolder& holder, int maxInputs, int maxOutputs)
    : owner(holder),
      // The MIDI lists list and open devices: not while a probe may be doing
      // the same on its own thread.
      deviceSelector(holder.deviceManager, 0, maxInputs, 0, maxOutputs, ! holder.midiProbeRunning(),
                     holder.processor != nullptr && holder.processor->producesMidi() && ! holder.midiProbeRunning(),
                     true, false)
{
    setOpaque(true);
    muteToggle.setClickingTogglesState(true);
    muteToggle.getToggleStateValue().referTo(owner.shouldMuteInput);

    addAndMakeVisible(deviceSelector);
    if (owner.feedbackPossible)
    {
        addAndMakeVisible(muteToggle);
        addAndMakeVisible(muteLabel);
        muteLabel.attachToComponent(&muteToggle, true);
    }
}

void PluginHolder::SettingsComponent::paint(juce::Graphics& g)
{
    g.fillAll(getLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId));
}

void PluginHolder::SettingsComponent::resized()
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

    deviceSelector.setBounds(r);
}

void PluginHolder::SettingsComponent::childBoundsChanged(juce::Component* child)
{
    if (! resizing && child == &deviceSelector)
        setToRecommendedSize();
}

void PluginHolder::SettingsComponent::setToRecommendedSize()
{
    const int item = deviceSelector.getItemHeight();
    const int extra = owner.feedbackPossible ? item + (item >> 1) : 0;
    setSize(getWidth(), deviceSelector.getHeight() + extra);
}
} // namespace vy::standalone
