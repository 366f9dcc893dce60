/*
 * Builds the settings content for the holder and launches it as a dialog that does not block, kept
 * through a safe pointer so show, close and the destructor can delete one still open.
 */
#include "SettingsDialog.h"

#include "SettingsComponent.h"

namespace vy::standalone
{
namespace
{
int defaultBusChannels(const juce::AudioProcessor& processor, bool isInput)
{
    const auto* bus = processor.getBus(isInput, 0);
    // No bus gives 0 channels, and jmax keeps a negative size out of the selector.
    return bus != nullptr ? juce::jmax(0, bus->getDefaultLayout().size()) : 0;
}
} // namespace

SettingsDialog::SettingsDialog(PluginHolder& holderToSet) : holder(holderToSet) {}

SettingsDialog::~SettingsDialog() { close(); }

void SettingsDialog::show()
{
    auto content = std::make_unique<SettingsComponent>(holder, defaultBusChannels(*holder.processor, true),
                                                       defaultBusChannels(*holder.processor, false));
    content->setSize(500, 550);
    content->setToRecommendedSize();

    juce::DialogWindow::LaunchOptions options;
    options.dialogBackgroundColour = content->getLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId);
    options.content.setOwned(content.release());
    options.dialogTitle = TRANS("Audio/MIDI Settings");
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = false;
    // The previous dialog closes first, so at most one stays open.
    close();
    window = options.launchAsync();
}

void SettingsDialog::close() { window.deleteAndZero(); }
} // namespace vy::standalone
