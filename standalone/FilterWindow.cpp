#include "FilterWindow.h"

#include "Settings.h"

namespace vy::standalone
{
namespace
{
// The default of an absent position key: "not set".
constexpr int unsetPosition = -100;

// Pulls one coordinate of a saved position back into the user area.
int clampInto(int saved, int areaStart, int areaLength, int windowLength)
{
    return saved < areaStart ? areaStart : juce::jmin(saved, juce::jmax(areaStart, areaStart + areaLength - windowLength));
}
} // namespace

FilterWindow::FilterWindow(const juce::String& title, std::unique_ptr<PluginHolder> holderToOwn)
    : juce::DocumentWindow(title,
                           juce::LookAndFeel::getDefaultLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId),
                           juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton),
      holder(std::move(holderToOwn))
{
    setTitleBarButtonsRequired(juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, false);
    setUsingNativeTitleBar(false);

    auto editor = createEditor();
    const bool resizable = editor->isResizable();
    setContentOwned(editor.release(), true);
    placeWindow();

    if (resizable)
        setResizable(true, false);
}

FilterWindow::~FilterWindow()
{
    if (holder->settings != nullptr)
    {
        holder->settings->setValue(settings::windowX, getX());
        holder->settings->setValue(settings::windowY, getY());
    }

    holder->player.setProcessor(nullptr);
    clearContentComponent();
    holder = nullptr;
}

std::unique_ptr<juce::AudioProcessorEditor> FilterWindow::createEditor()
{
    auto& processor = *holder->processor;
    if (processor.hasEditor())
        if (auto* editor = processor.createEditorIfNeeded())
            return std::unique_ptr<juce::AudioProcessorEditor>(editor);

    return std::make_unique<juce::GenericAudioProcessorEditor>(processor);
}

void FilterWindow::placeWindow()
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    if (displays.displays.isEmpty())
        return;

    const int w = getWidth(), h = getHeight();
    const auto* settings = holder->settings;
    const int savedX = settings != nullptr ? settings->getIntValue(settings::windowX, unsetPosition) : unsetPosition;
    const int savedY = settings != nullptr ? settings->getIntValue(settings::windowY, unsetPosition) : unsetPosition;

    juce::Rectangle<int> bounds;
    if (savedX != unsetPosition && savedY != unsetPosition)
    {
        const auto* display = displays.getDisplayForRect({ savedX, savedY, w, h });
        const auto area = display != nullptr ? display->userArea : juce::Rectangle<int>();
        bounds = { clampInto(savedX, area.getX(), area.getWidth(), w), clampInto(savedY, area.getY(), area.getHeight(), h), w, h };
    }
    else
    {
        const auto* primary = displays.getPrimaryDisplay();
        const auto area = primary != nullptr ? primary->userArea : juce::Rectangle<int>();
        bounds = { area.getX() + area.getWidth() / 2 - w / 2, area.getY() + area.getHeight() / 2 - h / 2, w, h };
    }

    setBoundsConstrained(bounds);
}

void FilterWindow::closeButtonPressed()
{
    holder->savePluginState();
    juce::JUCEApplicationBase::quit();
}
} // namespace vy::standalone
