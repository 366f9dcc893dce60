#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "ConsoleNotices.h"
#include "FilterWindow.h"
#include "PluginHolder.h"
#include "QuitSignals.h"
#include "Settings.h"
#include "WarningBox.h"

namespace vy::standalone
{
// The standalone program: opens the settings file, creates the holder with
// the processor and its saved state, shows the window (or, without a display,
// runs windowless), opens the devices, and quits in order, saving everything.
class App : public juce::JUCEApplication
{
public:
    App();
    ~App() override;

    const juce::String getApplicationName() override { return "Tarnwick"; }
    const juce::String getApplicationVersion() override { return "0.1.3"; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void initialise(const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted(const juce::String&) override {}
    void systemRequestedQuit() override;

    juce::PropertiesFile::Options options;
    std::unique_ptr<settings::SettingsFile> settings;
    std::unique_ptr<PluginHolder> holder;
    // Shows the holder's processor; goes before the holder.
    std::unique_ptr<FilterWindow> window;

protected:
    // The three ways out of the application's own code; tests replace them.
    virtual std::unique_ptr<PluginHolder> createHolder();
    virtual void requestQuit();
    virtual void endProcessNow();

private:
    void restoreState();
    // What every quit stores: the processor's state, then the device setup,
    // the mute choice and the window's position, written to disk at once.
    void saveState();
    void saveSettings();
    // Tells the user once that the settings could not be written: in a
    // warning while the window is open, else on standard error.
    void reportSettingsNotWritten(const juce::File& file);

    std::unique_ptr<QuitSignals> quitSignals;
    std::unique_ptr<ConsoleNotices> consoleNotices;
    WarningBox settingsWarning;
    bool shuttingDown = false;
};
} // namespace vy::standalone
