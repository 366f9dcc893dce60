#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>

namespace vy::test
{
// The change gestures a processor reports to its host, by parameter index,
// for as long as this lives.
class GestureCount : private juce::AudioProcessorListener
{
public:
    explicit GestureCount(juce::AudioProcessor& p) : processor(p) { processor.addListener(this); }
    ~GestureCount() override { processor.removeListener(this); }

    int begun(int index) const { return begins.count(index) == 0 ? 0 : begins.at(index); }
    int ended(int index) const { return ends.count(index) == 0 ? 0 : ends.at(index); }

private:
    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int index) override { ++begins[index]; }
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int index) override { ++ends[index]; }

    juce::AudioProcessor& processor;
    std::map<int, int> begins, ends;
};
} // namespace vy::test
