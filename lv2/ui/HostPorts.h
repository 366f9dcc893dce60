#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <lv2/ui/ui.h>

#include <functional>
#include <vector>

#include "OpenGestures.h"

namespace vy::plugin
{
class HostedProcessor;
}

namespace lv2ui
{
// The parameters' control ports as an LV2 UI sees them. In LV2 the host owns
// a control port's value: what the editor changes goes to the host (with the
// gesture's bounds as touch, where the host offers it), which hands it to the
// plug-in with its next block; what the host changes (automation, its own
// controls, a preset) comes back as a port event and moves the editor's
// controls. The processor's parameters are what plays: a port event that
// only reports a value the plug-in already applied (hosts send every port's
// value to a new UI) leaves them alone, so opening the editor undoes no
// restored state. Every gesture ends with its final value written before
// the touch ends (a host may ignore writes after it, or drop what it had
// queued when it closes the UI). Ports carry a parameter's value in its own
// units. Host UI thread (the framework's message thread while the editor is
// open) only.
class HostPorts : private juce::AudioProcessorListener
{
public:
    struct Host
    {
        LV2UI_Write_Function write = nullptr;
        LV2UI_Controller controller = nullptr;
        const LV2UI_Touch* touch = nullptr; // null: the host offers none
    };

    // Whether the plug-in last applied this value from this port (any thread).
    using PluginHolds = std::function<bool(uint32_t port, float value)>;

    // portOfParameter: the control port of each of the processor's
    // parameters, by parameter index (-1: none). pluginHolds may be empty:
    // every port event then counts as a change.
    HostPorts(juce::AudioProcessor& processor, vy::plugin::HostedProcessor& hosted, std::vector<int> portOfParameter,
              PluginHolds pluginHolds, Host host);
    ~HostPorts() override;

    // A port's value from the host; anything but a finite float is ignored.
    void portEvent(uint32_t port, uint32_t bufferSize, uint32_t format, const void* buffer);

    // The editor is gone: what it wrote and the host has not confirmed is
    // written once more, and every gesture it left open ends, once, with its
    // final value.
    void closeGestures();

private:
    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float newValue) override;
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int index) override;
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int index) override;
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}

    juce::RangedAudioParameter* parameter(int index) const;
    int portOf(int index) const;
    void touch(int index, bool grabbed) const;
    void write(int index);

    juce::AudioProcessor& processor;
    vy::plugin::HostedProcessor& hosted;
    const std::vector<int> portOfParameter;
    std::vector<int> parameterOfPort;
    // The value each port holds as far as the host knows, as the parameter's
    // normalised position (NaN: not known yet): a change that leaves it there
    // is no news to the host.
    std::vector<float> hostPosition;
    // Ports this editor wrote that the host has not reported since.
    std::vector<bool> unconfirmed;
    const PluginHolds pluginHolds;
    const Host host;
    vy::plugin::OpenGestures gestures;
    bool fromHost = false;

    JUCE_DECLARE_NON_COPYABLE(HostPorts)
};
} // namespace lv2ui
