#include "StateFiles.h"

#include "AtomicFile.h"
#include "BoundedRead.h"
#include "Settings.h"
#include "StateXml.h"

namespace vy::standalone
{
StateFiles::StateFiles(juce::PropertySet* settingsToUse, const std::unique_ptr<juce::AudioProcessor>& processorToUse)
    : settings(settingsToUse), processor(processorToUse)
{
}

void StateFiles::close()
{
    // The dialog forgets its result handler as it goes.
    dialog = nullptr;
    warningBox.close();
}

juce::File StateFiles::getLastFile() const
{
    const juce::File last = settings != nullptr ? juce::File(settings->getValue(settings::lastStateFile)) : juce::File();
    if (last != juce::File() && last.getParentDirectory().isDirectory())
        return last;

    // A folder that does not exist would be offered as a file of that name
    // in its parent: offer the nearest folder that does.
    auto folder = last != juce::File() ? last.getParentDirectory() : juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
    if (! folder.isDirectory())
        folder = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    while (! folder.isDirectory() && folder.getParentDirectory() != folder)
        folder = folder.getParentDirectory();
    return folder;
}

void StateFiles::askUserToSave()
{
    dialog = std::make_unique<FileDialog>(TRANS("Save current state"), getLastFile(), FileDialog::Mode::save,
                                          [this](const juce::File& file) { saveTo(file); });
}

void StateFiles::askUserToLoad()
{
    dialog = std::make_unique<FileDialog>(TRANS("Load a saved state"), getLastFile(), FileDialog::Mode::load,
                                          [this](const juce::File& file) { loadFrom(file); });
}

bool StateFiles::remember(const juce::File& file)
{
    // A cancelled dialog chose nothing; a chosen file is the next dialog's
    // start whether or not it can be used.
    if (file == juce::File())
        return false;
    if (settings != nullptr)
        settings->setValue(settings::lastStateFile, file.getFullPathName());
    return true;
}

void StateFiles::saveTo(const juce::File& file)
{
    if (! remember(file))
        return;

    juce::MemoryBlock state;
    processor->getStateInformation(state);
    if (! AtomicFile::replaceWithData(file, state.getData(), state.getSize()))
        warningBox.show("Error whilst saving", "Couldn't write to the specified file!");
}

void StateFiles::loadFrom(const juce::File& file)
{
    if (! remember(file))
        return;

    juce::MemoryBlock data;
    switch (BoundedRead::read(file, maxBytes, data))
    {
        case BoundedRead::Result::read: break;
        case BoundedRead::Result::notARegularFile:
        case BoundedRead::Result::tooLarge: warnNotAState(file); return;
        case BoundedRead::Result::failed:
            warningBox.show("Error whilst loading", "Couldn't read from the specified file!");
            return;
    }

    // The processor quietly ignores what it cannot read: the file is checked
    // first against the kind of state the processor writes itself.
    juce::MemoryBlock own;
    processor->getStateInformation(own);
    const auto ownXml = stateXmlFromBinary(own.getData(), (int) own.getSize());
    const auto xml = stateXmlFromBinary(data.getData(), (int) data.getSize());
    if (xml == nullptr || ownXml == nullptr || ! xml->hasTagName(ownXml->getTagName()))
    {
        warnNotAState(file);
        return;
    }

    processor->setStateInformation(data.getData(), (int) data.getSize());
}

void StateFiles::warnNotAState(const juce::File& file)
{
    warningBox.show("Error whilst loading", "\"" + file.getFileName() + "\" is not a saved state of Tarnwick.");
}
} // namespace vy::standalone
