#include "Settings.h"

#include <utility>

namespace vy::standalone::settings
{
juce::PropertiesFile::Options makeOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Tarnwick";
    options.filenameSuffix = ".settings";
    options.folderName = "~/.config";
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    return options;
}

bool SettingsFile::write()
{
    // A file kept aside unreadable is never written on purpose: no failure.
    if (saveIfNeeded() || neverWritten)
        return true;

    if (! std::exchange(failed, true) && onWriteFailed)
        onWriteFailed(getFile());
    return false;
}

void SettingsFile::timerCallback() { write(); }

std::unique_ptr<SettingsFile> open(const juce::PropertiesFile::Options& options)
{
    auto file = std::make_unique<SettingsFile>(options);
    if (file->isValidFile())
        return file;

    const auto original = file->getFile();
    const auto aside = original.getSiblingFile(original.getFileName() + unreadableSuffix).getNonexistentSibling(true);
    file = nullptr;

    auto fresh = options;
    fresh.doNotSave = ! original.moveFileTo(aside);
    file = std::make_unique<SettingsFile>(fresh);
    return file;
}

bool readMuteChoice(const juce::PropertySet& settings)
{
    return ! settings.containsKey(shouldMuteInput) || settings.getValue(shouldMuteInput).trim() != "0";
}

bool decodeState(const juce::String& text, juce::MemoryBlock& result)
{
    const auto trimmed = text.trim();
    const auto dot = trimmed.indexOfChar('.');
    if (dot <= 0 || dot > 10)
        return false;

    const auto count = trimmed.substring(0, dot);
    if (! count.containsOnly("0123456789"))
        return false;

    const auto bytes = count.getLargeIntValue();
    const auto chars = trimmed.substring(dot + 1);
    if (bytes > std::numeric_limits<int>::max() || (int64_t) chars.length() != (bytes * 8 + 5) / 6
        || ! chars.containsOnly(".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"))
        return false;

    return result.fromBase64Encoding(trimmed);
}
} // namespace vy::standalone::settings
