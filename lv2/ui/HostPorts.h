#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <lv2/ui/ui.h>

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
// controls. Ports carry a parameter's value in its own units. Host UI thread
// (the framework's message thread while the editor is open) only.
class HostPorts : private juce::AudioProcessorListener
{
public:
    struct Host
    {
        LV2UI_Write_Function write = nullptr;
        LV2UI_Controller controller = nullptr;
        const LV2UI_Touch* touch = nullptr; // null: the host offers none
    };

    // portOfParameter: the control port of each of the processor's
    // parameters, by parameter index (-1: none).
    HostPorts(juce::AudioProcessor& processor, vy::plugin::HostedProcessor& hosted, std::vector<int> portOfParameter,
              Host host);
    ~HostPorts() override;

    // A port's value from the host; anything but a finite float is ignored.
    void portEvent(uint32_t port, uint32_t bufferSize, uint32_t format, const void* buffer);

    // The editor is gone: every gesture it left open ends, once.
    void closeGestures() { gestures.closeAll(); }

private:
    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float newValue) override;
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int index) override;
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int index) override;
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}

    juce::RangedAudioParameter* parameter(int index) const;
    int portOf(int index) const;
    void touch(int index, bool grabbed) const;

    juce::AudioProcessor& processor;
    vy::plugin::HostedProcessor& hosted;
    const std::vector<int> portOfParameter;
    std::vector<int> parameterOfPort;
    // The value each port holds as far as the host knows, as the parameter's
    // normalised position (NaN: not known yet): a change that leaves it there
    // is no news to the host.
    std::vector<float> hostPosition;
    const Host host;
    vy::plugin::OpenGestures gestures;
    bool fromHost = false;

    JUCE_DECLARE_NON_COPYABLE(HostPorts)
};
} // namespace lv2ui
