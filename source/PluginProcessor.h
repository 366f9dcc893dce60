#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <limits>
#include <memory>

#include "HostBypass.h"
#include "HostValueInbox.h"
#include "HostedProcessor.h"
#include "cstrip/Chain.h"
#include "cstrip/Glide.h"
#include "cstrip/InputsKey.h"
#include "cstrip/Params.h"

// The channel-strip effect: input gain, five sections in a chosen order and an
// output fader, in double precision, with no latency and no tail. The plug-in
// wrappers reach it through vy::plugin::HostedProcessor.
class TarnwickProcessor : public juce::AudioProcessor, public vy::plugin::HostedProcessor
{
public:
    TarnwickProcessor();
    ~TarnwickProcessor() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
    static juce::String orderText(int index);
    static int orderFromText(const juce::String& text);

    static const char* const eqFreqIDs[4];
    static const char* const eqGainIDs[4];
    static const char* const sectionInIDs[5];

    bool isBusesLayoutSupported(const BusesLayout& layout) const override;
    void prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    cstrip::Params readParams() const;

    const juce::String getName() const override { return "Tarnwick"; }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }

    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;

    // The host's bypass (a plug-in format that asks for one, such as VST3):
    // not one of the strip's parameters, and in the state only as a VST3.
    juce::AudioProcessorParameter* getBypassParameter() const override { return &bypassParameter; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return {}; }
    void changeProgramName(int, const juce::String&) override {}

    void getStateInformation(juce::MemoryBlock& destData) override;
    void setStateInformation(const void* data, int sizeInBytes) override;

    // vy::plugin::HostedProcessor
    std::atomic<float>* rawParameterValue(const juce::String& parameterID) override;
    void rawParameterValueChanged(const juce::String& parameterID) override;
    bool isLoadableState(const void* data, int sizeInBytes) const override;
    void processBlockFrom(const float* const* inputs, juce::AudioBuffer<float>& outputs) override;
    vy::plugin::HostValueInbox& hostValueInbox() override { return *inbox; }

    juce::AudioProcessorValueTreeState apvts;

    // Published after every block with samples, for the editor's meters.
    std::atomic<float> compGrDb { 0.0f };
    std::atomic<float> gateGrDb { 0.0f };
    std::atomic<int> blockCounter { 0 };
    std::atomic<float> outputPower { 0.0f };

private:
    // The document of a blob this processor takes (the framework's binary XML
    // with the parameter tree's root tag), else null.
    std::unique_ptr<juce::XmlElement> loadableStateXml(const void* data, int sizeInBytes) const;
    void orderStep(int requested) noexcept;
    void retargetRamps() noexcept;
    // Hands params to the chains unless nothing could change; says whether
    // the active chain is idle afterwards.
    bool updateTargets(bool paramsChanged) noexcept;
    // sum: the output's sum of squares over numSamples x channels samples.
    void publishMeters(double sum, int numSamples, int channels) noexcept;

    mutable juce::AudioParameterBool bypassParameter { juce::ParameterID("bypass", 1), "Bypass", false };
    HostBypass hostBypass;
    // Made once every parameter exists, at the end of the constructor.
    std::unique_ptr<vy::plugin::HostValueInbox> inbox;

    float powerState = 0.0f;
    int smootherBlock = -1;
    double smootherRate = -1.0;
    float smootherK = 0.0f;

    std::atomic<float> currentAutoMatchDb { 0.0f };
    // Written by setStateInformation before restorePending is released; the
    // audio thread reads it after taking the flag. Atomic so that a second
    // load racing the audio thread is still no data race.
    std::atomic<float> restoredAutoMatchDb { 0.0f };
    std::atomic<bool> restorePending { false };

    // The parameters' raw values, one slot per parameter in this order.
    enum RawSlot
    {
        inputSlot,
        faderSlot,
        orderSlot,
        driveInSlot,
        driveSlot,
        driveStageSlot,
        filtInSlot,
        hpfSlot,
        lpfSlot,
        gateInSlot,
        gateThrSlot,
        gateRangeSlot,
        gateAttSlot,
        gateHoldSlot,
        gateRelSlot,
        eqInSlot,
        eqFreqSlot, // four bands
        eqGainSlot = eqFreqSlot + 4, // four bands
        eqLfBellSlot = eqGainSlot + 4,
        eqHfBellSlot,
        compInSlot,
        compThrSlot,
        compRatioSlot,
        compAttSlot,
        compRelSlot,
        compMakeupSlot,
        compAutoSlot,
        numRawSlots
    };
    using RawArray = std::array<float, numRawSlots>;

    std::array<std::atomic<float>*, numRawSlots> raw {};
    // The raw values behind params, as loaded at the last block or prepare;
    // params is always paramsFrom(loadedRaw). All NaN at first, which reads
    // as the record's defaults.
    RawArray loadedRaw = nanRaw();
    static RawArray nanRaw() noexcept
    {
        RawArray values;
        values.fill(std::numeric_limits<float>::quiet_NaN());
        return values;
    }

    static cstrip::Params paramsFrom(const RawArray& values) noexcept;
    // Loads the raw values and, when any differs from the last load,
    // converts them into params. Says whether any differed.
    bool refreshParams() noexcept;

    double sampleRate = 48000.0;
    bool stereo = true;
    cstrip::Params params;
    // Outside a crossfade, the active chain's last setTargets took params and
    // nothing but process has touched it since (no prepare, no restored
    // match): with params unchanged and the chain at rest, the call is skipped.
    bool targetsCurrent = false;
    bool paramsHaveNaN = true; // some raw value in loadedRaw is not a number
    cstrip::Glide inputRamp;
    cstrip::Glide faderRamp;
    // The input and fader gains, recomputed only when their settings move.
    cstrip::InputsKey<2> rampKey;
    double inputTarget = 1.0;
    double faderTarget = 1.0;
    int rampLength = 1;

    cstrip::Chain chains[2];
    int activeChain = 0;
    int fadingChain = 0;
    int pendingOrder = -1;
    bool crossfading = false;
    double crossfadePos = 1.0;
    double crossfadeStep = 0.001;
    int phase = 0;

    static constexpr int maxSlice = 256;
    double scratchL[maxSlice] {};
    double scratchR[maxSlice] {};
    double fadeL[maxSlice] {};
    double fadeR[maxSlice] {};

    friend struct TarnwickProcessorProbe; // tests read the private state

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TarnwickProcessor)
};
