#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

#include "FileDialog.h"
#include "WarningBox.h"

namespace vy::standalone
{
// The processor's state in files of the user's choosing: the save and load
// dialogs, writing and reading the chosen file, the warning when that fails,
// and the last file chosen, kept in the settings.
class StateFiles
{
public:
    // A state file is a few kilobytes; anything far larger is refused unread.
    static constexpr juce::int64 maxBytes = 1 << 20;

    // Neither is owned; the settings may be null (nothing is remembered).
    // The processor is looked up at each use: a reset replaces it.
    StateFiles(juce::PropertySet* settings, const std::unique_ptr<juce::AudioProcessor>& processor);

    // The state file last saved or loaded, else the documents folder.
    juce::File getLastFile() const;
    void askUserToSave();
    void askUserToLoad();
    // What the dialogs do with the file the user chose (empty: cancelled).
    void saveTo(const juce::File& file);
    void loadFrom(const juce::File& file);

    // The warning shown about the last save or load, or null.
    juce::AlertWindow* shownWarning() const { return warningBox.getBox(); }
    // Closes a dialog or a warning still open.
    void close();

private:
    // Stores a chosen file as the last one; false when nothing was chosen.
    bool remember(const juce::File& file);
    void warnNotAState(const juce::File& file);

    juce::PropertySet* settings;
    const std::unique_ptr<juce::AudioProcessor>& processor;
    std::unique_ptr<FileDialog> dialog;
    WarningBox warningBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(StateFiles)
};
} // namespace vy::standalone
