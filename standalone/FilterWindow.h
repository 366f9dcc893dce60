#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "PluginHolder.h"

namespace vy::standalone
{
// The main window: shows the processor's editor, owns the plug-in holder,
// saves the state when closed and remembers its position.
class FilterWindow : public juce::DocumentWindow
{
public:
    FilterWindow(const juce::String& title, std::unique_ptr<PluginHolder> holder);
    ~FilterWindow() override;

    void closeButtonPressed() override;

    std::unique_ptr<PluginHolder> holder;

private:
    std::unique_ptr<juce::AudioProcessorEditor> createEditor();
    void placeWindow();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FilterWindow)
};
} // namespace vy::standalone
