#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <vector>

#include "../abi/Clap.h"

namespace vy::plugin
{
class HostedProcessor;
}

namespace clapwrap
{
using vy::plugin::HostedProcessor;

// The processor's parameters as a CLAP host sees them. Continuous parameters
// travel as the framework's normalised 0..1 position, so host automation
// follows each control's own taper; switches and choices travel as their
// integer index and are flagged stepped.
class ParamTable
{
public:
    struct Entry
    {
        clap_id id = CLAP_INVALID_ID;
        juce::RangedAudioParameter* param = nullptr;
        std::atomic<float>* raw = nullptr; // what the processor reads every block
        int steps = 0;                     // 0 for continuous parameters
        bool isEnum = false;
    };

    ParamTable(juce::AudioProcessor& processor, HostedProcessor& hosted);

    // The host id of a parameter id: stable across versions and orderings.
    static clap_id idFor(const juce::String& parameterID);

    uint32_t count() const { return static_cast<uint32_t>(entries.size()); }
    const Entry* at(uint32_t index) const { return index < entries.size() ? &entries[index] : nullptr; }
    const Entry* find(clap_id id) const;
    int indexOf(const Entry& e) const { return static_cast<int>(&e - entries.data()); }
    const Entry* forProcessorIndex(int index) const;

    void fillInfo(const Entry& e, clap_param_info_t& info) const;

    // Conversions between the host's value and the framework's normalised
    // position; a value that is not finite is refused.
    static bool toNormalised(const Entry& e, double clapValue, float& normalised);
    static double fromNormalised(const Entry& e, float normalised);

    bool valueToText(const Entry& e, double clapValue, char* out, uint32_t capacity) const;
    bool textToValue(const Entry& e, const char* text, double& clapValue) const;

private:
    std::vector<Entry> entries;        // in the processor's parameter order
    std::vector<int> byProcessorIndex; // processor parameter index -> entry, -1 for none
    std::vector<int> sortedById;       // entry indices in ascending host id order
};
} // namespace clapwrap
