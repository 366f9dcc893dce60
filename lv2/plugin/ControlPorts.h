#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace vy::plugin
{
class HostedProcessor;
}

namespace lv2wrap
{
// The parameters' control input ports. A port's value reaches its parameter
// only when the host changes it: the value last taken is remembered, so a
// state the plug-in restored holds until the host moves a port again.
class ControlPorts
{
public:
    ControlPorts(juce::AudioProcessor& processor, vy::plugin::HostedProcessor& hosted);

    // Instantiation thread: where the host keeps a parameter's port value.
    void connect(int row, const float* location);

    // Audio thread: every port whose value changed since it was last taken
    // reaches its parameter and the raw value the next block reads (clamped
    // to the parameter's range; NaN is ignored). No lock, no allocation, no
    // listener call: the message side hears of it in syncHostChanges.
    void takeChanges() noexcept;

    // Not concurrently with takeChanges: the ports' values as they stand now
    // count as taken, so they do not undo a restored state.
    void markAllTaken() noexcept;

    // Message side: brings the state that a save writes and the parameters'
    // listeners (an editor) up to the values the host set.
    void syncHostChanges();

private:
    struct Entry
    {
        juce::RangedAudioParameter* param = nullptr;
        std::atomic<float>* raw = nullptr; // what the processor reads every block
        const float* port = nullptr;
        uint32_t taken = 0; // bit pattern of the value last taken
        bool everTaken = false;
        bool isSwitch = false;
    };

    static uint32_t bitsOf(float v) noexcept;

    vy::plugin::HostedProcessor& hosted;
    std::vector<Entry> entries; // one per parameter-table row
    std::unique_ptr<std::atomic<bool>[]> changed;
    std::atomic<bool> anyChanged { false };
};
} // namespace lv2wrap
