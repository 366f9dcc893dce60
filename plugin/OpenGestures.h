#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>

namespace vy::plugin
{
// The change gestures of a processor's parameters that a host has been told
// began and not yet ended, by parameter index. A wrapper feeds it from the
// processor's gesture callbacks and passes on what it allows, so the host
// hears one begin and one end per gesture: a begin inside an open gesture (a
// double-click held into a drag) and its end stay with the plug-in, and so
// does an end with no open gesture. What ends a drag without its release
// (the editor closed, the instance deactivated) closes the rest here.
// Message thread only.
class OpenGestures
{
public:
    explicit OpenGestures(juce::AudioProcessor& processor);

    // From the processor's gesture callbacks: whether the host is to hear it.
    bool begin(int parameterIndex);
    bool end(int parameterIndex);

    bool isOpen(int parameterIndex) const { return depths.count(parameterIndex) != 0; }
    bool empty() const { return depths.empty(); }

    // Ends every open gesture through its parameter, so that every listener
    // of the processor (the wrapper among them, which tells the host) hears
    // one end for each.
    void closeAll();

private:
    juce::AudioProcessor& processor;
    std::map<int, int> depths; // open gestures only: how many begins are unanswered

    JUCE_DECLARE_NON_COPYABLE(OpenGestures)
};
} // namespace vy::plugin
