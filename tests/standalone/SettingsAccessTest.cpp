// Black-box runs of the built program where its settings cannot be saved:
// something that is no file in the settings file's place, a link that leads
// nowhere, a settings file the user may not write, a folder the user may not
// write. The program starts
// without waiting from what it could read, leaves every file as it was, and
// says once, at start-up, that the settings cannot be saved and why.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include "ProgramRun.h"

using namespace vy::standalone::test;

namespace
{
juce::String quoted(const juce::File& file) { return "\"" + file.getFullPathName() + "\""; }

juce::String startUpLine(const juce::String& why) { return "Tarnwick: Settings cannot be saved: " + why + ".\n"; }

// The quit-time report of a write that failed later.
constexpr const char* laterFailure = "could not be written";

const char* const settingsText = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n"
                                 "  <VALUE name=\"shouldMuteInput\" val=\"0\"/>\n</PROPERTIES>\n";

// Everything in the home as it is on disk (hidden files too: a temporary
// file would be one), but the files the test itself writes for each run and
// the desktop libraries' cache: each entry's name, inode, type and mode, a
// regular file's bytes and a link's target.
juce::StringArray snapshot(const TestHome& home)
{
    juce::StringArray entries;
    for (const auto& f : home.folder().findChildFiles(juce::File::findFilesAndDirectories, true))
    {
        struct stat info {};
        const auto name = f.getRelativePathFrom(home.folder());
        if (name == "program.log" || name == ".asoundrc" || name.startsWith(".cache") || ::lstat(f.getFullPathName().toRawUTF8(), &info) != 0)
            continue;
        auto entry = name + " " + juce::String((juce::int64) info.st_ino) + " " + juce::String::toHexString((int) info.st_mode);
        if (S_ISREG(info.st_mode))
            entry << " " << f.loadFileAsString();
        if (S_ISLNK(info.st_mode))
            entry << " -> " << linkText(f).value_or("");
        entries.add(entry);
    }
    entries.sort(false);
    return entries;
}

struct RunResult
{
    bool processing = false;
    juce::String logAtStart;
    int status = -1;
    juce::String log;
};

// Runs the program windowless until its audio runs, then asks it to quit.
RunResult runWindowless(const TestHome& home, bool unprivileged)
{
    RunResult result;
    Program program(home, ":4242", {}, true, unprivileged);
    if (! program.started())
        return result;
    result.processing = program.waitUntilProcessing();
    result.logAtStart = programLog(home);
    if (result.processing)
        result.status = program.stop(SIGTERM);
    result.log = programLog(home);
    return result;
}

int occurrences(const juce::String& text, const juce::String& part)
{
    int count = 0;
    for (int i = text.indexOf(part); i >= 0; i = text.indexOf(i + 1, part))
        ++count;
    return count;
}

// A case of one table: makes what stands in the way in a fresh home and
// returns why the settings cannot be saved, as the program should say it.
struct AccessCase
{
    const char* name;
    std::function<juce::String(const TestHome&)> make;
};

void PrintTo(const AccessCase& c, std::ostream* os) { *os << c.name; }

// The run as a whole: the program starts and quits normally, says why once at
// start-up and not again at quit, and the files are left exactly as they were.
void expectToldAndLeftAlone(const TestHome& home, const juce::String& why, bool unprivileged)
{
    const auto before = snapshot(home);

    const auto run = runWindowless(home, unprivileged);
    ASSERT_TRUE(run.processing) << run.log;
    const auto line = startUpLine(why);
    EXPECT_TRUE(run.logAtStart.contains(line)) << run.logAtStart;
    EXPECT_EQ(run.status, 0) << run.log;
    EXPECT_EQ(occurrences(run.log, line), 1) << run.log;
    EXPECT_FALSE(run.log.contains(laterFailure)) << run.log;

    EXPECT_EQ(snapshot(home).joinIntoString("\n"), before.joinIntoString("\n"));
}

// Files that are not files: someone put them there on purpose. None is read
// (a pipe would wait for a writer for good), moved or replaced.
class SettingsFileThatIsNoFile : public ::testing::TestWithParam<AccessCase>
{
};

TEST_P(SettingsFileThatIsNoFile, isLeftAsItIsAndTheStartSaysSettingsCannotBeSaved)
{
    TestHome home;
    home.settingsFile().getParentDirectory().createDirectory();
    const auto why = GetParam().make(home);
    expectToldAndLeftAlone(home, why, false);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsFileThatIsNoFile,
    ::testing::Values(AccessCase { "namedPipe",
                                   [](const TestHome& home)
                                   {
                                       ::mkfifo(home.settingsFile().getFullPathName().toRawUTF8(), 0644);
                                       return quoted(home.settingsFile()) + " is not a regular file";
                                   } },
                      AccessCase { "folder",
                                   [](const TestHome& home)
                                   {
                                       home.settingsFile().createDirectory();
                                       home.settingsFile().getChildFile("kept").replaceWithText("x");
                                       return quoted(home.settingsFile()) + " is not a regular file";
                                   } },
                      AccessCase { "socket",
                                   [](const TestHome& home)
                                   {
                                       const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                                       sockaddr_un address {};
                                       address.sun_family = AF_UNIX;
                                       home.settingsFile().getFullPathName().copyToUTF8(address.sun_path, sizeof(address.sun_path));
                                       ::bind(fd, (const sockaddr*) &address, sizeof(address));
                                       ::close(fd);
                                       return quoted(home.settingsFile()) + " is not a regular file";
                                   } },
                      AccessCase { "linkToADevice",
                                   [](const TestHome& home)
                                   {
                                       ::symlink("/dev/null", home.settingsFile().getFullPathName().toRawUTF8());
                                       return quoted(home.settingsFile()) + " leads into the system folder \"/dev\"";
                                   } },
                      // What the program has open as its standard output (here
                      // its log, a regular file) is never read as settings,
                      // moved aside or written over.
                      AccessCase { "linkToTheProgramsOwnOutput",
                                   [](const TestHome& home)
                                   {
                                       ::symlink("/proc/self/fd/1", home.settingsFile().getFullPathName().toRawUTF8());
                                       return quoted(home.settingsFile()) + " leads into the system folder \"/proc\"";
                                   } }),
    [](const auto& info) { return std::string(info.param.name); });

// Links that lead nowhere: round in a loop, or into a folder that does not
// exist (perhaps a disk not mounted yet). Each stays the link it is, byte for
// byte: it is neither taken for "no settings yet" nor moved aside nor
// replaced, and no folder is made for it.
// (A link the test cannot make spoils the expected text, so the case fails.)
juce::String makeLink(const juce::File& link, const char* text)
{
    return ::symlink(text, link.getFullPathName().toRawUTF8()) == 0 ? "" : "the test could not make a link";
}

juce::String leadsRoundInALoop(const juce::File& file) { return quoted(file) + " leads round in a loop of links"; }

juce::String loopOfTwo(const TestHome& home)
{
    return makeLink(home.settingsFile(), "b") + makeLink(home.settingsFile().getSiblingFile("b"), "Tarnwick.settings")
           + leadsRoundInALoop(home.settingsFile());
}

juce::String linkIntoAMissingFolder(const TestHome& home)
{
    return makeLink(home.settingsFile(), "nothere/x.settings") + quoted(home.settingsFile()) + " is a link into "
           + quoted(home.settingsFile().getSiblingFile("nothere")) + ", a folder that does not exist";
}

class SettingsLinkThatLeadsNowhere : public ::testing::TestWithParam<AccessCase>
{
};

TEST_P(SettingsLinkThatLeadsNowhere, staysAsItIsAndTheStartSaysSettingsCannotBeSaved)
{
    TestHome home;
    home.settingsFile().getParentDirectory().createDirectory();
    const auto why = GetParam().make(home);
    expectToldAndLeftAlone(home, why, true);
}

INSTANTIATE_TEST_SUITE_P(
    Links, SettingsLinkThatLeadsNowhere,
    ::testing::Values(AccessCase { "loopOfTwo", loopOfTwo },
                      AccessCase { "linkToItself",
                                   [](const TestHome& home)
                                   {
                                       return makeLink(home.settingsFile(), "Tarnwick.settings")
                                              + leadsRoundInALoop(home.settingsFile());
                                   } },
                      AccessCase { "loopFurtherOn",
                                   [](const TestHome& home)
                                   {
                                       // The settings file leads into the loop without being part of it.
                                       const auto a = home.folder().getChildFile("a");
                                       return makeLink(home.settingsFile(), "../a") + makeLink(a, "b")
                                              + makeLink(a.getSiblingFile("b"), "a") + leadsRoundInALoop(home.settingsFile());
                                   } },
                      AccessCase { "intoAMissingFolder", linkIntoAMissingFolder },
                      AccessCase { "intoMissingFolders",
                                   [](const TestHome& home)
                                   {
                                       return makeLink(home.settingsFile(), "new1/new2/x.settings") + quoted(home.settingsFile())
                                              + " is a link into " + quoted(home.settingsFile().getSiblingFile("new1/new2"))
                                              + ", a folder that does not exist";
                                   } },
                      AccessCase { "configFolderLinkedToNothing",
                                   [](const TestHome& home)
                                   {
                                       const auto config = home.settingsFile().getParentDirectory();
                                       config.deleteRecursively();
                                       return makeLink(config, "dotfiles/config") + quoted(config)
                                              + " is a link to a folder that does not exist";
                                   } }),
    [](const auto& info) { return std::string(info.param.name); });

// Chains of links as the system counts them: every link on the way, in the
// folders and at the end, 40 at most in all. A chain the system opens is read
// and written at its end; one it refuses is refused, told, and left as it is.
struct LinkChainCase
{
    const char* name;
    int folderLinks; // ~/.config -> f1 -> ... -> the real folder
    int fileLinks;   // Tarnwick.settings -> s2 -> ... -> the file, the first one included
};

void PrintTo(const LinkChainCase& c, std::ostream* os) { *os << c.name; }

class SettingsLinkChain : public ::testing::TestWithParam<LinkChainCase>
{
};

TEST_P(SettingsLinkChain, isUsedExactlyWhenTheSystemOpensIt)
{
    const auto& c = GetParam();
    TestHome home;
    const auto config = home.settingsFile().getParentDirectory();
    auto folder = config;
    if (c.folderLinks > 0)
    {
        folder = home.folder().getChildFile("real");
        folder.createDirectory();
        for (int i = 1; i <= c.folderLinks; ++i)
        {
            const auto link = i == 1 ? config : home.folder().getChildFile("f" + juce::String(i - 1));
            const auto text = i == c.folderLinks ? juce::String("real") : "f" + juce::String(i);
            ASSERT_EQ(::symlink(text.toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);
        }
    }
    else
        folder.createDirectory();

    const auto target = folder.getChildFile("target.settings");
    target.replaceWithText(settingsText);
    for (int i = 1; i <= c.fileLinks; ++i)
    {
        const auto link = folder.getChildFile(i == 1 ? juce::String("Tarnwick.settings") : "s" + juce::String(i));
        const auto text = i == c.fileLinks ? juce::String("target.settings") : "s" + juce::String(i + 1);
        ASSERT_EQ(::symlink(text.toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);
    }

    // The system's own count decides, as `cat` meets it.
    const int fd = ::open(home.settingsFile().getFullPathName().toRawUTF8(), O_RDONLY);
    const bool opens = fd >= 0;
    if (opens)
        ::close(fd);
    ASSERT_EQ(opens, c.folderLinks + c.fileLinks <= 40) << "the system counts links otherwise here";

    if (! opens)
    {
        expectToldAndLeftAlone(home, quoted(home.settingsFile()) + " leads through more than 40 links, more than the system follows", false);
        return;
    }

    const auto run = runWindowless(home, false);
    ASSERT_TRUE(run.processing) << run.log;
    EXPECT_EQ(run.status, 0);
    EXPECT_FALSE(run.log.contains("Settings cannot be saved") || run.log.contains(laterFailure)) << run.log;
    // Read at the chain's end (the input stays unmuted) and written there.
    const auto saved = juce::parseXML(target);
    ASSERT_NE(saved, nullptr);
    EXPECT_NE(saved->getChildByAttribute("name", "audioSetup"), nullptr);
    auto* mute = saved->getChildByAttribute("name", "shouldMuteInput");
    ASSERT_NE(mute, nullptr);
    EXPECT_EQ(mute->getStringAttribute("val"), "0");
    EXPECT_EQ(linkText(home.settingsFile()), c.fileLinks > 1 ? std::string("s2") : std::string("target.settings"));
}

INSTANTIATE_TEST_SUITE_P(Links, SettingsLinkChain,
                         ::testing::Values(LinkChainCase { "fileLinks39", 0, 39 }, LinkChainCase { "fileLinks40", 0, 40 },
                                           LinkChainCase { "fileLinks41", 0, 41 },
                                           LinkChainCase { "folderLinks30FileLinks10", 30, 10 },
                                           LinkChainCase { "folderLinks30FileLinks15", 30, 15 }),
                         [](const auto& info) { return std::string(info.param.name); });

// The path is resolved once and written through the folder it led to: a
// link that another program puts in the way the moment the program has made
// the settings folder (between its look and its write) is not followed, so
// the file the link names keeps the user's text.
TEST(SettingsWrite, followsNoLinkPutInTheWayAfterThePathWasChecked)
{
    TestHome home;
    const auto victim = home.folder().getChildFile("mylog.txt");
    victim.replaceWithText("the user's own log");
    ASSERT_FALSE(home.settingsFile().getParentDirectory().exists());
    const auto swapped = home.folder().getChildFile("swapped");

    Program program(home, ":4242",
                    { "LD_PRELOAD=" TARNWICK_SWAP_SHIM, "TARNWICK_SWAP_AFTER_MKDIR=.config",
                      "TARNWICK_SWAP_DONE=" + swapped.getFullPathName().toStdString(),
                      "TARNWICK_SWAP_LINK=" + home.settingsFile().getFullPathName().toStdString() + "=../mylog.txt" });
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.waitUntilProcessing()) << programLog(home);
    EXPECT_EQ(program.stop(SIGTERM), 0) << programLog(home);

    // The link was put there and was replaced, not followed.
    EXPECT_TRUE(swapped.exists());
    EXPECT_EQ(victim.loadFileAsString(), "the user's own log");
    EXPECT_FALSE(linkText(home.settingsFile()).has_value());
    const auto saved = home.settingsXml();
    ASSERT_NE(saved, nullptr) << programLog(home);
    EXPECT_NE(saved->getChildByAttribute("name", "audioSetup"), nullptr);
}

// Files the user may not write, by their permission bits, in a folder the
// user may write: the rename that replaces a file would not ask, so the
// program must. Run as an ordinary user: root may write anything.
class SettingsFileTheUserMayNotWrite : public ::testing::TestWithParam<AccessCase>
{
};

TEST_P(SettingsFileTheUserMayNotWrite, keepsItsBytesAndInodeAndTheStartSaysSo)
{
    TestHome home;
    home.settingsFile().getParentDirectory().createDirectory();
    const auto why = GetParam().make(home);
    expectToldAndLeftAlone(home, why, true);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsFileTheUserMayNotWrite,
    ::testing::Values(AccessCase { "readOnly",
                                   [](const TestHome& home)
                                   {
                                       home.settingsFile().replaceWithText(settingsText);
                                       ::chmod(home.settingsFile().getFullPathName().toRawUTF8(), 0444);
                                       return "you may not write " + quoted(home.settingsFile());
                                   } },
                      AccessCase { "readOnlyBehindALink",
                                   [](const TestHome& home)
                                   {
                                       const auto target = home.folder().getChildFile("elsewhere/Tarnwick.settings");
                                       target.getParentDirectory().createDirectory();
                                       target.replaceWithText(settingsText);
                                       ::chmod(target.getFullPathName().toRawUTF8(), 0444);
                                       ::symlink("../elsewhere/Tarnwick.settings", home.settingsFile().getFullPathName().toRawUTF8());
                                       return "you may not write " + quoted(target);
                                   } }),
    [](const auto& info) { return std::string(info.param.name); });

// Folders the user may not write: no settings file can be made or replaced
// in them, and an unreadable one cannot be moved aside either.
class SettingsFolderTheUserMayNotWrite : public ::testing::TestWithParam<AccessCase>
{
};

TEST_P(SettingsFolderTheUserMayNotWrite, startsFromWhatItCanAndTheStartSaysSo)
{
    TestHome home;
    const auto why = GetParam().make(home);
    expectToldAndLeftAlone(home, why, true);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, SettingsFolderTheUserMayNotWrite,
    ::testing::Values(AccessCase { "configFolderReadOnly",
                                   [](const TestHome& home)
                                   {
                                       const auto config = home.folder().getChildFile(".config");
                                       config.createDirectory();
                                       ::chmod(config.getFullPathName().toRawUTF8(), 0555);
                                       return "you may not write in the folder " + quoted(config);
                                   } },
                      AccessCase { "homeReadOnlyWithoutConfigFolder",
                                   [](const TestHome& home)
                                   {
                                       ::chmod(home.folder().getFullPathName().toRawUTF8(), 0555);
                                       return "you may not write in the folder " + quoted(home.folder());
                                   } },
                      AccessCase { "configFolderIsAFile",
                                   [](const TestHome& home)
                                   {
                                       const auto config = home.folder().getChildFile(".config");
                                       config.replaceWithText("not a folder");
                                       return quoted(config) + " is not a folder";
                                   } },
                      AccessCase { "unreadableFileInAReadOnlyFolder",
                                   [](const TestHome& home)
                                   {
                                       home.settingsFile().getParentDirectory().createDirectory();
                                       home.settingsFile().replaceWithText(settingsText);
                                       ::chmod(home.settingsFile().getFullPathName().toRawUTF8(), 0);
                                       ::chmod(home.settingsFile().getParentDirectory().getFullPathName().toRawUTF8(), 0555);
                                       return quoted(home.settingsFile()) + " cannot be read and cannot be moved aside";
                                   } }),
    [](const auto& info) { return std::string(info.param.name); });

// With a window, the same finding shows at start-up in a strip above the
// editor, until the user hides it with its "OK"; nothing goes to standard
// error, now or at quit, and the files are left as they were.
class SettingsNote : public ::testing::TestWithParam<AccessCase>
{
};

TEST_P(SettingsNote, showsInTheWindowAtStartUpUntilTheUserHidesIt)
{
    PrivateDisplay display;
    if (display.name().empty())
        GTEST_SKIP() << "needs Xvfb";
    if (! runOnDisplay(display.name(), { "xdotool", "version" }))
        GTEST_SKIP() << "needs xdotool";

    TestHome home;
    home.settingsFile().getParentDirectory().createDirectory();
    GetParam().make(home);
    Program program(home, display.name(), {}, true, true);
    const auto before = snapshot(home);
    ASSERT_TRUE(program.started());
    const auto shown = settledWindow(program, display.name());
    ASSERT_TRUE(shown.has_value()) << programLog(home);

    // Below the title bar (30 px with the border) and the input-muted strip
    // (30 px), the 40 px strip; its "OK" takes its right-most 50 px, 5 px in.
    const int width = shown->geometry["WIDTH"].getIntValue(), height = shown->geometry["HEIGHT"].getIntValue();
    ASSERT_TRUE(runOnDisplay(display.name(), { "xdotool", "mousemove", "--window", shown->id, juce::String(width - 34),
                                               "80", "click", "1" }));
    EXPECT_TRUE(pumpUntilTrue([&]
    {
        const auto now = runOnDisplay(display.name(), { "xdotool", "getwindowgeometry", "--shell", shown->id });
        return now && now->contains("HEIGHT=" + juce::String(height - 40) + "\n");
    }));

    EXPECT_EQ(program.stop(SIGTERM), 0);
    const auto log = programLog(home);
    EXPECT_FALSE(log.contains("Settings cannot be saved") || log.contains(laterFailure)) << log;
    EXPECT_EQ(snapshot(home).joinIntoString("\n"), before.joinIntoString("\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Window, SettingsNote,
    ::testing::Values(AccessCase { "configFolderReadOnly",
                                   [](const TestHome& home)
                                   {
                                       ::chmod(home.settingsFile().getParentDirectory().getFullPathName().toRawUTF8(), 0555);
                                       return juce::String();
                                   } },
                      AccessCase { "loopOfTwo", loopOfTwo },
                      AccessCase { "linkIntoAMissingFolder", linkIntoAMissingFolder }),
    [](const auto& info) { return std::string(info.param.name); });
} // namespace
