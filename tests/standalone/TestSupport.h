#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vy::standalone::test
{
// Points the framework at a display that does not exist, so the tests run as
// on a machine without one; called before the framework starts.
void hideDisplay();

// The DISPLAY the test program was started with ("" when none).
const std::string& originalDisplay();

// Dispatches pending messages, timers and watched file descriptors for the
// given time.
void pumpMessages(int milliseconds);

// Pumps until the condition holds or the time is up; returns the condition.
bool pumpUntil(const std::function<bool()>& condition, int timeoutMs);

// A symbolic link's own text, byte for byte, as readlink gives it; nothing
// when the path is no link.
std::optional<std::string> linkText(const juce::File& link);

// A private home folder for one test: HOME points at it while it lives.
class TestHome
{
public:
    TestHome();
    ~TestHome();

    juce::File folder() const { return dir; }
    juce::File settingsFile() const { return dir.getChildFile(".config/Tarnwick.settings"); }
    std::unique_ptr<juce::XmlElement> settingsXml() const { return juce::parseXML(settingsFile()); }
    // The value text of a key as stored on disk, or nothing when absent.
    std::optional<juce::String> storedValue(const juce::String& key) const;
    void writeSettings(const juce::String& text) const;

private:
    juce::File dir;
    std::string previousHome;
    bool hadHome = false;
};

// A sound card that exists only in the test: blocks are driven by the test,
// synchronously, through whatever callback the device manager started.
class FakeDevice : public juce::AudioIODevice
{
public:
    FakeDevice(int inputs, int outputs, double rate, int block);
    ~FakeDevice() override;

    juce::StringArray getOutputChannelNames() override { return names("out", outputs); }
    juce::StringArray getInputChannelNames() override { return names("in", inputs); }
    juce::Array<double> getAvailableSampleRates() override { return { rate }; }
    juce::Array<int> getAvailableBufferSizes() override { return { block }; }
    int getDefaultBufferSize() override { return block; }
    juce::String open(const juce::BigInteger& inputChannels, const juce::BigInteger& outputChannels, double, int) override;
    void close() override;
    bool isOpen() override { return opened; }
    void start(juce::AudioIODeviceCallback* callback) override;
    void stop() override;
    bool isPlaying() override { return callback != nullptr; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return block; }
    double getCurrentSampleRate() override { return rate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return activeOutputs; }
    juce::BigInteger getActiveInputChannels() const override { return activeInputs; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

    // Runs one block through the started callback. Returns the outputs.
    std::vector<std::vector<float>> drive(const std::vector<std::vector<float>>& inputBlock, int numSamples);

    static FakeDevice* current; // the most recently created, while alive
    std::function<void()> onOpen;

    const int inputs, outputs;
    const double rate;
    const int block;

private:
    static juce::StringArray names(const char* prefix, int count);

    bool opened = false;
    juce::BigInteger activeInputs, activeOutputs;
    juce::AudioIODeviceCallback* callback = nullptr;
};

class FakeDeviceType : public juce::AudioIODeviceType
{
public:
    explicit FakeDeviceType(int inputs = 2, int outputs = 2, double rate = 48000.0, int block = 256);

    void scanForDevices() override {}
    juce::StringArray getDeviceNames(bool) const override { return { "Fake Device" }; }
    int getDefaultDeviceIndex(bool) const override { return 0; }
    int getIndexOfDevice(juce::AudioIODevice* device, bool) const override { return device != nullptr ? 0 : -1; }
    bool hasSeparateInputsAndOutputs() const override { return false; }
    juce::AudioIODevice* createDevice(const juce::String&, const juce::String&) override;

    std::function<void()> onOpen; // handed to every device it creates

private:
    const int inputs, outputs;
    const double rate;
    const int block;
};
} // namespace vy::standalone::test
