#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <atomic>

namespace vy::plugin
{
class HostValueInbox;

// What a plug-in wrapper asks of a processor beyond juce::AudioProcessor. A
// processor that implements it can be wrapped; the wrapper knows nothing else
// of the product.
//
// The project's own wrappers (CLAP, LV2) take the host's parameter values in
// two steps: on the audio thread into rawParameterValue (no lock, no
// listener call; the next block reads it), then on the message thread
// rawParameterValueChanged and the parameter's listeners, so the saved state
// and the editor follow. The VST3 goes through the framework's own client,
// which sets the parameters and calls their listeners itself; it does not
// use this interface. (README: "How the plug-in formats reach the processor
// and the editor".)
class HostedProcessor
{
public:
    // The value the processor reads every block for a parameter, in the
    // parameter's own units; null for an id it does not have. The wrapper
    // stores host automation there on the audio thread.
    virtual std::atomic<float>* rawParameterValue(const juce::String& parameterID) = 0;

    // Message thread: a value the host stored straight into the raw value
    // reaches the state that getStateInformation saves.
    virtual void rawParameterValueChanged(const juce::String& parameterID) = 0;

    // Whether setStateInformation would take this blob; the wrapper refuses
    // anything else before the processor sees it, so the host hears of it.
    virtual bool isLoadableState(const void* data, int sizeInBytes) const = 0;

    // Audio thread: processBlock with the input read from separate channels
    // (one pointer per channel of outputs; a pointer may equal the output's
    // own), written to outputs. Spares the wrapper a copy of the host's input
    // into the output buffers.
    virtual void processBlockFrom(const float* const* inputs, juce::AudioBuffer<float>& outputs) = 0;

    // Where a wrapper that hands the host's values to the framework's
    // parameters (the VST3 client) leaves them on the audio thread.
    virtual HostValueInbox& hostValueInbox() = 0;

protected:
    ~HostedProcessor() = default;
};

} // namespace vy::plugin
