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
    // count as taken, so they do not undo a restored state. A port not yet
    // connected (jalv restores a loaded state before it connects the ports)
    // counts the first value it is read with as taken. Changes not yet
    // synchronised are dropped: the restored state replaced them.
    void markAllTaken() noexcept;

    // Message side: brings the state that a save writes and the parameters'
    // listeners (an editor) up to the values the host set.
    void syncHostChanges();

    // Any thread: whether the row's port value is the one last taken (or
    // counted as taken by a restore), so that the host reporting it again
    // is no change. False for a value never taken.
    bool holds(int row, float value) const noexcept;

private:
    struct Entry
    {
        juce::RangedAudioParameter* param = nullptr;
        std::atomic<float>* raw = nullptr; // what the processor reads every block
        const float* port = nullptr;
        // Written on the audio thread (or by a restore), read by an editor's
        // port events on the host's UI thread.
        std::atomic<uint32_t> taken { 0 }; // bit pattern of the value last taken
        std::atomic<bool> everTaken { false };
        bool takeFirstAsRestored = false;
        bool isSwitch = false;
    };

    static uint32_t bitsOf(float v) noexcept;

    vy::plugin::HostedProcessor& hosted;
    std::vector<Entry> entries; // one per parameter-table row
    std::unique_ptr<std::atomic<bool>[]> changed;
    std::atomic<bool> anyChanged { false };
};
} // namespace lv2wrap
