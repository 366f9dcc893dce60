#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <memory>

#include "ControlPorts.h"
#include "FrameworkSession.h"

namespace vy::plugin
{
class HostedProcessor;
}

namespace lv2wrap
{
// One LV2 plug-in instance around one processor: its ports, the run call and
// the state extension. Created by the descriptor's instantiate; the host ends
// it with cleanup.
class Lv2Instance
{
public:
    // Null when the processor cannot be made. Without the host's URID map
    // (lv2apply offers none) it runs, but keeps no state.
    static Lv2Instance* create(double sampleRate, const LV2_Feature* const* features);
    ~Lv2Instance();

    void connectPort(uint32_t port, void* location);
    void activate();
    void run(uint32_t frames) noexcept;
    void deactivate();

    LV2_State_Status save(LV2_State_Store_Function store, LV2_State_Handle handle);
    LV2_State_Status restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle);

    // The processor behind the instance, for an editor in the same process.
    juce::AudioProcessor& getProcessor() const { return *processor; }
    // Any thread: whether a control port's value is the one the plug-in last
    // applied (or a restore counted as applied); false for other ports.
    bool portHolds(uint32_t port, float value) const noexcept;

    // The host processes in blocks of any length; the processor is prepared
    // for slices of at most this many frames.
    static constexpr int maxSlice = 1024;

private:
    Lv2Instance(double sampleRate, const LV2_URID_Map* map);
    void processSlice(uint32_t offset, int frames) noexcept;
    void syncHostChangesOnMessageThread();

    std::shared_ptr<vy::plugin::FrameworkSession> session;
    std::unique_ptr<juce::AudioProcessor> processor;
    vy::plugin::HostedProcessor* hosted = nullptr; // the same object as processor
    std::unique_ptr<ControlPorts> controls;

    const double sampleRate;
    const LV2_URID stateKey;
    const LV2_URID chunkType;
    bool active = false;

    const float* inputs[2] {};
    float* outputs[2] {};
    // The slice's view of the host's outputs: refers to them, owns nothing.
    juce::AudioBuffer<float> outputView;
    // Inputs that lie in the other channel's output are set aside here before
    // any output is written; channel 2 stays silent for unconnected inputs.
    juce::AudioBuffer<float> scratch;

    JUCE_DECLARE_NON_COPYABLE(Lv2Instance)
};
} // namespace lv2wrap
