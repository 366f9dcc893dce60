#include "App.h"

#include <cstdlib>

#include "Settings.h"

namespace vy::standalone
{
namespace
{
constexpr int openDevicesDelayMs = 10;
constexpr int quitRetryMs = 100;
} // namespace

App::App() : options(settings::makeOptions()) {}

App::~App() = default;

std::unique_ptr<PluginHolder> App::createHolder() { return std::make_unique<PluginHolder>(settings.get()); }

void App::requestQuit() { quit(); }

void App::endProcessNow() { std::_Exit(0); }

void App::initialise(const juce::String&)
{
    settings = settings::open(options);
    quitSignals = std::make_unique<QuitSignals>([this] { systemRequestedQuit(); });

    auto newHolder = createHolder();
    newHolder->shouldMuteInput = settings::readMuteChoice(*settings);
    holder = std::move(newHolder);
    restoreState();

    if (! juce::Desktop::getInstance().getDisplays().displays.isEmpty())
    {
        window = std::make_unique<FilterWindow>(getApplicationName(), std::move(holder));
        window->setVisible(true);
        if (auto* peer = window->getPeer())
            peer->performAnyPendingRepaintsNow();

        juce::Timer::callAfterDelay(openDevicesDelayMs, [safe = juce::Component::SafePointer<FilterWindow>(window.get())]
        {
            if (safe != nullptr)
                safe->holder->openDevices();
        });
        return;
    }

    holder->openDevices();
}

void App::restoreState()
{
    juce::MemoryBlock state;
    if (settings::decodeState(settings->getValue(settings::filterState), state) && state.getSize() > 0)
        holder->processor->setStateInformation(state.getData(), (int) state.getSize());
}

void App::systemRequestedQuit()
{
    if (holder != nullptr)
        holder->savePluginState();
    if (window != nullptr)
        window->holder->savePluginState();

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
    holder = nullptr;
    window = nullptr;

    if (settings != nullptr)
        settings->saveIfNeeded();

    // A probe thread still blocked in a driver's open call would hang or crash
    // the framework's teardown; everything worth keeping is written by now.
    if (midi::Restorer::outstanding().load() > 0)
        endProcessNow();
}
} // namespace vy::standalone
