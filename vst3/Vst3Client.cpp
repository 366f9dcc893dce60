// The framework's VST3 client, compiled once for the plug-in module. Its
// settings (name, maker, codes, formats) come in as compile definitions.

#include "RunLoopCount.h"

#include <juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp>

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

