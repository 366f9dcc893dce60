#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <atomic>
#include <memory>

#include "MidiInputs.h"
#include "StateFiles.h"

namespace vy::standalone
{
// Runs the processor as a standalone program: owns it, the audio device
// manager and the processor player, and sits between the device and the
// player so that the input can be replaced by silence while muted. Opens the
// devices from the saved setup once, and on destruction saves the device setup
// and the mute choice, but only if it had opened the devices.
class PluginHolder : public juce::AudioIODeviceCallback, private juce::Value::Listener, private juce::ChangeListener
{
public:
    // The settings are not owned; null means nothing is read or saved.
    explicit PluginHolder(juce::PropertySet* settings);
    ~PluginHolder() override;

    // Opens the MIDI and audio devices; only the first call does anything.
    void openDevices();

    // Stores the processor's state blob under "filterState".
    void savePluginState();

    // A new processor with default parameters in place of the current one,
    // playing once the devices are open; "filterState" is removed. Whatever
    // shows the processor's editor deletes it first.
    void resetToDefaultState();

    // Stores the device setup (with the saved MIDI devices not opened in this
    // run) and the mute choice, once the devices were opened. Either is also
    // stored whenever it changes after that, so that the settings file's
    // delayed write keeps it even if the program never gets to quit.
    void saveDeviceSetup();

    // Stops the audio device before anything else goes. The null device's
    // callbacks come back to back, each holding the locks that tearing down
    // the player and the callbacks needs: its thread would win them over and
    // over, so from now on each block is skipped at once.
    void closeAudio();

    juce::PropertySet* settings;
    std::unique_ptr<juce::AudioProcessor> processor;
    StateFiles stateFiles { settings, processor };
    juce::AudioDeviceManager deviceManager;
    juce::AudioProcessorPlayer player { false };
    bool feedbackPossible = true;
    std::atomic<bool> muteInput { true };
    juce::Value shouldMuteInput;
    juce::AudioBuffer<float> silentInput;
    juce::Value noteText;
    // True while the devices were opened but no audio device runs.
    juce::Value noAudioDevice { juce::var(false) };
    // Why the settings cannot be saved, as the user is told it; empty when
    // they can, or once the user has hidden the note.
    juce::Value settingsNote;
    std::unique_ptr<MidiInputs> midiInputs;

    void audioDeviceIOCallbackWithContext(const float* const* inputs, int numInputs, float* const* outputs,
                                          int numOutputs, int numSamples,
                                          const juce::AudioIODeviceCallbackContext& context) override;
    void audioDeviceAboutToStart(juce::AudioIODevice* device) override;
    void audioDeviceStopped() override;

    // Whether openDevices has run.
    bool devicesAreOpen() const { return devicesOpened; }

private:
    // Creates (or re-creates) the processor, prepared for 44100 Hz and 512
    // samples until a device runs.
    void handleCreatePlugin();
    void init(bool enableAudioInput);
    void valueChanged(juce::Value& value) override;
    void changeListenerCallback(juce::ChangeBroadcaster*) override;
    // The device setup as saveDeviceSetup stores it.
    std::unique_ptr<juce::XmlElement> deviceSetup();
    // Stores the device setup when it differs from what was last stored.
    void storeChangedSetup();

    std::atomic<bool> closing { false };
    bool devicesOpened = false;
    // The device setup as last stored, or as found once the devices were open.
    juce::String storedSetup;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PluginHolder)
};
} // namespace vy::standalone
