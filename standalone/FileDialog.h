#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace vy::standalone
{
// A dialog for choosing a state file that opens where it is told, whichever
// dialog program the desktop has. The framework hands zenity only a file's
// name, relative to the working folder it sets, so zenity's open dialog
// starts at "Recent" and never in a folder: zenity is started here with the
// whole path instead (a folder with a trailing separator, so that no name is
// filled in). kdialog and the framework's own browser get the whole path from
// the framework.
class FileDialog : private juce::Timer
{
public:
    enum class Mode
    {
        save,
        load
    };

    // Shows the dialog at once. The result handler runs on the message thread
    // with the chosen file, or the empty file when the dialog was cancelled;
    // never once the dialog object is gone, which also closes the dialog.
    FileDialog(const juce::String& title, const juce::File& start, Mode mode, std::function<void(const juce::File&)> onResult);
    ~FileDialog() override;

private:
    void timerCallback() override;
    // Whether the framework would pick zenity as the dialog program.
    static bool zenityChosen();

    std::function<void(const juce::File&)> onResult;
    std::unique_ptr<juce::FileChooser> chooser;
    juce::ChildProcess zenity;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FileDialog)
};
} // namespace vy::standalone
