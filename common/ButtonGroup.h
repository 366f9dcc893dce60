#pragma once

#include "ArtButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace vy
{
// A row (or column) of art buttons acting as radio buttons for one choice
// parameter: one button per choice, the current choice lit.
class ButtonGroup : public juce::Component
{
public:
    ButtonGroup(juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, const juce::String& title);

    void showParameterValue(float v);
    void setVertical(bool shouldBeVertical);
    void setSkin(const Skin* skin);
    void setHelpText(const juce::String& text);

    // The radio group id shared by the buttons; 0 when the parameter was not found.
    int getGroupId() const { return groupId; }

    void resized() override;

    juce::RangedAudioParameter* parameter = nullptr;
    juce::OwnedArray<ArtButton> buttons;
    // Declared after the buttons: destroyed first, so no callback reaches a
    // button that is gone.
    std::unique_ptr<juce::ParameterAttachment> attachment;
    bool vertical = false;

private:
    int groupId = 0;
};

// The next radio group id from the one process-wide counter, which starts at
// 39680 so the ids keep clear of small ones an editor may pick by hand.
int nextRadioGroupId();
} // namespace vy
