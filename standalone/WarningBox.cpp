#include "WarningBox.h"

namespace vy::standalone
{
void WarningBox::show(const juce::String& title, const juce::String& message)
{
    close();

    auto& lf = juce::LookAndFeel::getDefaultLookAndFeel();
    auto* newBox = lf.createAlertWindow(TRANS(title), TRANS(message), TRANS("OK"), {}, {},
                                        juce::MessageBoxIconType::WarningIcon, 1, nullptr);
    // The modal manager deletes the box when the user dismisses it.
    newBox->enterModalState(true, nullptr, true);
    box = newBox;
}

void WarningBox::close()
{
    // Deleting a modal component also ends its modal state.
    box.deleteAndZero();
}
} // namespace vy::standalone
