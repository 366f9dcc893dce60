#include "Settings.h"

#include "AtomicFile.h"
#include "BoundedRead.h"
#include "ResolvedPath.h"
#include "TextForms.h"
#include "WriteAccess.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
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

std::string settingsPath(const juce::PropertiesFile::Options& options)
{
    // As the framework finds the home folder, but keeping its bytes.
    auto folder = options.folderName.toStdString();
    if (folder == "~" || folder.rfind("~/", 0) == 0)
    {
        std::string home;
        if (const char* fromEnvironment = std::getenv("HOME"))
            home = fromEnvironment;
        else if (const auto* user = ::getpwuid(::getuid()))
            home = user->pw_dir;
        folder = home + folder.substr(1);
    }
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder + "/" + (options.applicationName + options.filenameSuffix).toStdString();
}

namespace
{
// The name a settings file that cannot be read is moved aside as: the name
// with the suffix, then "(2)" and so on before the suffix for the next
// tries, the name cut short where the whole would not fit in a folder.
std::string asideName(const std::string& name, int attempt)
{
    const std::string number = attempt > 1 ? "(" + std::to_string(attempt) + ")" : "";
    const std::string ending = number + unreadableSuffix;
    return name.substr(0, (size_t) NAME_MAX - ending.size()) + ending;
}
} // namespace

SettingsFile::SettingsFile(const Options& options)
    : juce::PropertiesFile(juce::File(), options),
      pathBytes(settingsPath(options)),
      file(displayText(pathBytes)),
      resolved(ResolvedPath::of(pathBytes)),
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
    // through the same links, once.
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
    else if (! moveAside())
    {
        neverWritten = true;
        cannotSave = quoted(target) + " cannot be read and cannot be moved aside";
    }

    if (cannotSave.isEmpty() && ! neverWritten)
    {
        cannotSave = WriteAccess::whyNot(resolved);
        AtomicFile::removeLeftovers(resolved);
    }
    told = cannotSave.isNotEmpty();
}

bool SettingsFile::moveAside() const
{
    // Never over a file moved aside before.
    for (int attempt = 1; attempt < 1000; ++attempt)
        if (resolved.renameTo(asideName(resolved.name(), attempt)))
            return true;
        else if (errno != EEXIST)
            return false;
    return false;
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
    // What is written is the file in the folder found when it was read.
    // Missing folders are made only where no link leads (see ResolvedPath).
    const auto text = toXml().toString();
    if (AtomicFile::replaceWithData(resolved, text.toRawUTF8(), text.getNumBytesAsUTF8(), true))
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
