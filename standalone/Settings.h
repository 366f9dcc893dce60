#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

// The standalone program's settings file, ~/.config/Tarnwick.settings, and the
// careful reading of the values in it that the program cannot trust blindly.
namespace vy::standalone::settings
{
inline constexpr const char* audioSetup = "audioSetup";
inline constexpr const char* filterState = "filterState";
inline constexpr const char* lastStateFile = "lastStateFile";
inline constexpr const char* shouldMuteInput = "shouldMuteInput";
inline constexpr const char* windowX = "windowX";
inline constexpr const char* windowY = "windowY";

// Appended to the name of a settings file that could not be read when it is
// moved aside.
inline constexpr const char* unreadableSuffix = ".unreadable";

juce::PropertiesFile::Options makeOptions();

// Opens the settings file. One that exists but cannot be read is first moved
// aside (or, if it cannot be moved, never written), so the user's settings are
// never silently replaced.
std::unique_ptr<juce::PropertiesFile> open(const juce::PropertiesFile::Options& options);

// The input stays muted unless the settings say clearly "0": a damaged value
// must not open a feedback loop between microphone and speakers.
bool readMuteChoice(const juce::PropertySet& settings);

// Decodes the framework's Base64 text of a memory block ("<count>.<chars>"),
// refusing any text whose count does not match its characters, so a damaged
// value can neither crash nor allocate more than the text itself holds.
bool decodeState(const juce::String& text, juce::MemoryBlock& result);
} // namespace vy::standalone::settings
