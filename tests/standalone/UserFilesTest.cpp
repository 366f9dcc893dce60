// Black-box runs of the built program against what a user's files and desktop
// can do to it: a full disk, a device or a pipe chosen as a state file, a
// settings file that is a link, a display that goes away, and no window to
// show a failure in.

#include <gtest/gtest.h>

#include <map>
#include <sys/stat.h>

#include "ProgramRun.h"

namespace settings = vy::standalone::settings;
using namespace vy::standalone::test;

namespace
{
#if defined(__SANITIZE_ADDRESS__)
constexpr bool addressSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool addressSanitized = true;
#else
constexpr bool addressSanitized = false;
#endif
#else
constexpr bool addressSanitized = false;
#endif


// The window's Options menu: how many steps down from its top an entry is.
constexpr int settingsEntry = 1;
constexpr int saveEntry = 2;
constexpr int loadEntry = 3;

// A windowed run on an X server of the test's own, with a stand-in for zenity
// first on the PATH: it notes its working folder and arguments, one a line
// (written aside and renamed, so the test never reads a half-written list),
// and answers with the path the test put into its answer file.
class OwnDisplayRun
{
public:
    // Unprivileged, the program runs as nobody (see Program). The extra
    // variables are the program's too.
    explicit OwnDisplayRun(const TestHome& h, bool unprivileged = false, const char* muteChoice = "0",
                           std::vector<std::string> extraEnv = {})
        : home(h)
    {
        auto bin = home.folder().getChildFile("bin");
        bin.createDirectory();
        bin.getChildFile("zenity").replaceWithText("#!/bin/sh\n"
                                                   "printf '%s\\n' \"$PWD\" \"$@\" > \"$HOME/zenity.part\"\n"
                                                   "mv \"$HOME/zenity.part\" \"$HOME/zenity.args\"\n"
                                                   "cat \"$HOME/zenity.answer\" 2>/dev/null\n",
                                                   false, false, "\n");
        bin.getChildFile("zenity").setExecutePermission(true);
        home.folder().getChildFile("Documents").createDirectory();
        {
            auto file = settings::open(settings::makeOptions());
            file->setValue(settings::filterState, savedState());
            if (muteChoice != nullptr)
                file->setValue(settings::shouldMuteInput, muteChoice);
        }

        if (display.name().empty())
            return;
        const char* path = std::getenv("PATH");
        extraEnv.push_back("PATH=" + bin.getFullPathName().toStdString() + ":" + (path != nullptr ? path : "/usr/bin:/bin"));
        program = std::make_unique<Program>(home, display.name(), extraEnv, true, unprivileged);
    }

    // The main window, once it shows, has settled and the audio runs.
    bool ready()
    {
        if (program == nullptr || ! program->started() || ! program->waitUntilProcessing())
            return false;
        const auto shown = settledWindow(*program, display.name());
        if (shown)
            window = shown->id;
        return shown.has_value();
    }

    void answerDialogWith(const juce::String& path) const
    {
        home.folder().getChildFile("zenity.answer").replaceWithText(path);
    }

    // Opens the Options menu with the mouse and picks an entry with the keys.
    bool choose(int entry)
    {
        // A slow start can still show the window again under a new id: the
        // click goes to the window as it is found now.
        const auto clicked = pumpUntilTrue([this]
        {
            if (runOnDisplay(display.name(), { "xdotool", "mousemove", "--window", window, "38", "15", "click", "1" }))
                return true;
            window = findWindow("Tarnwick");
            return false;
        });
        if (! clicked)
            return false;
        if (! pumpUntilTrue([this] { return findWindow("menu").isNotEmpty(); }))
            return false;
        juce::StringArray keys { "xdotool", "key" };
        for (int i = 0; i < entry; ++i)
            keys.add("Down");
        keys.add("Return");
        return runOnDisplay(display.name(), keys).has_value();
    }

    // Waits for a window of the program with exactly this title.
    bool shows(const juce::String& title)
    {
        return pumpUntilTrue([&] { return findWindow(title).isNotEmpty(); });
    }

    juce::StringArray dialogArguments() const
    {
        const auto file = home.folder().getChildFile("zenity.args");
        pumpUntilTrue([&] { return file.existsAsFile(); });
        return juce::StringArray::fromLines(file.loadFileAsString().trimEnd());
    }

    // The window's geometry as xdotool gives it (X, Y, WIDTH, HEIGHT).
    juce::StringPairArray geometry(const juce::String& title) const
    {
        juce::StringPairArray values;
        if (const auto text = runOnDisplay(display.name(), { "xdotool", "getwindowgeometry", "--shell", findWindow(title) }))
            for (const auto& line : juce::StringArray::fromLines(*text))
                values.set(line.upToFirstOccurrenceOf("=", false, false), line.fromFirstOccurrenceOf("=", false, false));
        return values;
    }

    const TestHome& home;
    PrivateDisplay display;
    std::unique_ptr<Program> program;
    juce::String window;

    juce::String findWindow(const juce::String& title) const
    {
        // (--all: a window must match both the process and the title.)
        const auto found = runOnDisplay(display.name(), { "xdotool", "search", "--all", "--onlyvisible", "--pid",
                                                          juce::String(program->id()), "--name", "^" + title + "$" });
        return found ? juce::StringArray::fromLines(*found)[0] : juce::String();
    }
};

bool canDrive()
{
    return runOnDisplay(":4242", { "which", "Xvfb", "xdotool" }).has_value();
}

int storedOrder(const TestHome& home)
{
    const auto xml = storedStateXml(home);
    auto* order = xml != nullptr ? xml->getChildByAttribute("id", "order") : nullptr;
    return order != nullptr ? order->getIntAttribute("value") : -1;
}

// Files that are no state file and that a plain read would hang on or never
// finish: each is refused with a warning, and the effect keeps its state.
struct BadFile
{
    const char* name;
    std::function<juce::File(const TestHome&)> make;
};

void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

class LoadingABadFile : public ::testing::TestWithParam<BadFile>
{
};

TEST_P(LoadingABadFile, isRefusedWithAWarningAndTheProgramStaysResponsive)
{
    if (! canDrive())
        GTEST_SKIP() << "needs Xvfb and xdotool";

    TestHome home;
    OwnDisplayRun run(home);
    ASSERT_TRUE(run.ready()) << programLog(home);
    // A runaway read ends in an allocation failure, not in the test machine's
    // memory. (AddressSanitizer reserves terabytes of address space up front:
    // a program built with it dies at its next mapping under such a limit.)
    if (! addressSanitized)
    {
        ASSERT_TRUE(run.program->limit(RLIMIT_AS, rlim_t(4) << 30));
    }

    const auto file = GetParam().make(home);
    run.answerDialogWith(file.getFullPathName());
    ASSERT_TRUE(run.choose(loadEntry));
    EXPECT_TRUE(run.shows("Error whilst loading")) << programLog(home);

    EXPECT_EQ(run.program->stop(SIGTERM), 0) << programLog(home);
    EXPECT_EQ(storedOrder(home), 119);
    EXPECT_EQ(home.storedValue(settings::lastStateFile), file.getFullPathName());
}

INSTANTIATE_TEST_SUITE_P(
    Files, LoadingABadFile,
    ::testing::Values(BadFile { "characterDevice", [](const TestHome&) { return juce::File("/dev/zero"); } },
                      BadFile { "folder", [](const TestHome& home) { return home.folder().getChildFile("Documents"); } },
                      BadFile { "namedPipe",
                                [](const TestHome& home)
                                {
                                    const auto fifo = home.folder().getChildFile("Documents/live.tws");
                                    ::mkfifo(fifo.getFullPathName().toRawUTF8(), 0600);
                                    return fifo;
                                } }),
    [](const auto& info) { return std::string(info.param.name); });

// A save that cannot complete, because it runs out of space (a file-size
// limit stands in for a full disk), because the name is taken by something
// that is no file, because the user protected the preset (run as an ordinary
// user: root may write anything), or because the name is a link that leads
// nowhere, warns and leaves the folder exactly as it was: an old preset keeps
// its bytes and its inode, a new name is not created, a pipe stays a pipe, a
// link keeps its text and no folder is made for it, and no temporary file is
// left.
enum class Target
{
    preset,
    newName,
    pipe,
    link
};

struct FailedSaveCase
{
    const char* name;
    Target target;
    bool diskFull;
    bool readOnly = false;
    std::map<juce::String, std::string> links = {}; // name in the folder, link text
};

void PrintTo(const FailedSaveCase& c, std::ostream* os) { *os << c.name; }

class SavingThatCannotComplete : public ::testing::TestWithParam<FailedSaveCase>
{
};

TEST_P(SavingThatCannotComplete, warnsAndLeavesTheFolderAsItWas)
{
    if (! canDrive())
        GTEST_SKIP() << "needs Xvfb and xdotool";

    // As a shell with `ulimit -f` would start it: the limit fails the write
    // instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    TestHome home;
    const auto& c = GetParam();
    const auto folder = home.folder().getChildFile("Documents");
    const auto target = folder.getChildFile("warm.tws");
    const juce::String oldBytes = "the preset as it was saved last week";
    folder.createDirectory();
    struct stat info {};
    if (c.target == Target::preset)
    {
        target.replaceWithText(oldBytes);
        ::chmod(target.getFullPathName().toRawUTF8(), c.readOnly ? 0444 : 0644);
        ::stat(target.getFullPathName().toRawUTF8(), &info);
    }
    const auto inode = info.st_ino;
    for (const auto& [name, text] : c.links)
        ASSERT_EQ(::symlink(text.c_str(), folder.getChildFile(name).getFullPathName().toRawUTF8()), 0);
    OwnDisplayRun run(home, c.readOnly || c.target == Target::link);
    if (c.target == Target::pipe)
    {
        ASSERT_EQ(::mkfifo(target.getFullPathName().toRawUTF8(), 0600), 0);
    }

    ASSERT_TRUE(run.ready()) << programLog(home);
    run.answerDialogWith(target.getFullPathName());
    // Less room than the state needs (it is over a kilobyte), enough for the
    // dialog's own notes.
    if (c.diskFull)
    {
        ASSERT_TRUE(run.program->limit(RLIMIT_FSIZE, 512));
    }
    ASSERT_TRUE(run.choose(saveEntry));
    EXPECT_TRUE(run.shows("Error whilst saving")) << programLog(home);
    if (c.diskFull)
    {
        ASSERT_TRUE(run.program->limit(RLIMIT_FSIZE, RLIM_INFINITY));
    }

    // (Hidden files count: a temporary file would be one.)
    EXPECT_EQ(folder.findChildFiles(juce::File::findFilesAndDirectories, false).size(),
              c.target == Target::newName ? 0 : std::max<int>(1, (int) c.links.size()));
    for (const auto& [name, text] : c.links)
        EXPECT_EQ(linkText(folder.getChildFile(name)), text) << name;
    if (c.target == Target::preset)
    {
        EXPECT_EQ(target.loadFileAsString(), oldBytes);
        EXPECT_TRUE(::stat(target.getFullPathName().toRawUTF8(), &info) == 0 && info.st_ino == inode
                    && (info.st_mode & 07777) == (c.readOnly ? 0444u : 0644u));
    }
    if (c.target == Target::pipe)
    {
        EXPECT_TRUE(::stat(target.getFullPathName().toRawUTF8(), &info) == 0 && S_ISFIFO(info.st_mode));
    }

    EXPECT_EQ(run.program->stop(SIGTERM), 0) << programLog(home);
    EXPECT_EQ(home.storedValue(settings::lastStateFile), target.getFullPathName());
    EXPECT_EQ(storedOrder(home), 119);
}

INSTANTIATE_TEST_SUITE_P(Saves, SavingThatCannotComplete,
                         ::testing::Values(FailedSaveCase { "overAPresetOnAFullDisk", Target::preset, true },
                                           FailedSaveCase { "underANewNameOnAFullDisk", Target::newName, true },
                                           FailedSaveCase { "ontoAPipe", Target::pipe, false },
                                           FailedSaveCase { "overAPresetTheUserMayNotWrite", Target::preset, false, true },
                                           FailedSaveCase { "ontoALoopOfLinks", Target::link, false, false,
                                                            { { "warm.tws", "loop.tws" }, { "loop.tws", "warm.tws" } } },
                                           FailedSaveCase { "throughALinkIntoAMissingFolder", Target::link, false, false,
                                                            { { "warm.tws", "nothere/warm.tws" } } }),
                         [](const auto& info) { return std::string(info.param.name); });

// Another program puts a link in the chosen file's place the moment the save
// has made its temporary file: the link is replaced, not followed, and the
// state file gets the mode a new file gets, not the link's.
TEST(SavingAState, replacesALinkPutInItsPlaceMeanwhileWithTheModeOfANewFile)
{
    if (! canDrive())
        GTEST_SKIP() << "needs Xvfb and xdotool";
    // In a program built with AddressSanitizer the sanitizer's own wrappers of
    // the file calls come before the preloaded stand-in, and the save it
    // stands in for does not complete there: this runs in the plain build.
    if (addressSanitized)
        GTEST_SKIP() << "the preloaded stand-in needs an uninstrumented program";
    TestHome home;
    const auto target = home.folder().getChildFile("Documents/warm.tws");
    const auto victim = home.folder().getChildFile("victim.txt");
    victim.replaceWithText("the user's own file");
    const auto swapped = home.folder().getChildFile("swapped");
    const mode_t mask = ::umask(022);
    ::umask(mask);
    OwnDisplayRun run(home, false, "0",
                      { "LD_PRELOAD=" TARNWICK_SWAP_SHIM, "TARNWICK_SWAP_AFTER_CREATE=.warm.tws.",
                        "TARNWICK_SWAP_DONE=" + swapped.getFullPathName().toStdString(),
                        "TARNWICK_SWAP_LINK=" + target.getFullPathName().toStdString() + "=../victim.txt" });
    ASSERT_TRUE(run.ready()) << programLog(home);
    run.answerDialogWith(target.getFullPathName());
    ASSERT_TRUE(run.choose(saveEntry));

    struct stat info {};
    ASSERT_TRUE(pumpUntilTrue([&] { return ::lstat(target.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG(info.st_mode); }));
    EXPECT_TRUE(swapped.exists());
    EXPECT_EQ(victim.loadFileAsString(), "the user's own file");
    EXPECT_EQ(info.st_mode & 07777, 0666 & ~mask);
    EXPECT_EQ(run.program->stop(SIGTERM), 0) << programLog(home);
}

// Both file dialogs open in the documents folder with no name filled in, and
// later at the last file, whichever dialog program runs: zenity is given the
// whole path (a folder ends in a separator), since without one its open
// dialog starts at "Recent".
struct DialogStartCase
{
    const char* name;
    int entry;
    const char* lastFile; // under the home folder; empty: none yet
    const char* expected; // the path zenity is given, under the home folder
};

void PrintTo(const DialogStartCase& c, std::ostream* os) { *os << c.name; }

class FileDialogStart : public ::testing::TestWithParam<DialogStartCase>
{
};

TEST_P(FileDialogStart, isTheDocumentsFolderThenTheLastFile)
{
    if (! canDrive())
        GTEST_SKIP() << "needs Xvfb and xdotool";

    const auto& c = GetParam();
    TestHome home;
    // Stored before the program starts, which reads its settings once.
    if (juce::String(c.lastFile).isNotEmpty())
    {
        const auto last = home.folder().getChildFile(c.lastFile);
        last.getParentDirectory().createDirectory();
        last.replaceWithText("x");
        settings::open(settings::makeOptions())->setValue(settings::lastStateFile, last.getFullPathName());
    }
    OwnDisplayRun run(home);

    ASSERT_TRUE(run.ready()) << programLog(home);
    ASSERT_TRUE(run.choose(c.entry));
    const auto args = run.dialogArguments();
    ASSERT_FALSE(args.isEmpty());
    EXPECT_EQ(args.contains("--save"), c.entry == saveEntry) << args.joinIntoString(" ");

    juce::StringArray names;
    for (const auto& a : args)
        if (a.startsWith("--filename="))
            names.add(a.fromFirstOccurrenceOf("=", false, false));
    EXPECT_EQ(names, juce::StringArray(home.folder().getFullPathName() + "/" + c.expected)) << args.joinIntoString(" ");

    EXPECT_EQ(run.program->stop(SIGTERM), 0) << programLog(home);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, FileDialogStart,
                         ::testing::Values(DialogStartCase { "firstSave", saveEntry, "", "Documents/" },
                                           DialogStartCase { "saveAfterAFile", saveEntry, "Documents/bright.tws",
                                                             "Documents/bright.tws" },
                                           DialogStartCase { "firstLoad", loadEntry, "", "Documents/" },
                                           DialogStartCase { "loadAfterAFile", loadEntry, "Presets/dark.tws",
                                                             "Presets/dark.tws" }),
                         [](const auto& info) { return std::string(info.param.name); });

// The mute choice is written 3 s after it changes, as every other setting is,
// so that a crash or a power loss keeps it.
TEST(MuteSwitch, isWrittenSoonAfterItChangesAndSurvivesAKill)
{
    if (! canDrive())
        GTEST_SKIP() << "needs Xvfb and xdotool";

    TestHome home;
    OwnDisplayRun run(home, false, nullptr);
    ASSERT_TRUE(run.ready()) << programLog(home);
    ASSERT_TRUE(run.choose(settingsEntry));
    ASSERT_TRUE(run.shows("Audio/MIDI Settings"));

    // "Mute audio input": its tick box at the left of the toggle, which sits
    // at 35 % of the dialog's width, half an item (12 px) down, 24 px high.
    const auto dialog = run.geometry("Audio/MIDI Settings");
    const int x = dialog["WIDTH"].getIntValue() * 35 / 100 + 12;
    ASSERT_TRUE(runOnDisplay(run.display.name(), { "xdotool", "mousemove", "--window", run.findWindow("Audio/MIDI Settings"),
                                                   juce::String(x), "24", "click", "1" }));
    EXPECT_TRUE(pumpUntilTrue([&] { return home.storedValue(settings::shouldMuteInput) == juce::String("0"); }))
        << home.settingsFile().loadFileAsString();

    run.program->stop(SIGKILL);
    EXPECT_EQ(home.storedValue(settings::shouldMuteInput), juce::String("0"));
}

TEST(LostDisplay, savesEverythingAndEndsCleanly)
{
    if (! canDrive())
        GTEST_SKIP() << "needs Xvfb and xdotool";

    TestHome home;
    OwnDisplayRun run(home);
    ASSERT_TRUE(run.ready()) << programLog(home);
    ASSERT_FALSE(home.storedValue(settings::audioSetup).has_value());

    // The position counts once two readings apart agree.
    std::optional<juce::String> geometry, previous;
    while (! geometry || geometry != previous)
    {
        previous = geometry;
        juce::Thread::sleep(200);
        geometry = runOnDisplay(run.display.name(), { "xdotool", "getwindowgeometry", "--shell", run.window });
        ASSERT_TRUE(geometry.has_value());
    }
    juce::StringPairArray values;
    for (const auto& line : juce::StringArray::fromLines(*geometry))
        values.set(line.upToFirstOccurrenceOf("=", false, false), line.fromFirstOccurrenceOf("=", false, false));

    run.display.kill();
    EXPECT_EQ(run.program->waitForExit(), 0) << programLog(home);

    EXPECT_EQ(storedOrder(home), 119);
    EXPECT_EQ(home.storedValue(settings::shouldMuteInput), juce::String("0"));
    EXPECT_TRUE(home.storedValue(settings::audioSetup).value_or("").startsWith("<DEVICESETUP"));
    EXPECT_EQ(home.storedValue(settings::windowX), values["X"]);
    EXPECT_EQ(home.storedValue(settings::windowY), values["Y"]);
}

// A settings file that is a link is read and written through the link, as the
// kernel follows it: a relative target starts from the link's folder as it
// really is, even when that folder is itself a link (as dotfile managers make
// it), so what is read is what is written. A target not there yet is made in
// its folder, as writing through the link would make it.
struct LinkCase
{
    const char* name;
    const char* configFolderLink; // where ~/.config points; empty: a plain folder
    const char* settingsLink;     // the settings file's link text
    const char* target;           // the file both reach, under the home folder
    bool targetExists = true;     // false: only its folder exists
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class SettingsLink : public ::testing::TestWithParam<LinkCase>
{
};

TEST_P(SettingsLink, isReadAndWrittenAtItsTarget)
{
    const auto& c = GetParam();
    TestHome home;
    const auto target = home.folder().getChildFile(c.target);
    target.getParentDirectory().createDirectory();
    if (c.targetExists)
        target.replaceWithText("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n"
                               "  <VALUE name=\"shouldMuteInput\" val=\"0\"/>\n</PROPERTIES>\n");
    const auto config = home.settingsFile().getParentDirectory();
    if (juce::String(c.configFolderLink).isNotEmpty())
    {
        home.folder().getChildFile(c.configFolderLink).createDirectory();
        ASSERT_EQ(::symlink(c.configFolderLink, config.getFullPathName().toRawUTF8()), 0);
    }
    else
        config.createDirectory();
    ASSERT_EQ(::symlink(c.settingsLink, home.settingsFile().getFullPathName().toRawUTF8()), 0);
    home.folder().getChildFile("program.log").create();
    home.folder().getChildFile(".asoundrc").create();
    // (Desktop libraries may start a cache of their own.)
    home.folder().getChildFile(".cache").createDirectory();
    const auto count = [&home]
    {
        return home.folder().findChildFiles(juce::File::findFilesAndDirectories, true).size()
               - home.folder().getChildFile(".cache").findChildFiles(juce::File::findFilesAndDirectories, true).size();
    };
    const auto before = count();

    Program program(home, ":4242");
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.waitUntilProcessing()) << programLog(home);
    EXPECT_EQ(program.stop(SIGTERM), 0);

    const auto log = programLog(home);
    EXPECT_FALSE(log.contains("Settings cannot be saved") || log.contains("could not be written")) << log;
    EXPECT_EQ(linkText(home.settingsFile()), std::string(c.settingsLink));
    const auto saved = juce::parseXML(target);
    ASSERT_NE(saved, nullptr);
    EXPECT_NE(saved->getChildByAttribute("name", settings::audioSetup), nullptr);
    // What was read was written back: the input stays unmuted.
    auto* mute = saved->getChildByAttribute("name", settings::shouldMuteInput);
    ASSERT_NE(mute, nullptr);
    EXPECT_EQ(mute->getStringAttribute("val"), c.targetExists ? "0" : "1");
    // Nothing new anywhere else.
    EXPECT_EQ(count(), before + (c.targetExists ? 0 : 1));
}

INSTANTIATE_TEST_SUITE_P(
    Links, SettingsLink,
    ::testing::Values(LinkCase { "relativeTarget", "", "../dotfiles/tarnwick.settings", "dotfiles/tarnwick.settings" },
                      LinkCase { "relativeTargetInALinkedFolder", "real/config", "../shared/Tarnwick.settings",
                                 "real/shared/Tarnwick.settings" },
                      LinkCase { "targetNotThereYet", "", "../dotfiles/tarnwick.settings", "dotfiles/tarnwick.settings", false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Windowless, saysOnceOnStandardErrorWhatTheWindowWouldShow)
{
    TestHome home;
    settings::open(settings::makeOptions())
        ->setValue(settings::audioSetup, "<DEVICESETUP><MIDIINPUT name=\"Slow Keys\" identifier=\"20-0\"/></DEVICESETUP>");

    // No sound card at all, and a MIDI input that never answers.
    Program program(home, ":4242", { "LD_PRELOAD=" TARNWICK_SEQ_SHIM, "TARNWICK_SEQ_HANG_FROM=1" }, false);
    ASSERT_TRUE(program.started());

    const juce::String noAudio = "Tarnwick: No audio device could be opened.\n";
    const juce::String silent = "Tarnwick: MIDI device \"Slow Keys\" did not answer";
    EXPECT_TRUE(pumpUntilTrue([&] { return programLog(home).contains(noAudio) && programLog(home).contains(silent); }))
        << programLog(home);
    juce::Thread::sleep(300);
    EXPECT_EQ(program.stop(SIGTERM), 0);

    const auto log = programLog(home);
    EXPECT_EQ(log.indexOf(noAudio), log.lastIndexOf(noAudio)) << log;
    EXPECT_EQ(log.indexOf(silent), log.lastIndexOf(silent)) << log;
}
} // namespace
