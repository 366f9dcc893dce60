#include "PluginHolder.h"

#include "Settings.h"
#include "TextForms.h"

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
    // Dialogs still open close first: they use the processor.
    stateFiles.close();

    saveDeviceSetup();
    closeAudio();

    player.setProcessor(nullptr);
    processor = nullptr;

    if (devicesOpened)
    {
        deviceManager.removeChangeListener(this);
        deviceManager.removeAudioCallback(this);
    }

    shouldMuteInput.removeListener(this);
}

std::unique_ptr<juce::XmlElement> PluginHolder::deviceSetup()
{
    auto setup = deviceManager.createStateXml();
    if (setup == nullptr)
        setup = std::make_unique<juce::XmlElement>("DEVICESETUP");
    if (midiInputs != nullptr)
        midiInputs->addUnopenedTo(*setup);
    return setup;
}

void PluginHolder::saveDeviceSetup()
{
    if (! devicesOpened || settings == nullptr)
        return;

    const auto setup = deviceSetup();
    storedSetup = oneLine(*setup);
    settings->setValue(settings::audioSetup, setup.get());
    settings->setValue(settings::shouldMuteInput, (bool) shouldMuteInput.getValue());
}

void PluginHolder::closeAudio()
{
    closing.store(true);
    deviceManager.closeAudioDevice();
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

    // Linux needs no permission to record, so the devices open at once.
    init(mainBusChannels(*processor, true) > 0);

    midiInputs = std::make_unique<MidiInputs>(noteText, &player);
    midiInputs->onInputsChanged = [this] { storeChangedSetup(); };
    midiInputs->start(savedInputs, savedOutput);

    // Only a change from here on is stored before the quit: a start alone
    // writes nothing.
    storedSetup = oneLine(*deviceSetup());
}

void PluginHolder::init(bool enableAudioInput)
{
    deviceManager.addAudioCallback(this);

    auto setup = savedDeviceSetup(settings);
    if (settings != nullptr)
        shouldMuteInput = settings::readMuteChoice(*settings);

    // The MIDI inputs open the saved devices themselves; the device manager would
    // open them here, on the message thread, where a hanging one blocks.
    if (setup != nullptr)
    {
        // Built anew rather than trimmed: removing thousands of saved inputs
        // one by one would walk the children each time.
        auto audioOnly = std::make_unique<juce::XmlElement>(setup->getTagName());
        for (int i = 0; i < setup->getNumAttributes(); ++i)
            if (const auto name = setup->getAttributeName(i); name != "defaultMidiOutput" && name != "defaultMidiOutputDevice")
                audioOnly->setAttribute(name, setup->getAttributeValue(i));
        for (auto* child : setup->getChildIterator())
            if (! child->hasTagName("MIDIINPUT"))
                audioOnly->addChildElement(new juce::XmlElement(*child));
        setup = std::move(audioOnly);

        // The framework stores a setup naming nothing when the default devices
        // were in use; read back, it would open no audio device at all.
        if (setup->getNumAttributes() == 0 && setup->getNumChildElements() == 0)
            setup = nullptr;
    }

    deviceManager.initialise(enableAudioInput ? mainBusChannels(*processor, true) : 0,
                             mainBusChannels(*processor, false), setup.get(), true, {}, nullptr);

    player.setProcessor(processor.get());

    deviceManager.addChangeListener(this);
    changeListenerCallback(&deviceManager);
}

void PluginHolder::changeListenerCallback(juce::ChangeBroadcaster*)
{
    noAudioDevice = devicesOpened && deviceManager.getCurrentAudioDevice() == nullptr;

    storeChangedSetup();
}

void PluginHolder::storeChangedSetup()
{
    // The MIDI inputs exist once the device manager's first setup is done.
    if (midiInputs != nullptr && oneLine(*deviceSetup()) != storedSetup)
        saveDeviceSetup();
}

void PluginHolder::savePluginState()
{
    if (settings == nullptr || processor == nullptr)
        return;

    juce::MemoryBlock state;
    processor->getStateInformation(state);
    settings->setValue(settings::filterState, state.toBase64Encoding());
}

void PluginHolder::resetToDefaultState()
{
    // The player lets go first, so no block runs into a deleted processor.
    player.setProcessor(nullptr);
    processor = nullptr;

    if (settings != nullptr)
        settings->removeValue(settings::filterState);

    handleCreatePlugin();
    if (devicesOpened)
        player.setProcessor(processor.get());
}

void PluginHolder::valueChanged(juce::Value& value)
{
    const bool muted = value.getValue();
    muteInput.exchange(muted);

    if (devicesOpened && settings != nullptr && settings::readMuteChoice(*settings) != muted)
        settings->setValue(settings::shouldMuteInput, muted);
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
    if (closing.load())
    {
        for (int i = 0; i < numOutputs; ++i)
            if (outputs[i] != nullptr)
                juce::FloatVectorOperations::clear(outputs[i], numSamples);
        return;
    }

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
