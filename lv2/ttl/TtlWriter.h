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
    std::string uiUri;      // the editor's, as an X11 UI in the same shared object
    std::string uiFile;     // the editor's description's file name
};

// The bundle's manifest.ttl and the plug-in's description, written from the
// parameter table and the processor's own parameters (names, value texts).
std::string manifestTtl(const Identity& id);
std::string pluginTtl(const Identity& id, juce::AudioProcessor& processor);
// The editor's description: an X11 UI that needs the host's window, its idle
// calls and the plug-in instance, and hears of every control port.
std::string uiTtl(const Identity& id);

// The LV2 version of a project version major.minor.patch. LV2 reads an odd
// minor or micro version, or minor version zero, as a development version,
// and has no major version: the LV2 minor version is twice
// (100 x major + minor), the micro version twice the patch, so 0.1.3 is
// 2.6 and every release (minor below 100) reads as a release, newer ones higher.
struct Lv2Version
{
    int minor = 0, micro = 0;
};
Lv2Version lv2Version(const std::string& projectVersion);

// A number as Turtle reads it back to exactly the same float.
std::string number(float v);
} // namespace lv2ttl
