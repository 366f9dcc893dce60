/*
 * Opens one ALSA sequencer client per MIDI input and reads from it on a thread of its own. open
 * parses the "client-port" identifier, opens a nonblocking input client, creates a writable port
 * and subscribes it to the source port. start then makes an eventfd and the reader thread. The
 * destructor sets stopping, writes to the eventfd to wake the reader's poll, joins it, and only
 * then closes the client. deliver polls the client's descriptors plus the eventfd, decodes each
 * event into raw MIDI bytes and hands them to the target.
 */
#include "SequencerInput.h"

#include <alsa/asoundlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace vy::standalone
{
namespace
{
// "client-port", as the framework writes a sequencer port's identifier.
bool parseIdentifier(const std::string& identifier, int& client, int& port)
{
    const auto text = juce::String::fromUTF8(identifier.c_str());
    const auto dash = text.indexOfChar('-');
    // Both sides must be non-empty and digits only: "24-0" gives client 24, port 0, while "-0",
    // "24-" and "24-x" are refused; the length test catches the empty port, which containsOnly
    // accepts.
    if (dash <= 0 || ! text.substring(0, dash).containsOnly("0123456789")
        || ! text.substring(dash + 1).containsOnly("0123456789") || dash + 1 >= text.length())
        return false;
    client = text.substring(0, dash).getIntValue();
    port = text.substring(dash + 1).getIntValue();
    return true;
}
} // namespace

std::unique_ptr<SequencerInput> SequencerInput::open(const std::string& identifier)
{
    int sourceClient = 0, sourcePort = 0;
    if (! parseIdentifier(identifier, sourceClient, sourcePort))
        return nullptr;

    snd_seq_t* client = nullptr;
    if (snd_seq_open(&client, "default", SND_SEQ_OPEN_INPUT, 0) < 0 || client == nullptr)
        return nullptr;

    // Nonblocking, so that snd_seq_event_input fails once the queue is empty and deliver's inner
    // loop returns to poll instead of waiting there past a stop.
    snd_seq_nonblock(client, 1);
    if (auto* app = juce::JUCEApplicationBase::getInstance())
        snd_seq_set_client_name(client, app->getApplicationName().toRawUTF8());

    const int port = snd_seq_create_simple_port(client, "Input", SND_SEQ_PORT_CAP_WRITE,
                                                SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    // The slow part, where a device that hangs in its open keeps the call.
    if (port < 0 || snd_seq_connect_from(client, port, sourceClient, sourcePort) < 0)
    {
        snd_seq_close(client);
        return nullptr;
    }

    return std::unique_ptr<SequencerInput>(new SequencerInput(client));
}

SequencerInput::SequencerInput(_snd_seq* c) : client(c) {}

SequencerInput::~SequencerInput()
{
    stopping = true;
    if (reader.joinable())
    {
        const uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(wakeFd, &one, sizeof(one));
        reader.join();
    }
    if (wakeFd >= 0)
        ::close(wakeFd);
    snd_seq_close(client);
}

void SequencerInput::start(juce::MidiInputCallback& target)
{
    // A second call leaves the running reader alone; if the eventfd cannot be made, no reader
    // starts and nothing is delivered.
    if (reader.joinable())
        return;
    wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd >= 0)
        reader = std::thread([this, &target] { deliver(target); });
}

void SequencerInput::deliver(juce::MidiInputCallback& target)
{
    snd_midi_event_t* parser = nullptr;
    constexpr long maxBytes = 16 * 1024;
    if (snd_midi_event_new(maxBytes, &parser) < 0)
        return;
    // With running status off, each decoded message carries its own status byte, so each one
    // stands as a whole MidiMessage.
    snd_midi_event_no_status(parser, 1);

    const int count = snd_seq_poll_descriptors_count(client, POLLIN);
    // One slot more than the client needs, for the wake eventfd, kept last so that the broken test
    // below leaves it out.
    std::vector<pollfd> fds((size_t) juce::jmax(0, count) + 1);
    snd_seq_poll_descriptors(client, fds.data(), (unsigned int) count, POLLIN);
    fds.back() = { wakeFd, POLLIN, 0 };
    std::vector<unsigned char> bytes((size_t) maxBytes);

    while (! stopping)
    {
        if (::poll(fds.data(), (nfds_t) fds.size(), -1) <= 0 || stopping)
            continue;
        // A client the kernel has shut would wake every poll with nothing to
        // read: the input is gone, so the reader ends rather than spin.
        const bool broken = std::any_of(fds.begin(), fds.end() - 1, [](const pollfd& p)
                                        { return (p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0; });
        if (broken)
            break;

        snd_seq_event_t* event = nullptr;
        while (! stopping && snd_seq_event_input(client, &event) >= 0 && event != nullptr)
        {
            const auto n = snd_midi_event_decode(parser, bytes.data(), maxBytes, event);
            // Clears the decoder's state, so that a partial message from one event does not leak
            // into the next.
            snd_midi_event_reset_decode(parser);
            if (n > 0)
                target.handleIncomingMidiMessage(nullptr, juce::MidiMessage(bytes.data(), (int) n,
                                                                            juce::Time::getMillisecondCounterHiRes() * 0.001));
        }
    }

    snd_midi_event_free(parser);
}
} // namespace vy::standalone
