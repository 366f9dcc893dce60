/*
 * Tests of PluginHolder with no sound card, using FakeDeviceType and a settings file opened in a
 * TestHome. Each test builds a holder with makeHolder, then usually calls openDevices.
 * FakeDevice::current is the device that was opened, and drive pushes blocks through it. The
 * holder starts with its input muted. setMuted changes the shared shouldMuteInput value and pumps
 * messages until the muteInput flag the audio side reads agrees. Destroying the holder is what
 * writes the device setup and mute choice back, but only after openDevices ran.
 */
#include <gtest/gtest.h>

#include "PluginHolder.h"
#include "Settings.h"
#include "TestSupport.h"

namespace settings = vy::standalone::settings;
using vy::standalone::PluginHolder;
using vy::standalone::test::FakeDevice;
using vy::standalone::test::FakeDeviceType;
using vy::standalone::test::pumpUntil;
using vy::standalone::test::TestHome;

namespace
{
using Block = std::vector<std::vector<float>>;

// Each channel is a sine whose frequency grows with its index, plus a small offset per channel, so
// two channels never compare equal. Using i + 1 keeps the first sample off zero: channel 0, sample
// 0 is 0.4·sin(0.03) ≈ 0.012.
Block testSignal(int channels, int samples)
{
    Block block((size_t) channels, std::vector<float>((size_t) samples));
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < samples; ++i)
            block[(size_t) c][(size_t) i] = 0.4f * std::sin(0.01f * (float) (i + 1) * (float) (c + 3)) + 0.001f * (float) c;
    return block;
}

// An empty block, or one with no channels, counts as all zero; the test for a device with no
// inputs relies on that.
bool allZero(const Block& block)
{
    for (const auto& channel : block)
        for (auto v : channel)
            if (v != 0.0f)
                return false;
    return true;
}

class HolderTest : public ::testing::Test
{
protected:
    // The fake type's channel counts, rate and block size are only used once openDevices opens a
    // device of that type.
    void makeHolder(int inputs = 2, int outputs = 2, double rate = 48000.0, int block = 256)
    {
        holder = std::make_unique<PluginHolder>(file.get());
        holder->deviceManager.addAudioDeviceType(std::make_unique<FakeDeviceType>(inputs, outputs, rate, block));
    }

    // The flag follows the value only after messages are handled, so this pumps for up to two
    // seconds and fails the test if they never agree.
    void setMuted(bool muted)
    {
        holder->shouldMuteInput = muted;
        ASSERT_TRUE(pumpUntil([&] { return holder->muteInput.load() == muted; }, 2000));
    }

    // Members are built in declaration order, so the settings file below is opened while this home
    // is in place.
    TestHome home;
    std::unique_ptr<juce::PropertiesFile> file = settings::open(settings::makeOptions());
    std::unique_ptr<PluginHolder> holder;
};

// Until a device runs, the processor reports the framework defaults of 44100 Hz and 512 samples.
// After opening, it reports the device's own 96000 and 128, and the silent buffer gets 2 channels
// × 128 samples.
TEST_F(HolderTest, createsAStandaloneProcessorPreparedForDefaultsUntilADeviceRuns)
{
    makeHolder(2, 2, 96000.0, 128);
    ASSERT_NE(holder->processor, nullptr);
    EXPECT_EQ(holder->processor->wrapperType, juce::AudioProcessor::wrapperType_Standalone);
    EXPECT_EQ(holder->processor->getSampleRate(), 44100.0);
    EXPECT_EQ(holder->processor->getBlockSize(), 512);
    EXPECT_TRUE(holder->feedbackPossible);

    holder->openDevices();
    ASSERT_NE(FakeDevice::current, nullptr);
    EXPECT_TRUE(FakeDevice::current->isPlaying());
    EXPECT_EQ(holder->processor->getSampleRate(), 96000.0);
    EXPECT_EQ(holder->processor->getBlockSize(), 128);
    EXPECT_EQ(holder->silentInput.getNumChannels(), 2);
    EXPECT_EQ(holder->silentInput.getNumSamples(), 128);
}

TEST_F(HolderTest, mutedInputGivesExactZerosAndUnmutedPassesBitForBit)
{
    makeHolder();
    holder->openDevices();
    auto* device = FakeDevice::current;
    ASSERT_NE(device, nullptr);
    const auto input = testSignal(2, 256);

    // No setMuted has been called yet: a new holder mutes its input.
    EXPECT_TRUE(allZero(device->drive(input, 256)));

    setMuted(false);
    EXPECT_EQ(device->drive(input, 256), input);
    EXPECT_EQ(device->drive(input, 256), input);

    setMuted(true);
    EXPECT_TRUE(allZero(device->drive(input, 256)));
}

// The device announces 64-sample blocks but delivers 1000 at once; muting must still cover every
// sample.
TEST_F(HolderTest, aBlockLongerThanAnnouncedIsStillSilentWhileMuted)
{
    makeHolder(2, 2, 48000.0, 64);
    holder->openDevices();
    auto* device = FakeDevice::current;
    ASSERT_NE(device, nullptr);
    const auto input = testSignal(2, 1000);

    EXPECT_TRUE(allZero(device->drive(input, 1000)));
    EXPECT_TRUE(allZero(device->drive(input, 64)));

    setMuted(false);
    EXPECT_EQ(device->drive(input, 1000), input);
}

TEST_F(HolderTest, aDeviceWithoutInputsGivesAnEmptySilentBuffer)
{
    makeHolder(0, 2);
    holder->openDevices();
    auto* device = FakeDevice::current;
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(holder->silentInput.getNumChannels(), 0);

    // With no inputs, output must stay silent whether or not the input is muted.
    EXPECT_TRUE(allZero(device->drive({}, 256)));
    setMuted(false);
    EXPECT_TRUE(allZero(device->drive({}, 256)));
}

TEST_F(HolderTest, destroyingAfterOpeningSavesTheSetupAndTheMuteChoice)
{
    makeHolder();
    holder->openDevices();
    setMuted(false);
    holder = nullptr;

    auto setup = file->getXmlValue(settings::audioSetup);
    ASSERT_NE(setup, nullptr);
    EXPECT_TRUE(setup->hasTagName("DEVICESETUP"));
    // No MIDI was saved, so the setup element has no children.
    EXPECT_EQ(setup->getNumChildElements(), 0);
    EXPECT_EQ(file->getValue(settings::shouldMuteInput), "0");
    EXPECT_EQ(FakeDevice::current, nullptr); // the device manager closed it
}

// A change of the devices or of the mute choice is stored when it happens,
// for the settings file's delayed write; opening the devices alone changes
// nothing.
TEST_F(HolderTest, aChangedSetupOrMuteChoiceIsStoredWhenItChanges)
{
    makeHolder();
    holder->openDevices();
    // Gives any delayed store time to happen, so the absence checked next means none was made.
    vy::standalone::test::pumpMessages(200);
    EXPECT_FALSE(file->containsKey(settings::audioSetup));
    EXPECT_FALSE(file->containsKey(settings::shouldMuteInput));

    auto setup = holder->deviceManager.getAudioDeviceSetup();
    setup.useDefaultOutputChannels = false;
    setup.outputChannels.clear();
    // Only the second output is on, so the setup stores the channel bits as "10".
    setup.outputChannels.setBit(1);
    ASSERT_EQ(holder->deviceManager.setAudioDeviceSetup(setup, true), juce::String());
    ASSERT_TRUE(pumpUntil([&] { return file->containsKey(settings::audioSetup); }, 2000));
    EXPECT_EQ(file->getXmlValue(settings::audioSetup)->getStringAttribute("audioDeviceOutChans"), "10");

    setMuted(false);
    ASSERT_TRUE(pumpUntil([&] { return file->getValue(settings::shouldMuteInput) == "0"; }, 2000));
}

TEST_F(HolderTest, destroyingBeforeOpeningLeavesTheSavedSetupAndMuteChoiceAlone)
{
    file->setValue(settings::audioSetup, "<DEVICESETUP deviceType=\"Fake\"/>");
    file->setValue(settings::shouldMuteInput, "0");
    makeHolder();
    // The holder was never opened, so this change must not overwrite the stored "0".
    holder->shouldMuteInput = true;
    holder = nullptr;

    EXPECT_EQ(file->getValue(settings::audioSetup), "<DEVICESETUP deviceType=\"Fake\"/>");
    EXPECT_EQ(file->getValue(settings::shouldMuteInput), "0");
}

TEST_F(HolderTest, savedMidiDevicesAreLeftToTheMidiInputsAndWrittenBackWhenNotOpened)
{
    file->setValue(settings::audioSetup,
                   "<DEVICESETUP deviceType=\"Fake\" audioOutputDeviceName=\"Fake Device\" defaultMidiOutput=\"Synth\" "
                   "defaultMidiOutputDevice=\"synth-id\"><MIDIINPUT name=\"Keys\" identifier=\"keys-id\"/></DEVICESETUP>");
    file->setValue(settings::shouldMuteInput, "0");
    makeHolder();
    holder->openDevices();

    // Saved MIDI devices are not turned on by the device manager; they are left to midiInputs.
    EXPECT_FALSE(holder->deviceManager.isMidiInputDeviceEnabled("keys-id"));
    EXPECT_EQ(holder->deviceManager.getDefaultMidiOutputIdentifier(), "");
    ASSERT_NE(holder->midiInputs, nullptr);
    EXPECT_FALSE(holder->midiInputs->isPolling()); // nothing present to probe
    EXPECT_FALSE(holder->shouldMuteInput.getValue()); // read again when opening

    // Nothing was opened, so the MIDI input, default output and device type come back as they were
    // saved.
    holder = nullptr;
    auto setup = file->getXmlValue(settings::audioSetup);
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->getStringAttribute("deviceType"), "Fake");
    ASSERT_EQ(setup->getNumChildElements(), 1);
    EXPECT_EQ(setup->getChildElement(0)->getStringAttribute("identifier"), "keys-id");
    EXPECT_EQ(setup->getStringAttribute("defaultMidiOutput"), "Synth");
    EXPECT_EQ(setup->getStringAttribute("defaultMidiOutputDevice"), "synth-id");
}

TEST_F(HolderTest, openingTwiceChangesNothing)
{
    makeHolder();
    holder->openDevices();
    auto* device = FakeDevice::current;
    auto* inputs = holder->midiInputs.get();
    // A second call must keep the same device running and the same midiInputs object.
    holder->openDevices();
    EXPECT_EQ(FakeDevice::current, device);
    EXPECT_EQ(holder->midiInputs.get(), inputs);
    EXPECT_TRUE(device->isPlaying());
}

TEST_F(HolderTest, savePluginStateStoresTheStateBlobAsBase64Text)
{
    makeHolder();
    auto* gain = holder->processor->getParameters()[0];
    // Changes the state, so the stored blob is not just the default one.
    gain->setValueNotifyingHost(0.25f);
    holder->savePluginState();

    juce::MemoryBlock expected, stored;
    holder->processor->getStateInformation(expected);
    ASSERT_TRUE(stored.fromBase64Encoding(file->getValue(settings::filterState)));
    EXPECT_EQ(stored, expected);
}
TEST_F(HolderTest, aSetupNamingNothingOpensTheDefaultDeviceAndNoDeviceIsFlagged)
{
    // What the framework stores after a run on the default devices.
    file->setValue(settings::audioSetup, "<DEVICESETUP/>");
    makeHolder();
    // Before opening, no device has failed to open, so the flag is still clear.
    EXPECT_FALSE((bool) holder->noAudioDevice.getValue());
    holder->openDevices();
    ASSERT_NE(holder->deviceManager.getCurrentAudioDevice(), nullptr);
    EXPECT_FALSE((bool) holder->noAudioDevice.getValue());

    auto setup = holder->deviceManager.getAudioDeviceSetup();
    // Clearing both device names leaves no device open, and the flag is expected to rise after
    // messages are handled.
    setup.inputDeviceName = setup.outputDeviceName = {};
    EXPECT_TRUE(holder->deviceManager.setAudioDeviceSetup(setup, true).isEmpty());
    EXPECT_TRUE(pumpUntil([&] { return (bool) holder->noAudioDevice.getValue(); }, 2000));
}
} // namespace
