#include "PluginHolder.h"

#include "Settings.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace vy::standalone
{
namespace
{
int mainBusChannels(const juce::AudioProcessor& processor, bool isInput)
{
    const auto* bus = processor.getBus(isInput, 0);
    return bus != nullptr ? bus->getNumberOfChannels() : 0;
}

std::unique_ptr<juce::XmlElement> savedDeviceSetup(const juce::PropertySet* settings)
{
    return settings != nullptr ? settings->getXmlValue(settings::audioSetup) : nullptr;
}

midi::Device deviceFrom(const juce::XmlElement& element, const char* nameAttribute, const char* idAttribute)
{
    return { element.getStringAttribute(nameAttribute).toStdString(),
             element.getStringAttribute(idAttribute).toStdString() };
}
} // namespace

PluginHolder::PluginHolder(juce::PropertySet* settingsToUse) : settings(settingsToUse)
{
    shouldMuteInput.addListener(this);
    shouldMuteInput = true;
    handleCreatePlugin();
}

PluginHolder::~PluginHolder()
{
    player.setProcessor(nullptr);
    processor = nullptr;

    if (devicesOpened)
    {
        if (settings != nullptr)
        {
            auto setup = deviceManager.createStateXml();
            if (setup == nullptr)
                setup = std::make_unique<juce::XmlElement>("DEVICESETUP");
            if (restorer != nullptr)
                restorer->addUnopenedTo(*setup);
            settings->setValue(settings::audioSetup, setup.get());
            settings->setValue(settings::shouldMuteInput, (bool) shouldMuteInput.getValue());
        }

        deviceManager.removeMidiInputDeviceCallback({}, &player);
        deviceManager.removeAudioCallback(this);
    }

    shouldMuteInput.removeListener(this);
}

void PluginHolder::handleCreatePlugin()
{
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Standalone;
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Standalone);
    processor.reset(createPluginFilter());
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);

    processor->disableNonMainBuses();
    processor->setRateAndBufferSizeDetails(44100.0, 512);

    feedbackPossible = mainBusChannels(*processor, true) > 0 && mainBusChannels(*processor, false) > 0;
}

void PluginHolder::openDevices()
{
    if (devicesOpened)
        return;

    devicesOpened = true;

    std::vector<midi::Device> savedInputs;
    midi::Device savedOutput;
    if (auto setup = savedDeviceSetup(settings))
    {
        for (auto* input : setup->getChildWithTagNameIterator("MIDIINPUT"))
            savedInputs.push_back(deviceFrom(*input, "name", "identifier"));
        savedOutput = deviceFrom(*setup, "defaultMidiOutput", "defaultMidiOutputDevice");
    }

    restorer = std::make_unique<MidiRestorer>(deviceManager, noteText);
    restorer->logic.start(savedInputs, savedOutput);
    restorer->updateTimer();

    // Linux needs no permission to record, so the devices open at once.
    init(mainBusChannels(*processor, true) > 0);
}

void PluginHolder::init(bool enableAudioInput)
{
    deviceManager.addAudioCallback(this);
    deviceManager.addMidiInputDeviceCallback({}, &player);

    auto setup = savedDeviceSetup(settings);
    if (settings != nullptr)
        shouldMuteInput = settings::readMuteChoice(*settings);

    // The restorer opens the saved MIDI devices; the device manager would
    // open them here, on the message thread, where a hanging one blocks.
    if (setup != nullptr)
    {
        setup->deleteAllChildElementsWithTagName("MIDIINPUT");
        setup->removeAttribute("defaultMidiOutput");
        setup->removeAttribute("defaultMidiOutputDevice");
    }

    deviceManager.initialise(enableAudioInput ? mainBusChannels(*processor, true) : 0,
                             mainBusChannels(*processor, false), setup.get(), true, {}, nullptr);

    if (devicesOpened)
        player.setProcessor(processor.get());

    restorer->logic.audioReady = true;
}

void PluginHolder::savePluginState()
{
    if (settings == nullptr || processor == nullptr)
        return;

    juce::MemoryBlock state;
    processor->getStateInformation(state);
    settings->setValue(settings::filterState, state.toBase64Encoding());
}

void PluginHolder::valueChanged(juce::Value& value)
{
    muteInput.exchange((bool) value.getValue());
}

void PluginHolder::audioDeviceAboutToStart(juce::AudioIODevice* device)
{
    silentInput.setSize(device->getActiveInputChannels().countNumberOfSetBits(), device->getCurrentBufferSizeSamples());
    silentInput.clear();
    player.audioDeviceAboutToStart(device);
    player.setMidiOutput(deviceManager.getDefaultMidiOutput());
}

void PluginHolder::audioDeviceIOCallbackWithContext(const float* const* inputs, int numInputs, float* const* outputs,
                                                    int numOutputs, int numSamples,
                                                    const juce::AudioIODeviceCallbackContext& context)
{
    if (muteInput.load())
    {
        // A device may deliver more than it announced. The silent buffer
        // cannot cover such a block; no input channels at all are just as
        // silent, and the player fills the processor's inputs with zeros.
        if (numSamples <= silentInput.getNumSamples() && numInputs <= silentInput.getNumChannels())
        {
            if (! silentInput.hasBeenCleared())
                silentInput.clear();
            inputs = silentInput.getArrayOfReadPointers();
        }
        else
        {
            inputs = nullptr;
            numInputs = 0;
        }
    }

    player.audioDeviceIOCallbackWithContext(inputs, numInputs, outputs, numOutputs, numSamples, context);
}

void PluginHolder::audioDeviceStopped()
{
    player.setMidiOutput(nullptr);
    player.audioDeviceStopped();
    silentInput.setSize(0, 0);
}
} // namespace vy::standalone
