/*
 * Tests the standalone settings store inside a private TestHome. Values set through settings::open
 * end up in the config folder's PROPERTIES XML and read back after reopening. A damaged file is
 * moved aside under a numbered ".unreadable" name before anything is written, and a file that
 * cannot be moved is left untouched. Parameterised cases pin down readMuteChoice and decodeState
 * on edge inputs. FileSizeLimit makes writes fail as on a full disk, so the tests can check how
 * failures are reported.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

#include "Settings.h"
#include "TestSupport.h"

namespace settings = vy::standalone::settings;
using vy::standalone::test::TestHome;

namespace
{
TEST(SettingsFile, livesInTheConfigFolderAsThePropertiesXml)
{
    TestHome home;
    {
        // The inner scope destroys the file before the XML is read, so the checks below see what
        // was saved.
        auto file = settings::open(settings::makeOptions());
        EXPECT_EQ(file->getFile(), home.settingsFile());
        file->setValue(settings::shouldMuteInput, false);
        file->setValue(settings::windowX, 12);
        file->setValue(settings::lastStateFile, "/tmp/a state");
        juce::XmlElement setup("DEVICESETUP");
        setup.createNewChildElement("MIDIINPUT")->setAttribute("name", "Keys");
        file->setValue(settings::audioSetup, &setup);
    }

    auto xml = home.settingsXml();
    ASSERT_NE(xml, nullptr);
    EXPECT_TRUE(xml->hasTagName("PROPERTIES"));
    // Booleans are stored as "0" or "1", and the XML element as its compact text without a
    // declaration.
    EXPECT_EQ(home.storedValue("shouldMuteInput"), juce::String("0"));
    EXPECT_EQ(home.storedValue("windowX"), juce::String("12"));
    EXPECT_EQ(home.storedValue("lastStateFile"), juce::String("/tmp/a state"));
    EXPECT_EQ(home.storedValue("audioSetup"), juce::String("<DEVICESETUP><MIDIINPUT name=\"Keys\"/></DEVICESETUP>"));

    auto reopened = settings::open(settings::makeOptions());
    // A default of true shows that the stored false was read.
    EXPECT_FALSE(reopened->getBoolValue(settings::shouldMuteInput, true));
    EXPECT_EQ(reopened->getIntValue(settings::windowX), 12);
    auto setup = reopened->getXmlValue(settings::audioSetup);
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->getChildByName("MIDIINPUT")->getStringAttribute("name"), "Keys");
}

TEST(SettingsFile, anUnreadableFileIsKeptAsideBeforeAnythingIsWritten)
{
    TestHome home;
    // With no closing ">" and no end tag, the text cannot parse as XML.
    const juce::String damaged = "<PROPERTIES><VALUE name=\"windowX\" val=\"3\"";
    home.writeSettings(damaged);

    {
        auto file = settings::open(settings::makeOptions());
        // The damaged text yields an empty set, not a partial one.
        EXPECT_FALSE(file->containsKey(settings::windowX));
        file->setValue(settings::windowX, 7);
    }

    const auto aside = home.settingsFile().getSiblingFile("Tarnwick.settings.unreadable");
    EXPECT_EQ(aside.loadFileAsString(), damaged);
    EXPECT_EQ(home.storedValue("windowX"), juce::String("7"));

    // A second damaged file does not overwrite the first one kept aside.
    home.writeSettings("not xml at all");
    settings::open(settings::makeOptions());
    EXPECT_EQ(aside.loadFileAsString(), damaged);
    // The second damaged file gets a "(2)" name instead of replacing the first one.
    EXPECT_EQ(home.settingsFile().getSiblingFile("Tarnwick.settings(2).unreadable").loadFileAsString(), "not xml at all");
}

TEST(SettingsFile, aDamagedFileThatCannotBeMovedIsNeverOverwritten)
{
    // Root ignores the folder's permissions, so the move would succeed and prove nothing.
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";

    TestHome home;
    home.writeSettings("garbage");
    const auto folder = home.settingsFile().getParentDirectory();
    // A read-only folder blocks both moving the damaged file aside and writing a new one.
    folder.setReadOnly(true);
    {
        auto file = settings::open(settings::makeOptions());
        file->setValue(settings::windowX, 7);
        EXPECT_FALSE(file->saveIfNeeded());
    }
    folder.setReadOnly(false);
    EXPECT_EQ(home.settingsFile().loadFileAsString(), "garbage");
}

struct MuteCase
{
    const char* stored; // nullptr: key absent
    bool muted;
};

class MuteChoice : public ::testing::TestWithParam<MuteCase>
{
};

TEST_P(MuteChoice, onlyAClearZeroUnmutes)
{
    juce::PropertySet set;
    if (GetParam().stored != nullptr)
        set.setValue(settings::shouldMuteInput, GetParam().stored);
    EXPECT_EQ(settings::readMuteChoice(set), GetParam().muted);
}

// Only text that trims to exactly "0" unmutes: " 0\n" unmutes, while an absent key, "", "false",
// "00" and "-1" all keep the input muted.
INSTANTIATE_TEST_SUITE_P(Values, MuteChoice,
                         ::testing::Values(MuteCase { nullptr, true }, MuteCase { "1", true }, MuteCase { "0", false },
                                           MuteCase { " 0\n", false }, MuteCase { "", true }, MuteCase { "abc", true },
                                           MuteCase { "false", true }, MuteCase { "00", true }, MuteCase { "-1", true }));

struct StateTextCase
{
    const char* text;
    bool valid;
};

class StateText : public ::testing::TestWithParam<StateTextCase>
{
};

TEST_P(StateText, decodesOnlyConsistentText)
{
    juce::MemoryBlock block;
    EXPECT_EQ(settings::decodeState(GetParam().text, block), GetParam().valid);
    if (! GetParam().valid)
    {
        // Even a huge declared size must not leave a large block behind after a failed decode.
        EXPECT_LT(block.getSize(), 1024u);
    }
}

// Text is "<size>.<base64>": "3.abcd" is valid because four base64 characters give three bytes,
// while "3.ab" is too short, "3.abcde" too long, and "!" is outside the alphabet.
INSTANTIATE_TEST_SUITE_P(Texts, StateText,
                         ::testing::Values(StateTextCase { "", false }, StateTextCase { "abc", false },
                                           StateTextCase { "-1.abc", false }, StateTextCase { "2000000000.abc", false },
                                           StateTextCase { "99999999999999999999.abc", false },
                                           StateTextCase { "4294967295.abc", false }, StateTextCase { ".abc", false },
                                           StateTextCase { "3.ab", false }, StateTextCase { "3.abcde", false },
                                           StateTextCase { "3.ab!d", false }, StateTextCase { "0.", true },
                                           StateTextCase { "3.abcd", true }, StateTextCase { " 3.abcd\n", true }));

TEST(StateText, roundTripsTheFrameworksEncoding)
{
    // Sizes 1 to 4 cover every remainder of size mod 3 in base64 padding.
    for (size_t size : { 1u, 2u, 3u, 4u, 100u, 1286u })
    {
        juce::MemoryBlock original(size);
        for (size_t i = 0; i < size; ++i)
            original[i] = (char) (i * 37 + 11);

        juce::MemoryBlock decoded;
        ASSERT_TRUE(settings::decodeState(original.toBase64Encoding(), decoded)) << size;
        EXPECT_EQ(decoded, original) << size;
    }
}
} // namespace

namespace
{
// A full disk, whoever runs the test: writes past the limit fail.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // The old limit and SIGXFSZ handler are saved so the destructor can restore both.
        getrlimit(RLIMIT_FSIZE, &previous);
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
        // process.
        previousAction = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous;
        limit.rlim_cur = bytes;
        // Only the soft limit is lowered, so raising it back later is allowed.
        setrlimit(RLIMIT_FSIZE, &limit);
    }

    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousAction);
    }

private:
    rlimit previous {};
    void (*previousAction)(int) = nullptr;
};

TEST(SettingsFile, aFailedWriteIsReportedOnceAndLeavesTheOldFileWhole)
{
    TestHome home;
    {
        auto first = settings::open(settings::makeOptions());
        // This gives the old file known content to compare against after the failures.
        first->setValue(settings::filterState, "1.E");
        ASSERT_TRUE(first->write());
    }
    const auto before = home.settingsFile().loadFileAsString();

    // The delayed write fails first, then an explicit one.
    auto options = settings::makeOptions();
    // A 10 ms delay lets the delayed write fire while pumpUntil waits.
    options.millisecondsBeforeSaving = 10;
    settings::SettingsFile file(options);
    std::vector<juce::File> reports;
    file.onWriteFailed = [&](const juce::File& f) { reports.push_back(f); };
    {
        FileSizeLimit limit(4096);
        // 100000 characters are far over the 4096-byte limit.
        file.setValue(settings::filterState, juce::String::repeatedString("x", 100000));
        EXPECT_TRUE(vy::standalone::test::pumpUntil([&] { return ! reports.empty(); }, 5000));
        EXPECT_FALSE(file.write());
    }

    // Only one report arrives although both the delayed and the explicit write failed.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], home.settingsFile());
    EXPECT_TRUE(file.writeFailed());
    EXPECT_EQ(home.settingsFile().loadFileAsString(), before);
    // One child means no partial or temporary file was left beside the settings.
    EXPECT_EQ(home.settingsFile().getParentDirectory().getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);

    // With the limit restored, the same object can write again.
    EXPECT_TRUE(file.write()); // room again
}
} // namespace
