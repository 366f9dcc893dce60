#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

#include "HostedProcessor.h"

namespace vy::plugin
{
// The values a host sets on its audio thread through a wrapper that hands
// them to the framework's parameters (the VST3 client), kept away from the
// parameters' listeners there, which lock and post messages: take() stores
// the value in the parameter and in the raw value the processor reads, with
// no lock and no allocation. On the message thread a timer then brings the
// saved state and the listeners (the editor's controls, the wrapper's own)
// up to it, as the CLAP and LV2 wrappers do with their own flush.
class HostValueInbox : private juce::Timer
{
public:
    // Tells the listeners of a parameter of a value that reached it from the
    // host, without sending it back to the host. Message thread.
    using Announce = void (*)(juce::AudioProcessorParameter&, float normalised);

    // Once the processor's parameters (and its host bypass) exist.
    HostValueInbox(juce::AudioProcessor& processor, HostedProcessor& hosted);
    ~HostValueInbox() override;

    // Message thread: from now on take() accepts values, and the timer
    // announces them.
    void start(Announce announce);

    // Audio thread: false (and nothing done) before start() or for a
    // parameter the processor does not have.
    bool take(juce::AudioProcessorParameter& parameter, float normalised) noexcept;

    // Message thread: announces what take() stored since the last time.
    void flush();

private:
    struct Entry
    {
        juce::AudioProcessorParameter* parameter = nullptr;
        std::atomic<float>* raw = nullptr; // null: the processor reads the parameter itself
        juce::String id;
        std::atomic<bool> changed { false };
    };

    void timerCallback() override { flush(); }
    Entry* find(const juce::AudioProcessorParameter& parameter) const noexcept;

    HostedProcessor& hosted;
    const int count;
    std::unique_ptr<Entry[]> entries; // the processor's parameters by index, then its host bypass
    Announce announce = nullptr;
    std::atomic<bool> started { false };
    std::atomic<bool> anyChanged { false };

    JUCE_DECLARE_NON_COPYABLE(HostValueInbox)
};
} // namespace vy::plugin
