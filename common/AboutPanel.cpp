/*
 * Builds the about panel's three labels and two buttons, lays them out as a centred column, and
 * paints the background, a thin accent strip along the top and the notice from drawAsioNotice. The
 * panel installs its own look-and-feel member in the constructor and detaches it in the
 * destructor. Both Escape and the Close button go through close, which runs onClose and then hides
 * the panel.
 */
#include "AboutPanel.h"

#include "AsioNotice.h"
#include "ButtonKeys.h"
#include "Colours.h"
#include "ProductInfo.h"

namespace vy
{
namespace
{
// The text is set without notification, so label listeners do not fire while the panel is being
// built.
void setUpLabel(juce::Label& label, const juce::String& text, const juce::Font& font, juce::Colour colour)
{
    label.setText(text, juce::dontSendNotification);
    label.setFont(font);
    label.setColour(juce::Label::textColourId, colour);
    label.setJustificationType(juce::Justification::centred);
}
} // namespace

EditorBase::AboutPanel::AboutPanel()
{
    setLookAndFeel(&lookAndFeel);
    setUpLabel(nameLabel, productName(), LookAndFeel::titleFont(26.0f), colours::text);
    setUpLabel(versionLabel, "Version " + productVersion(), LookAndFeel::bodyFont(13.0f), colours::textDim);
    setUpLabel(makerLabel, "Free, from " + makerName() + ".", LookAndFeel::bodyFont(14.0f), colours::textDim);

    linkButton.setButtonText(makerHost());
    linkButton.setTitle("Open " + makerHost());
    linkButton.onClick = [] { juce::URL("https://" + makerHost()).launchInDefaultBrowser(); };
    closeButton.setButtonText("Close");
    closeButton.onClick = [this] { close(); };

    for (auto* child :
         std::initializer_list<juce::Component*>{ &nameLabel, &versionLabel, &makerLabel, &linkButton, &closeButton })
    {
        // Only the keyboard focuses the buttons, so no click leaves a focus.
        child->setMouseClickGrabsKeyboardFocus(false);
        addAndMakeVisible(child);
    }
    // The panel itself ignores clicks for focus too. As a keyboard focus container, it keeps Tab
    // moving among its own children.
    setMouseClickGrabsKeyboardFocus(false);
    setFocusContainerType(FocusContainerType::keyboardFocusContainer);
    // Declaring the panel opaque matches paint, which fills every pixel with the background
    // colour.
    setOpaque(true);
}

void EditorBase::AboutPanel::close()
{
    if (onClose != nullptr)
        onClose();
    setVisible(false);
}

bool EditorBase::AboutPanel::keyPressed(const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
    {
        close();
        return true;
    }
    // Only a button that holds the focus itself is offered the key; false excludes its children.
    // When clickOnKey returns false, the key goes back to the caller.
    for (auto* button : { &linkButton, &closeButton })
        if (button->hasKeyboardFocus(false) && clickOnKey(*button, key))
            return true;
    return false;
}

// The look and feel is detached here because the lookAndFeel member is destroyed after this body
// runs, and the component must not keep pointing at it.
EditorBase::AboutPanel::~AboutPanel() { setLookAndFeel(nullptr); }

void EditorBase::AboutPanel::resized()
{
    const auto bounds = getLocalBounds();
    // The column is at most 300 pixels wide and keeps 12 pixels free on each side when the panel
    // is narrower. At width 280 it is 256 wide and starts at x 12.
    const int columnWidth = juce::jmin(300, bounds.getWidth() - 24);
    const int x = bounds.getX() + (bounds.getWidth() - columnWidth) / 2;
    // 166 is the column's total height, the close button's bottom at 138 + 28, so the block is
    // centred vertically. In a panel shorter than 166, y goes above the top.
    const int y = bounds.getY() + (bounds.getHeight() - 166) / 2;

    nameLabel.setBounds(x, y, columnWidth, 38);
    versionLabel.setBounds(x, y + 38, columnWidth, 28);
    makerLabel.setBounds(x, y + 66, columnWidth, 28);
    linkButton.setBounds(x, y + 106, columnWidth, 28);
    closeButton.setBounds(x, y + 138, columnWidth, 28);
}

void EditorBase::AboutPanel::paint(juce::Graphics& g)
{
    g.fillAll(colours::background);
    g.setColour(colours::accentSoft);
    // The strip is 3 pixels high, or the whole height when the panel is shorter than that.
    g.fillRect(getLocalBounds().withHeight(juce::jmin(3, getHeight())));
    drawAsioNotice(g, getLocalBounds(), colours::textDim);
}
} // namespace vy
