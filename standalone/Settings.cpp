#include "Settings.h"

#include "AtomicFile.h"
#include "BoundedRead.h"
#include "ResolvedPath.h"
#include "TextForms.h"
#include "WriteAccess.h"

#include <cerrno>
#include <sys/stat.h>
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

SettingsFile::SettingsFile(const Options& options)
    : juce::PropertiesFile(juce::File(), options),
      file(options.getDefaultFile()),
      neverWritten(options.doNotSave),
      writeDelayMs(options.millisecondsBeforeSaving)
{
    load();
}

SettingsFile::~SettingsFile()
{
    // Its owner is going too, and has reported any failure of its own last
    // write already.
    onWriteFailed = nullptr;
    write();
    setNeedsToBeSaved(false);
}

void SettingsFile::load()
{
    // What is read here is what a write replaces: the same file, found
    // through the same links.
    const auto resolved = ResolvedPath::of(file);
    const auto& target = resolved.file;
    struct stat info {};
    const bool missing = resolved.status(info) == ENOENT;
    juce::MemoryBlock data;

    if (resolved.whyNowhere.isNotEmpty())
    {
        // A link round in a loop, through more links than the system follows
        // or into a folder not there (a disk not mounted yet), or a path into
        // the system's own folders, is the user's: it is not taken for "no
        // settings yet", and stays as it is.
        neverWritten = true;
        cannotSave = resolved.whyNowhere;
    }
    else if (const auto result = BoundedRead::read(resolved, maxBytes, data); result == BoundedRead::Result::notARegularFile)
    {
        // Someone put it there on purpose: it stays as it is.
        neverWritten = true;
        cannotSave = quoted(target) + " is not a regular file";
    }
    else if ((result == BoundedRead::Result::read && readValues(data)) || (result == BoundedRead::Result::failed && missing))
    {
        // Read, or none yet.
    }
    else if (! resolved.renameTo(target.getSiblingFile(target.getFileName() + unreadableSuffix).getNonexistentSibling(true).getFileName()))
    {
        neverWritten = true;
        cannotSave = quoted(target) + " cannot be read and cannot be moved aside";
    }

    if (cannotSave.isEmpty() && ! neverWritten)
        cannotSave = WriteAccess::whyNot(target);
    told = cannotSave.isNotEmpty();
}

bool SettingsFile::readValues(const juce::MemoryBlock& data)
{
    const auto doc = juce::parseXMLIfTagMatches(juce::String::createStringFromData(data.getData(), (int) data.getSize()),
                                                "PROPERTIES");
    if (doc == nullptr)
        return false;

    // The framework's own layout: a value that is itself XML is nested.
    for (auto* e : doc->getChildWithTagNameIterator("VALUE"))
        if (const auto name = e->getStringAttribute("name"); name.isNotEmpty())
            getAllProperties().set(name, e->getFirstChildElement() != nullptr
                                             ? oneLine(*e->getFirstChildElement())
                                             : e->getStringAttribute("val"));
    return true;
}

bool SettingsFile::write()
{
    const juce::ScopedLock lock(getLock());
    // A file kept aside unreadable is never written on purpose: no failure.
    if (! needsToBeSaved() || neverWritten)
        return true;

    delayedWrite.stopTimer();
    // Resolved once: what is written is the file in the folder checked.
    // Missing folders are made only where no link leads (see ResolvedPath).
    const auto text = toXml().toString();
    if (AtomicFile::replaceWithData(ResolvedPath::of(file), text.toRawUTF8(), text.getNumBytesAsUTF8(), true))
    {
        setNeedsToBeSaved(false);
        return true;
    }

    failed = true;
    if (! std::exchange(told, true) && onWriteFailed)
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
    return std::make_unique<SettingsFile>(options);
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
