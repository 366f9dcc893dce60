#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <memory>
#include <string>

#include "ResolvedPath.h"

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

// Where the options put the settings file, as the system's bytes: the home
// folder's name need not be UTF-8.
std::string settingsPath(const juce::PropertiesFile::Options& options);

// The settings file, telling its owner when a write fails (a read-only
// folder, a full disk) instead of losing the change silently. It is written
// whole beside the old one, which it replaces only when complete, so a failed
// write leaves the previous file as it was; a link keeps pointing at it.
//
// It reads the file itself, as the state files are read: the framework's own
// reading would wait for good on a named pipe and read a device without end.
// Anything but a regular file is neither read nor moved nor replaced; a file
// that exists but cannot be read is first moved aside (or, if it cannot be
// moved, never written), so the user's settings are never silently replaced.
class SettingsFile : public juce::PropertiesFile
{
public:
    explicit SettingsFile(const Options& options);
    ~SettingsFile() override;

    // The settings file's path, as the user reads it. (The framework's own
    // copy is left empty, so that it never reads or writes the file itself.)
    const juce::File& getFile() const { return file; }

    // Writes now if anything changed; reports a failure (once per file).
    bool write();

    // Why the settings cannot be saved, found when the file was opened, in
    // words for the user; empty when they can. A failure known this early is
    // not reported again when a write fails.
    const juce::String& whyNotSaved() const { return cannotSave; }

    // Called on the first failed write with the file that could not be
    // written.
    std::function<void(const juce::File&)> onWriteFailed;
    bool writeFailed() const { return failed; }

    // A settings file is a few kilobytes; anything far larger is no settings
    // file of this program.
    static constexpr juce::int64 maxBytes = 4 << 20;

private:
    // Takes the place of the framework's delayed save, which writes its own
    // way: a change is written here, after the same delay.
    void propertyChanged() override;
    juce::XmlElement toXml();
    void load();
    bool moveAside() const;
    bool readValues(const juce::MemoryBlock& data);

    struct DelayedWrite : juce::Timer
    {
        explicit DelayedWrite(SettingsFile& f) : file(f) {}
        void timerCallback() override { file.write(); }
        SettingsFile& file;
    };

    const std::string pathBytes;
    const juce::File file;
    // Looked up once, when the file is read: every write goes through the
    // folder it led to then, so a link or folder swapped in on the way
    // meanwhile is never followed.
    const ResolvedPath resolved;
    bool neverWritten;
    const int writeDelayMs;
    bool failed = false;
    bool told = false;
    juce::String cannotSave;
    DelayedWrite delayedWrite { *this };
};

// Opens the settings file (see SettingsFile).
std::unique_ptr<SettingsFile> open(const juce::PropertiesFile::Options& options);

// The input stays muted unless the settings say clearly "0": a damaged value
// must not open a feedback loop between microphone and speakers.
bool readMuteChoice(const juce::PropertySet& settings);

// Decodes the framework's Base64 text of a memory block ("<count>.<chars>"),
// refusing any text whose count does not match its characters, so a damaged
// value can neither crash nor allocate more than the text itself holds.
bool decodeState(const juce::String& text, juce::MemoryBlock& result);
} // namespace vy::standalone::settings
