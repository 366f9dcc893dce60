// The framework's VST3 client, compiled once for the plug-in module. Its
// settings (name, maker, codes, formats) come in as compile definitions.

#include "AudioThreadPath.h"
#include "RunLoopCount.h"

#include <juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp>

#undef ScopedLock
#undef setValueAndNotifyIfChanged
#undef createPluginFilterOfType
#undef FlagCache
#undef FlaggedFloatCache

#include "HostedProcessor.h"
#include "HostValueInbox.h"

namespace
{
// The processor a parameter belongs to is private to the parameter; an
// explicit instantiation may name a private member, which reaches it.
using ProcessorMember = juce::AudioProcessor* juce::AudioProcessorParameter::*;
ProcessorMember processorMember();
template <ProcessorMember member>
struct ProcessorAccess
{
    friend ProcessorMember processorMember() { return member; }
};
template struct ProcessorAccess<&juce::AudioProcessorParameter::processor>;

vy::plugin::HostValueInbox* inboxOf(juce::AudioProcessor* processor)
{
    auto* hosted = dynamic_cast<vy::plugin::HostedProcessor*>(processor);
    return hosted != nullptr ? &hosted->hostValueInbox() : nullptr;
}
} // namespace

std::unique_ptr<juce::AudioProcessor> tarnwick::vst3::createProcessor(juce::AudioProcessor::WrapperType type)
{
    auto processor = juce::createPluginFilterOfType(type);
    if (auto* inbox = inboxOf(processor.get()))
        // The listeners hear of a host's value as the framework tells them of
        // one: in its parameter-changed callback, so nothing goes back to the host.
        inbox->start([](juce::AudioProcessorParameter& parameter, float normalised) {
            const juce::InParameterChangedCallbackSetter scopedSetter { juce::inParameterChangedCallback };
            parameter.sendValueChangedMessageToListeners(normalised);
        });
    return processor;
}

void juce::tarnwickSetValue(AudioProcessorParameter& parameter, float normalised, TarnwickHostValue)
{
    // From the audio thread (or the controller's, which may wait for the
    // inbox's next timer as well). The host's bypass is in no processor's
    // list (a switch the host rarely moves): the framework's way.
    auto* inbox = inboxOf(parameter.*processorMember());
    if (inbox != nullptr && inbox->take(parameter, normalised))
        return;
    // The framework's own.
    if (parameter.getValue() == normalised)
        return;
    const InParameterChangedCallbackSetter scopedSetter { inParameterChangedCallback };
    parameter.setValueNotifyingHost(normalised);
}

// The alias in RunLoopCount.h holds only while the client keeps its run loops
// in the one member it was written for. The member is private: an explicit
// instantiation is where the language checks no access, and it names the
// member with the type it must have, so a framework whose member is gone,
// renamed or of another type fails to build here.
namespace tarnwick::vst3
{
struct HostRunLoops
{
    using Member = RunLoopCount<Steinberg::Linux::IRunLoop*> juce::EventHandler::*;
    friend constexpr Member memberOf(HostRunLoops);
};

template <typename Tag, typename Tag::Member member>
struct Reveal
{
    friend constexpr typename Tag::Member memberOf(Tag) { return member; }
};

template struct Reveal<HostRunLoops, &juce::EventHandler::hostRunLoops>;

static_assert(memberOf(HostRunLoops {}) != nullptr,
              "the framework's VST3 client no longer counts its run loops in the std::multiset that RunLoopCount.h replaces");
} // namespace tarnwick::vst3

