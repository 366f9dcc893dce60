#include "Settings.h"

#include "AtomicFile.h"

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

SettingsFile::~SettingsFile()
{
    // Its owner is going too, and has reported any failure of its own last
    // write already.
    onWriteFailed = nullptr;
    write();
    // The framework's own save, which the base class would try next, would
    // put a plain file in place of a link.
    setNeedsToBeSaved(false);
}

bool SettingsFile::write()
{
    const juce::ScopedLock lock(getLock());
    // A file kept aside unreadable is never written on purpose: no failure.
    if (! needsToBeSaved() || neverWritten)
        return true;

    delayedWrite.stopTimer();
    const auto file = getFile();
    const auto text = toXml().toString();
    if (file.getParentDirectory().createDirectory() && AtomicFile::replaceWithData(file, text.toRawUTF8(), text.getNumBytesAsUTF8()))
    {
        setNeedsToBeSaved(false);
        return true;
    }

    if (! std::exchange(failed, true) && onWriteFailed)
        onWriteFailed(file);
    return false;
}

juce::XmlElement SettingsFile::toXml()
{
    // The framework's own layout: a value that is itself XML is nested.
    juce::XmlElement doc("PROPERTIES");
    auto& values = getAllProperties();
    for (int i = 0; i < values.size(); ++i)
    {
        auto* e = doc.createNewChildElement("VALUE");
        e->setAttribute("name", values.getAllKeys()[i]);
        if (auto nested = juce::parseXML(values.getAllValues()[i]))
            e->addChildElement(nested.release());
        else
            e->setAttribute("val", values.getAllValues()[i]);
    }
    return doc;
}

void SettingsFile::propertyChanged()
{
    sendChangeMessage();
    setNeedsToBeSaved(true);
    if (writeDelayMs > 0)
        delayedWrite.startTimer(writeDelayMs);
    else if (writeDelayMs == 0)
        write();
}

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
