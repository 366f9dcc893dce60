#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

struct _snd_seq;

namespace vy::standalone
{
// A MIDI input opened through an ALSA sequencer client of its own. The kernel
// serialises every call on one client, including a connection that sits in a
// hanging device's open; the framework opens all inputs through one shared
// client, so one such device would hold up listing, opening and closing every
// other. With a client per input, a device that hangs keeps only its own
// client waiting.
class SequencerInput
{
public:
    // Opens the device named by the framework's identifier ("client-port").
    // Blocks for as long as the device takes to open; null when it fails.
    static std::unique_ptr<SequencerInput> open(const std::string& identifier);

    // Stops delivering and closes the client with its connection.
    ~SequencerInput();

    // From now on, hands each incoming message to the target on a thread of
    // the input's own. The target must outlive the input.
    void start(juce::MidiInputCallback& target);

private:
    explicit SequencerInput(_snd_seq* client);
    void deliver(juce::MidiInputCallback& target);

    _snd_seq* client;
    int wakeFd = -1;
    std::atomic<bool> stopping { false };
    std::thread reader;

    JUCE_DECLARE_NON_COPYABLE(SequencerInput)
};
} // namespace vy::standalone
