#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>

namespace lv2ttl
{
// What the description says of the plug-in besides its ports.
struct Identity
{
    std::string uri;
    std::string binary;     // the shared object's file name inside the bundle
    std::string pluginFile; // the plug-in's description's file name
    std::string version;    // major.minor.micro
};

// The bundle's manifest.ttl and the plug-in's description, written from the
// parameter table and the processor's own parameters (names, value texts).
std::string manifestTtl(const Identity& id);
std::string pluginTtl(const Identity& id, juce::AudioProcessor& processor);

// A number as Turtle reads it back to exactly the same float.
std::string number(float v);
} // namespace lv2ttl
