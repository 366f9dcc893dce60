#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <functional>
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

// The settings file, telling its owner when a write fails (a read-only
// folder, a full disk) instead of losing the change silently. It is written
// whole beside the old one, which it replaces only when complete, so a failed
// write leaves the previous file as it was; a link keeps pointing at it.
class SettingsFile : public juce::PropertiesFile
{
public:
    explicit SettingsFile(const Options& options)
        : juce::PropertiesFile(options), neverWritten(options.doNotSave), writeDelayMs(options.millisecondsBeforeSaving)
    {
    }
    ~SettingsFile() override;

    // Writes now if anything changed; reports a failure (once per file).
    bool write();

    // Called on the first failed write with the file that could not be
    // written.
    std::function<void(const juce::File&)> onWriteFailed;
    bool writeFailed() const { return failed; }

private:
    // Takes the place of the framework's delayed save, which writes its own
    // way: a change is written here, after the same delay.
    void propertyChanged() override;
    juce::XmlElement toXml();

    struct DelayedWrite : juce::Timer
    {
        explicit DelayedWrite(SettingsFile& f) : file(f) {}
        void timerCallback() override { file.write(); }
        SettingsFile& file;
    };

    const bool neverWritten;
    const int writeDelayMs;
    bool failed = false;
    DelayedWrite delayedWrite { *this };
};

// Opens the settings file. One that exists but cannot be read is first moved
// aside (or, if it cannot be moved, never written), so the user's settings are
// never silently replaced.
std::unique_ptr<SettingsFile> open(const juce::PropertiesFile::Options& options);

// The input stays muted unless the settings say clearly "0": a damaged value
// must not open a feedback loop between microphone and speakers.
bool readMuteChoice(const juce::PropertySet& settings);

// Decodes the framework's Base64 text of a memory block ("<count>.<chars>"),
// refusing any text whose count does not match its characters, so a damaged
// value can neither crash nor allocate more than the text itself holds.
bool decodeState(const juce::String& text, juce::MemoryBlock& result);
} // namespace vy::standalone::settings
