// Black-box runs of the built program where the settings path is unusual or
// changes under the running program: a link or the settings folder swapped
// for another while it runs, a file name near the longest a folder allows, a
// path longer than the system's limit for a path, a home folder whose name is
// not UTF-8, a link put in place of the file while it is written, and a
// temporary file a killed write left behind. What the program read is what
// it writes, in full, with the mode it should have, and nothing else.

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "ProgramRun.h"

namespace settings = vy::standalone::settings;
using namespace vy::standalone::test;

namespace
{
const char* const unmutedSettings = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n"
                                    "  <VALUE name=\"shouldMuteInput\" val=\"0\"/>\n</PROPERTIES>\n";

std::string pathOf(const juce::File& f) { return f.getFullPathName().toStdString(); }

// A file's bytes by its path as bytes; nothing when it cannot be read.
std::optional<std::string> bytesAt(int folder, const std::string& name)
{
    const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string bytes;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof(buffer))) > 0;)
        bytes.append(buffer, (size_t) n);
    ::close(fd);
    return bytes;
}

std::optional<std::string> bytesOf(const std::string& path) { return bytesAt(AT_FDCWD, path); }

// The names in a folder, hidden ones too, sorted.
std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str()))
    {
        while (const auto* e = ::readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.emplace_back(e->d_name);
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool writeAt(int folder, const std::string& name, const std::string& bytes)
{
    const int fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, bytes.data(), bytes.size()) == (ssize_t) bytes.size();
    return ::close(fd) == 0 && ok;
}

// Settings as the program writes them: its device setup, and the mute choice
// it read (unmuted) written back.
void expectWrittenSettings(const std::optional<std::string>& bytes, const juce::String& log)
{
    ASSERT_TRUE(bytes.has_value()) << log;
    const auto xml = juce::parseXML(juce::String::fromUTF8(bytes->data(), (int) bytes->size()));
    ASSERT_NE(xml, nullptr) << *bytes;
    EXPECT_NE(xml->getChildByAttribute("name", settings::audioSetup), nullptr) << *bytes;
    auto* mute = xml->getChildByAttribute("name", settings::shouldMuteInput);
    ASSERT_NE(mute, nullptr) << *bytes;
    EXPECT_EQ(mute->getStringAttribute("val"), "0");
    EXPECT_FALSE(log.contains("cannot be saved") || log.contains("could not be written")) << log;
}

// Runs the program windowless until its audio runs, does what the test asks
// meanwhile, and quits it.
int runAndQuit(const TestHome& home, const std::function<void()>& meanwhile = {},
               const std::vector<std::string>& extraEnv = {})
{
    Program program(home, ":4242", extraEnv);
    if (! program.started() || ! program.waitUntilProcessing())
        return -2;
    if (meanwhile)
        meanwhile();
    return program.stop(SIGTERM);
}

// Swaps a path for a link at once, as `ln -sfn` does.
void swapForLink(const juce::File& path, const char* text)
{
    const auto aside = path.getSiblingFile(path.getFileName() + ".new");
    ASSERT_EQ(::symlink(text, aside.getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ(::rename(aside.getFullPathName().toRawUTF8(), path.getFullPathName().toRawUTF8()), 0);
}

// Swapped while the program runs: a settings link pointed at another file,
// the settings folder replaced by a link to another folder. The quit writes
// the file that was read, and the file the new link names keeps its bytes.
struct SwapCase
{
    const char* name;
    // Makes the home; returns the file the program reads.
    std::function<juce::File(const TestHome&)> make;
    // Swaps; returns the file the new path names, which must keep its bytes.
    std::function<juce::File(const TestHome&)> swap;
};

void PrintTo(const SwapCase& c, std::ostream* os) { *os << c.name; }

class SettingsSwappedWhileRunning : public ::testing::TestWithParam<SwapCase>
{
};

TEST_P(SettingsSwappedWhileRunning, quitWritesTheFileThatWasReadAndNoOther)
{
    TestHome home;
    const auto read = GetParam().make(home);
    juce::File other;
    std::optional<std::string> otherBytes;
    const int status = runAndQuit(home, [&]
    {
        other = GetParam().swap(home);
        otherBytes = bytesOf(pathOf(other));
    });
    EXPECT_EQ(status, 0) << programLog(home);
    ASSERT_TRUE(otherBytes.has_value());
    EXPECT_EQ(bytesOf(pathOf(other)), otherBytes);
    expectWrittenSettings(bytesOf(pathOf(read)), programLog(home));
}

INSTANTIATE_TEST_SUITE_P(
    Swaps, SettingsSwappedWhileRunning,
    ::testing::Values(SwapCase { "linkPointedElsewhere",
                                 [](const TestHome& home)
                                 {
                                     const auto data = home.folder().getChildFile("data");
                                     data.createDirectory();
                                     data.getChildFile("a.settings").replaceWithText(unmutedSettings);
                                     data.getChildFile("notes.txt").replaceWithText("the user's notes\n");
                                     home.settingsFile().getParentDirectory().createDirectory();
                                     ::symlink("../data/a.settings", home.settingsFile().getFullPathName().toRawUTF8());
                                     return data.getChildFile("a.settings");
                                 },
                                 [](const TestHome& home)
                                 {
                                     swapForLink(home.settingsFile(), "../data/notes.txt");
                                     return home.folder().getChildFile("data/notes.txt");
                                 } },
                      SwapCase { "folderReplacedByALink",
                                 [](const TestHome& home)
                                 {
                                     home.settingsFile().getParentDirectory().createDirectory();
                                     home.settingsFile().replaceWithText(unmutedSettings);
                                     const auto elsewhere = home.folder().getChildFile("elsewhere");
                                     elsewhere.createDirectory();
                                     elsewhere.getChildFile("Tarnwick.settings").replaceWithText("another program's file\n");
                                     return home.folder().getChildFile("config-before/Tarnwick.settings");
                                 },
                                 [](const TestHome& home)
                                 {
                                     const auto config = home.settingsFile().getParentDirectory();
                                     EXPECT_TRUE(config.moveFileTo(home.folder().getChildFile("config-before")));
                                     swapForLink(config, "elsewhere");
                                     return home.folder().getChildFile("elsewhere/Tarnwick.settings");
                                 } }),
    [](const auto& info) { return std::string(info.param.name); });

// Paths as the system takes them: every name a folder allows, however long,
// a path longer than the system passes in one piece, and names that are not
// UTF-8. The program reads and writes each.
TEST(SettingsPath, aTargetNameOf250BytesIsWrittenAndAnUnreadableOneMovedAside)
{
    TestHome home;
    const auto config = home.settingsFile().getParentDirectory();
    config.createDirectory();
    const std::string name(250, 'n');
    const std::string otherName(250, 'u');
    ASSERT_TRUE(writeAt(AT_FDCWD, pathOf(config) + "/" + name, unmutedSettings));
    ASSERT_EQ(::symlink(name.c_str(), pathOf(home.settingsFile()).c_str()), 0);

    EXPECT_EQ(runAndQuit(home), 0) << programLog(home);
    expectWrittenSettings(bytesOf(pathOf(config) + "/" + name), programLog(home));
    EXPECT_EQ(namesIn(pathOf(config)), (std::vector<std::string> { "Tarnwick.settings", name }));

    // Damaged: moved aside under a name cut short to fit, and the new
    // settings written in its place.
    ASSERT_TRUE(writeAt(AT_FDCWD, pathOf(config) + "/" + otherName, "damaged"));
    ASSERT_EQ(::unlink(pathOf(home.settingsFile()).c_str()), 0);
    ASSERT_EQ(::symlink(otherName.c_str(), pathOf(home.settingsFile()).c_str()), 0);
    EXPECT_EQ(runAndQuit(home), 0) << programLog(home);
    const auto aside = otherName.substr(0, 255 - std::strlen(settings::unreadableSuffix)) + settings::unreadableSuffix;
    EXPECT_EQ(bytesOf(pathOf(config) + "/" + aside), std::string("damaged")) << programLog(home);
    EXPECT_TRUE(bytesOf(pathOf(config) + "/" + otherName).has_value());
}

TEST(SettingsPath, pastTheSystemsPathLimitIsReadAndWritten)
{
    TestHome home;
    const auto config = home.settingsFile().getParentDirectory();
    config.createDirectory();
    // Folders of 253-byte names, 16 deep: the link's text stays within the
    // limit, the path it leads to does not.
    std::string text;
    int folder = ::open(pathOf(config).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (int i = 0; i < 16; ++i)
    {
        const std::string name(253, (char) ('a' + i));
        ASSERT_EQ(::mkdirat(folder, name.c_str(), 0755), 0);
        const int next = ::openat(folder, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        ::close(folder);
        folder = next;
        text += name + "/";
    }
    text += "deep.settings";
    ASSERT_GT(pathOf(config).size() + text.size(), (size_t) PATH_MAX);
    ASSERT_TRUE(writeAt(folder, "deep.settings", unmutedSettings));
    ASSERT_EQ(::symlink(text.c_str(), pathOf(home.settingsFile()).c_str()), 0);

    EXPECT_EQ(runAndQuit(home), 0) << programLog(home);
    expectWrittenSettings(bytesAt(folder, "deep.settings"), programLog(home));
    ::close(folder);
}

TEST(SettingsPath, aHomeFolderWhoseNameIsNotUtf8KeepsItsSettings)
{
    TestHome home;
    const auto userHome = pathOf(home.folder()) + "/d\xff\xfe" "e";
    ASSERT_EQ(::mkdir(userHome.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((userHome + "/.config").c_str(), 0755), 0);
    ASSERT_TRUE(writeAt(AT_FDCWD, userHome + "/.config/Tarnwick.settings", unmutedSettings));
    ASSERT_TRUE(writeAt(AT_FDCWD, userHome + "/.asoundrc", "pcm.!default { type null }\n"));

    EXPECT_EQ(runAndQuit(home, {}, { "HOME=" + userHome }), 0) << programLog(home);
    expectWrittenSettings(bytesOf(userHome + "/.config/Tarnwick.settings"), programLog(home));
}

// A way through one link to a folder, again and again: more links than the
// system follows, and told so, but no loop (each time the way goes on).
TEST(SettingsPath, oneFolderLinkFollowedTooOftenIsToldAsTooManyLinksNotALoop)
{
    TestHome home;
    const auto config = home.settingsFile().getParentDirectory();
    config.createDirectory();
    home.folder().getChildFile("real").createDirectory();
    ASSERT_EQ(::symlink("real", pathOf(home.folder().getChildFile("d")).c_str()), 0);
    std::string text = "../";
    for (int i = 0; i < 40; ++i)
        text += "d/../";
    text += "x.settings";
    ASSERT_EQ(::symlink(text.c_str(), pathOf(home.settingsFile()).c_str()), 0);
    ASSERT_LT(::open(pathOf(home.settingsFile()).c_str(), O_RDONLY), 0);
    ASSERT_EQ(errno, ELOOP);

    EXPECT_EQ(runAndQuit(home), 0) << programLog(home);
    const auto log = programLog(home);
    EXPECT_TRUE(log.contains("Settings cannot be saved: \"" + home.settingsFile().getFullPathName()
                             + "\" leads through more than 40 links, more than the system follows."))
        << log;
    EXPECT_FALSE(log.contains("loop")) << log;
}

// Another program puts a link in the settings file's place the moment the
// program has made its temporary file: the link is replaced, not followed,
// and the new settings file gets the mode a new file gets, not the link's.
TEST(SettingsPath, aLinkPutInTheFilesPlaceDuringTheWriteGivesNoModeOfItsOwn)
{
    TestHome home;
    home.settingsFile().getParentDirectory().createDirectory();
    const auto victim = home.folder().getChildFile("victim.txt");
    victim.replaceWithText("the user's own file");
    const auto swapped = home.folder().getChildFile("swapped");
    const mode_t mask = ::umask(022);
    ::umask(mask);

    EXPECT_EQ(runAndQuit(home, {},
                         { "LD_PRELOAD=" TARNWICK_SWAP_SHIM, "TARNWICK_SWAP_AFTER_CREATE=.Tarnwick.settings.",
                           "TARNWICK_SWAP_DONE=" + pathOf(swapped),
                           "TARNWICK_SWAP_LINK=" + pathOf(home.settingsFile()) + "=../victim.txt" }),
              0)
        << programLog(home);

    EXPECT_TRUE(swapped.exists());
    EXPECT_EQ(victim.loadFileAsString(), "the user's own file");
    struct stat info {};
    ASSERT_EQ(::lstat(pathOf(home.settingsFile()).c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, 0666 & ~mask);
}

// A write killed on the way leaves its temporary file beside the settings;
// the next start removes it, and a temporary file a write still holds
// (another program saving the same settings now) is left alone.
TEST(SettingsPath, aTemporaryFileLeftByAKilledWriteIsRemovedAtTheNextStart)
{
    TestHome home;
    const auto config = home.settingsFile().getParentDirectory();
    config.createDirectory();
    home.settingsFile().replaceWithText(unmutedSettings);
    const auto left = config.getChildFile(".Tarnwick.settings.0badf00d");
    left.replaceWithText("<PROPERTIES>");
    const auto held = config.getChildFile(".Tarnwick.settings.1234abcd");
    held.replaceWithText("<PROPERTIES>");
    const auto unrelated = config.getChildFile(".Tarnwick.settings.notes");
    unrelated.replaceWithText("mine");
    const int holder = ::open(pathOf(held).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);

    EXPECT_EQ(runAndQuit(home), 0) << programLog(home);
    ::close(holder);
    EXPECT_FALSE(left.exists());
    EXPECT_TRUE(held.exists());
    EXPECT_TRUE(unrelated.exists());
    expectWrittenSettings(bytesOf(pathOf(home.settingsFile())), programLog(home));
}
} // namespace
