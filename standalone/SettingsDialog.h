#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "PluginHolder.h"

namespace vy::standalone
{
// The audio and MIDI settings dialog for a holder's devices: shown without
// blocking, one at a time, and closed when its owner goes, which must be
// before the holder (the dialog's device selector uses its device manager).
class SettingsDialog
{
public:
    explicit SettingsDialog(PluginHolder& holder);
    ~SettingsDialog();

    // A dialog still open is replaced by the new one.
    void show();
    void close();

    // The dialog shown, or null.
    juce::DialogWindow* getWindow() const { return window.getComponent(); }

private:
    PluginHolder& holder;
    juce::Component::SafePointer<juce::DialogWindow> window;

    JUCE_DECLARE_NON_COPYABLE(SettingsDialog)
};
} // namespace vy::standalone
