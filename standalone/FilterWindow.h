#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "PluginHolder.h"

namespace vy::standalone
{
// The main window: shows the processor's editor, owns the plug-in holder,
// offers the Options menu, saves the state when closed and remembers its
// position.
class FilterWindow : public juce::DocumentWindow, private juce::Button::Listener
{
public:
    FilterWindow(const juce::String& title, std::unique_ptr<PluginHolder> holder);
    ~FilterWindow() override;

    void resized() override;
    void closeButtonPressed() override;

    // Carries out the Options menu's choice (0: dismissed).
    static void menuCallback(int result, FilterWindow* window);
    void resetToDefaultState();

    std::unique_ptr<PluginHolder> holder;
    juce::TextButton optionsButton { "Options" };

private:
    void buttonClicked(juce::Button*) override;
    void setEditorContent();
    void placeWindow();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FilterWindow)
};
} // namespace vy::standalone
