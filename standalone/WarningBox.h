#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vy::standalone
{
// A warning message box with one "OK" button, shown without blocking, whose
// owner can close it: showing a new one closes the previous one, and so does
// the owner's end. (The framework's own handle type for this came after
// JUCE 7.0.5.)
class WarningBox
{
public:
    WarningBox() = default;
    ~WarningBox() { close(); }

    // Title and message are passed through the framework's translation.
    void show(const juce::String& title, const juce::String& message);
    void close();

    juce::AlertWindow* getBox() const { return box.getComponent(); }

private:
    juce::Component::SafePointer<juce::AlertWindow> box;

    JUCE_DECLARE_NON_COPYABLE(WarningBox)
};
} // namespace vy::standalone
