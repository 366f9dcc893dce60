#include "FileDialog.h"

#include <cstdlib>
#include <unistd.h>

namespace vy::standalone
{
namespace
{
constexpr int pollMs = 100;

// What `which` finds: an executable of that name in a folder on the PATH.
bool onPath(const char* program)
{
    const auto path = juce::SystemStats::getEnvironmentVariable("PATH", "/usr/bin:/bin");
    for (const auto& folder : juce::StringArray::fromTokens(path, ":", ""))
        if (folder.isNotEmpty()
            && ::access(juce::File(folder).getChildFile(program).getFullPathName().toRawUTF8(), X_OK) == 0)
            return true;
    return false;
}
} // namespace

bool FileDialog::zenityChosen()
{
    // The framework's own choice: kdialog in a KDE session or when zenity is
    // missing, zenity otherwise.
    const bool kde = juce::SystemStats::getEnvironmentVariable("KDE_FULL_SESSION", {}).equalsIgnoreCase("true");
    return onPath("zenity") && ! (kde && onPath("kdialog"));
}

FileDialog::FileDialog(const juce::String& title, const juce::File& start, Mode mode,
                       std::function<void(const juce::File&)> handler)
    : onResult(std::move(handler))
{
    if (! zenityChosen())
    {
        int flags = juce::FileBrowserComponent::canSelectFiles;
        flags |= mode == Mode::save ? juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::warnAboutOverwriting
                                    : juce::FileBrowserComponent::openMode;
        chooser = std::make_unique<juce::FileChooser>(title, start, juce::String(), true, false, nullptr);
        chooser->launchAsync(flags, [this](const juce::FileChooser& c) { onResult(c.getResult()); });
        return;
    }

    juce::StringArray args { "zenity", "--file-selection" };
    if (mode == Mode::save)
        args.add("--confirm-overwrite");
    args.add("--title=" + title);
    if (mode == Mode::save)
        args.add("--save");
    args.add("--filename=" + start.getFullPathName() + (start.isDirectory() ? "/" : ""));

    // As the framework does: zenity shows itself above the window named here.
    if (auto* top = juce::TopLevelWindow::getActiveTopLevelWindow())
        ::setenv("WINDOWID", juce::String((juce::uint64) (juce::pointer_sized_uint) top->getWindowHandle()).toRawUTF8(), 1);

    // A zenity that does not start answers like a cancelled one.
    zenity.start(args, juce::ChildProcess::wantStdOut);
    startTimer(pollMs);
}

FileDialog::~FileDialog()
{
    stopTimer();
    if (zenity.isRunning())
        zenity.kill();
}

void FileDialog::timerCallback()
{
    if (zenity.isRunning())
        return;

    stopTimer();
    const auto chosen = zenity.readAllProcessOutput().trim();
    zenity.waitForProcessToFinish(1000);
    onResult(chosen.isEmpty() ? juce::File() : juce::File::getCurrentWorkingDirectory().getChildFile(chosen));
}
} // namespace vy::standalone
