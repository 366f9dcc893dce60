/*
 * Builds one toggle button per choice of a choice parameter, joined edge to edge and sharing a
 * fresh radio group id. A click sends the button's index to the parameter through a
 * ParameterAttachment as one complete gesture; the attachment's callbacks, the initial one
 * included, light the matching button through showParameterValue. resized splits the area evenly
 * along a row or a column.
 */
#include "ButtonGroup.h"

#include "ControlParameter.h"

#include <atomic>

namespace vy
{
int nextRadioGroupId()
{
    static std::atomic<int> counter{ 39680 };
    // fetch_add gives each call, from any thread, a distinct id; the first call gets the starting
    // value.
    return counter.fetch_add(1);
}

ButtonGroup::ButtonGroup(juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                         const juce::String& title)
{
    setTitle(title);
    setDescription(title);
    setFocusContainerType(juce::Component::FocusContainerType::focusContainer);

    parameter = state.getParameter(parameterId);
    // Without the parameter the group stays empty: no buttons, no attachment, group id 0.
    if (parameter == nullptr)
        return;

    markControlParameter(*this, parameter);

    const auto choices = parameter->getAllValueStrings();
    groupId = nextRadioGroupId();

    for (int j = 0; j < choices.size(); ++j)
    {
        const auto& choice = choices[j];
        auto* button = buttons.add(std::make_unique<ArtButton>(choice)); // text and title: the choice
        button->setDescription(title + ": " + choice);
        button->setClickingTogglesState(true);
        button->setRadioGroupId(groupId, juce::dontSendNotification);
        int edges = 0;
        // For three choices, button 0 joins on its right, button 1 on both sides, button 2 on its
        // left; a lone button joins nothing.
        if (j > 0)
            edges |= juce::Button::ConnectedOnLeft;
        if (j < choices.size() - 1)
            edges |= juce::Button::ConnectedOnRight;
        button->setConnectedEdges(edges);
        button->onClick = [this, button, j] {
            // The index j is the value sent; only a click that leaves the button lit sends it.
            if (attachment != nullptr && button->getToggleState())
                attachment->setValueAsCompleteGesture((float) j);
        };
        addAndMakeVisible(button);
    }

    // Made after the buttons exist, so sendInitialUpdate's callback has buttons to light.
    attachment = std::make_unique<juce::ParameterAttachment>(
        *parameter, [this](float value) { showParameterValue(value); }, state.undoManager);
    attachment->sendInitialUpdate();
}

void ButtonGroup::showParameterValue(float v)
{
    // Rounds to the nearest index; a value past the last button lights none, and
    // dontSendNotification keeps showing a value from firing clicks back at the parameter.
    const int chosen = juce::roundToInt(v);
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setToggleState(i == chosen, juce::dontSendNotification);
}

void ButtonGroup::setVertical(bool shouldBeVertical)
{
    vertical = shouldBeVertical;
    resized();
}

void ButtonGroup::setSkin(const Skin* skin)
{
    for (auto* button : buttons)
    {
        button->skin = skin;
        button->repaint();
    }
}

void ButtonGroup::setHelpText(const juce::String& text)
{
    juce::Component::setHelpText(text);
    for (auto* button : buttons)
        button->setHelpText(text);
}

void ButtonGroup::resized()
{
    const int n = buttons.size();
    if (n == 0)
        return;

    // A column when asked for, or whenever the group is taller than wide.
    const bool column = vertical || getWidth() < getHeight();
    auto area = getLocalBounds();
    for (int i = 0; i < n; ++i)
    {
        const int remaining = column ? area.getHeight() : area.getWidth();
        // Each button takes what is left over the buttons still to place, so rounding leftovers go
        // to the later ones: 10 pixels over 3 buttons gives 3, 3 and 4.
        const int share = remaining / (n - i);
        buttons[i]->setBounds(column ? area.removeFromTop(share) : area.removeFromLeft(share));
    }
}
} // namespace vy
