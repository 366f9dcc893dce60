#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <memory>
#include <vector>

#include "SequencerInput.h"
#include "midi/Opener.h"

namespace vy::standalone
{
// The program's MIDI inputs: lists those present, opens the saved ones and
// those the user ticks on probes (each through a sequencer client of its
// own), keeps the devices its probes opened, shows the opener's note through
// the holder's note value, and polls on a 20 ms timer while a probe is out.
//
// A device is opened once, on its probe's thread, and that open device is the
// one kept: opening it on the message thread, where a slow device freezes the
// window and one that hangs freezes it for good, never happens.
class MidiInputs : private juce::Timer
{
public:
    static constexpr int tickMs = 20;

    // The note value must outlive the inputs. Messages from the kept inputs
    // go to midiTarget (may be null), which must outlive them too.
    explicit MidiInputs(juce::Value& noteText, juce::MidiInputCallback* midiTarget = nullptr);
    ~MidiInputs() override;

    // Opens the saved inputs that are present, each on its own probe, and
    // keeps the saved output to write it back. Called once.
    void start(const std::vector<midi::Device>& savedInputs, const midi::Device& savedOutput);

    // Whether a probe is out, so that the timer polls.
    bool isPolling() const { return isTimerRunning(); }
    // Whether a device is still opening within its time: the note may still
    // name it.
    bool mayStillNote() const { return opener.anyOpening(); }

    // Writes every ticked input (open, opening, not answering, waiting or
    // failed), in the order of the present inputs' list, then the saved
    // devices not present, back into the device manager's state, so that
    // the next start tries them again. Only an untick leaves one out.
    void addUnopenedTo(juce::XmlElement& deviceSetup) const;

    // The devices switched on by keeping their probe's open device.
    std::vector<midi::Device> keptInputs() const;

    enum class InputState
    {
        off,
        opening,
        silent,  // its open has not answered within the limit
        waiting, // ticked again while the open given up on still hangs
        failed,  // its open failed; still ticked, and saved, until unticked
        on
    };

    // The MIDI inputs present. Listed through a client that no probe uses,
    // so a device hanging in its open never holds the listing up.
    std::vector<midi::Device> presentInputs() const;
    InputState stateOf(const std::string& identifier) const;
    // Opens an input off the message thread, or closes it.
    void setInputOn(const midi::Device& present, bool on);

    // Called on the message thread when an input was switched on or off, or
    // a saved one given up, so that the device setup can be stored at once.
    std::function<void()> onInputsChanged;

private:
    struct KeptInput
    {
        midi::Device device; // saved name, present identifier
        std::shared_ptr<SequencerInput> input;
    };

    juce::Value& noteText;
    juce::MidiInputCallback* midiTarget;
    std::vector<KeptInput> inputs;
    midi::Opener opener;

    void timerCallback() override;
    // Polls while a probe is out, stops otherwise.
    void updateTimer();
    midi::Host makeHost();
    bool keep(const midi::Item& item, std::shared_ptr<void>& handle);
    void changed();
};

std::vector<midi::Device> toDevices(const juce::Array<juce::MidiDeviceInfo>& infos);
} // namespace vy::standalone
