#include "App.h"

#include <csignal>
#include <cstdlib>
#include <iostream>

#include "DisplayLoss.h"
#include "NoticeTexts.h"

namespace vy::standalone
{
namespace
{
constexpr int openDevicesDelayMs = 10;
constexpr int quitRetryMs = 100;

// Whether the user named a display. Without one the framework would try the
// first display of the machine (":0"), where a user who unset DISPLAY meant
// no window at all; it is not asked for its displays then.
bool displayNamed()
{
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}
} // namespace

App::App() : options(settings::makeOptions()) {}

App::~App() { DisplayLoss::forget(); }

std::unique_ptr<PluginHolder> App::createHolder() { return std::make_unique<PluginHolder>(settings.get()); }

void App::requestQuit() { quit(); }

void App::endProcessNow() { std::_Exit(0); }

void App::initialise(const juce::String&)
{
    // Past a file-size limit a write fails like on a full disk, and is
    // handled as such, instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);

    settings = settings::open(options);
    settings->onWriteFailed = [this](const juce::File& file) { reportSettingsNotWritten(file); };
    quitSignals = std::make_unique<QuitSignals>([this] { systemRequestedQuit(); });

    auto newHolder = createHolder();
    newHolder->shouldMuteInput = settings::readMuteChoice(*settings);
    if (const auto why = settings->whyNotSaved(); why.isNotEmpty())
        newHolder->settingsNote = notice::settingsNotSaved + why + ".";
    holder = std::move(newHolder);
    restoreState();

    if (displayNamed() && ! juce::Desktop::getInstance().getDisplays().displays.isEmpty())
    {
        window = std::make_unique<FilterWindow>(getApplicationName(), *holder);
        // Watched from before it shows, so that nothing the window system
        // does to it on the way is missed.
        window->watchTheDesktop();
        window->setVisible(true);
        if (auto* peer = window->getPeer())
            peer->performAnyPendingRepaintsNow();

        DisplayLoss::install([this]
        {
            // Nothing may be shown now: the warning would need X.
            shuttingDown = true;
            saveState();
            saveSettings();
            endProcessNow();
        });

        juce::Timer::callAfterDelay(openDevicesDelayMs, [this, safe = juce::Component::SafePointer<FilterWindow>(window.get())]
        {
            if (safe != nullptr)
                holder->openDevices();
        });
        return;
    }

    consoleNotices = std::make_unique<ConsoleNotices>(holder->noAudioDevice, holder->noteText, holder->settingsNote);
    holder->openDevices();
}

void App::restoreState()
{
    juce::MemoryBlock state;
    if (settings::decodeState(settings->getValue(settings::filterState), state) && state.getSize() > 0)
        holder->processor->setStateInformation(state.getData(), (int) state.getSize());
}

void App::reportSettingsNotWritten(const juce::File& file)
{
    const auto message = "The settings could not be written to \"" + file.getFullPathName()
                         + "\". Changes to them will be lost when the program ends.";
    if (window != nullptr && ! shuttingDown)
        settingsWarning.show("Error whilst saving settings", message);
    else
        std::cerr << "Tarnwick: " << message << std::endl;
}

void App::saveState()
{
    if (holder != nullptr)
        holder->savePluginState();
}

void App::saveSettings()
{
    if (holder != nullptr)
        holder->saveDeviceSetup();
    if (window != nullptr)
        window->storePosition();
    if (settings != nullptr)
        settings->write();
}

void App::systemRequestedQuit()
{
    saveState();

    if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
    {
        juce::Timer::callAfterDelay(quitRetryMs, []
        {
            if (auto* app = juce::JUCEApplicationBase::getInstance())
                app->systemRequestedQuit();
        });
        return;
    }

    requestQuit();
}

void App::shutdown()
{
    shuttingDown = true;
    settingsWarning.close();

    // Everything worth keeping is stored and written before any device is
    // torn down, so that nothing going wrong in the teardown can lose it.
    saveSettings();

    // A probe thread still blocked in a driver's open call would hang or crash
    // the framework's teardown.
    if (midi::Opener::outstanding().load() > 0)
        endProcessNow();

    if (holder != nullptr)
        holder->closeAudio();
    consoleNotices = nullptr;
    // The editor goes before its processor.
    window = nullptr;
    holder = nullptr;

    if (settings != nullptr)
        settings->write();
}
} // namespace vy::standalone
