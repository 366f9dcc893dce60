// Black-box runs of the built program: no sound card (a null ALSA device in a
// private home), no display or the display the tests were given, and a quit
// signal at the end.

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Settings.h"
#include "TestSupport.h"

extern char** environ;

namespace settings = vy::standalone::settings;
using vy::standalone::test::TestHome;

namespace
{
constexpr int startTimeoutMs = 20000;
constexpr int exitTimeoutMs = 20000;

class Program
{
public:
    // Without a sound card, ALSA lists no device at all.
    Program(const TestHome& home, const std::string& display, const std::vector<std::string>& extraEnv = {},
            bool soundCard = true)
    {
        if (soundCard)
            home.folder().getChildFile(".asoundrc").replaceWithText("pcm.!default { type null }\n");

        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e)
            if (std::strncmp(*e, "HOME=", 5) != 0 && std::strncmp(*e, "DISPLAY=", 8) != 0)
                env.emplace_back(*e);
        env.push_back("HOME=" + home.folder().getFullPathName().toStdString());
        env.push_back("DISPLAY=" + display);
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());

        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);

        const auto log = home.folder().getChildFile("program.log").getFullPathName().toStdString();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);

        // The quit signals start at their default action, as from a terminal,
        // whatever the test program inherited.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t quitSignals;
        sigemptyset(&quitSignals);
        for (int s : { SIGINT, SIGTERM, SIGHUP })
            sigaddset(&quitSignals, s);
        posix_spawnattr_setsigdefault(&attributes, &quitSignals);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

        char program[] = TARNWICK_PROGRAM;
        char* argv[] = { program, nullptr };
        if (posix_spawn(&pid, program, &actions, &attributes, argv, envp.data()) != 0)
            pid = -1;
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }

    ~Program()
    {
        if (pid > 0 && ! exited)
        {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    bool started() const { return pid > 0; }
    pid_t id() const { return pid; }

    // CPU time, in clock ticks, of the audio device's thread; -1 while there
    // is none.
    long audioThreadTicks() const
    {
        long result = -1;
        for (const auto& task : juce::File("/proc/" + juce::String(pid) + "/task").findChildFiles(juce::File::findDirectories, false))
        {
            if (task.getChildFile("comm").loadFileAsString().trim() != "JUCE ALSA")
                continue;
            const auto stat = task.getChildFile("stat").loadFileAsString();
            auto fields = juce::StringArray::fromTokens(stat.fromLastOccurrenceOf(")", false, false), " ", "");
            fields.removeEmptyStrings();
            // After the name: state is field 3, utime 14 and stime 15.
            if (fields.size() > 12)
                result = juce::jmax(result, (long) (fields[11].getLargeIntValue() + fields[12].getLargeIntValue()));
        }
        return result;
    }

    bool waitUntilProcessing() const
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + startTimeoutMs;
        while (juce::Time::getMillisecondCounterHiRes() < end)
        {
            if (audioThreadTicks() > 0)
                return true;
            if (waitpid(pid, nullptr, WNOHANG) != 0)
                return false;
            juce::Thread::sleep(20);
        }
        return false;
    }

    // The exit status, or -1 when the program did not end by itself in time or
    // ended by a signal.
    int stop(int signal)
    {
        kill(pid, signal);
        return waitForExit();
    }

    int waitForExit()
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + exitTimeoutMs;
        int status = 0;
        while (juce::Time::getMillisecondCounterHiRes() < end)
        {
            if (waitpid(pid, &status, WNOHANG) == pid)
            {
                exited = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            juce::Thread::sleep(10);
        }
        return -1;
    }

private:
    pid_t pid = -1;
    bool exited = false;
};

// Waits, bounded, for something the program does.
bool pumpUntilTrue(const std::function<bool()>& condition)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + startTimeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return false;
        juce::Thread::sleep(10);
    }
    return true;
}

juce::String savedState()
{
    // The settings text of the state blob: order 119 (its only changed value).
    juce::XmlElement xml("STATE");
    auto* param = xml.createNewChildElement("PARAM");
    param->setAttribute("id", "order");
    param->setAttribute("value", 119);
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary(xml, blob);
    return blob.toBase64Encoding();
}

// The processor state the program saved in the settings, or nullptr.
std::unique_ptr<juce::XmlElement> storedStateXml(const TestHome& home)
{
    const auto state = home.storedValue(settings::filterState);
    juce::MemoryBlock blob;
    if (! state.has_value() || ! settings::decodeState(*state, blob))
        return nullptr;
    return juce::AudioProcessor::getXmlFromBinary(blob.getData(), (int) blob.getSize());
}

class WindowlessRun : public ::testing::TestWithParam<int>
{
};

TEST_P(WindowlessRun, startsProcessesAndQuitsInOrderOnASignal)
{
    TestHome home;
    {
        auto file = settings::open(settings::makeOptions());
        file->setValue(settings::shouldMuteInput, "0");
        file->setValue(settings::filterState, savedState());
    }

    Program program(home, ":4242");
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.waitUntilProcessing()) << home.folder().getChildFile("program.log").loadFileAsString();
    EXPECT_EQ(program.stop(GetParam()), 0);

    const auto setup = home.storedValue(settings::audioSetup);
    ASSERT_TRUE(setup.has_value());
    EXPECT_TRUE(setup->startsWith("<DEVICESETUP"));
    EXPECT_EQ(home.storedValue(settings::shouldMuteInput), juce::String("0"));
    EXPECT_FALSE(home.storedValue(settings::windowX).has_value());

    const auto xml = storedStateXml(home);
    ASSERT_NE(xml, nullptr);
    EXPECT_TRUE(xml->hasAttribute("autoMatchDb"));
    auto* order = xml->getChildByAttribute("id", "order");
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->getIntAttribute("value"), 119);
}

INSTANTIATE_TEST_SUITE_P(Signals, WindowlessRun, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

TEST(WindowedRun, showsTheWindowAndStoresItsPositionAtQuit)
{
    const auto& display = vy::standalone::test::originalDisplay();
    if (display.empty())
        GTEST_SKIP() << "no display given to the tests";

    TestHome home;
    Program program(home, display);
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.waitUntilProcessing()) << home.folder().getChildFile("program.log").loadFileAsString();
    EXPECT_EQ(program.stop(SIGTERM), 0);

    EXPECT_TRUE(home.storedValue(settings::windowX).has_value());
    EXPECT_TRUE(home.storedValue(settings::windowY).has_value());
    EXPECT_TRUE(home.storedValue(settings::filterState).has_value());
    EXPECT_TRUE(home.storedValue(settings::audioSetup).has_value());
    EXPECT_EQ(home.storedValue(settings::shouldMuteInput), juce::String("1"));
}
// A saved MIDI input that the stand-in sequencer shows as present, and whose
// port opens after a delay or never; the program runs windowless and is told
// to quit once its audio runs (and, when asked, once the probe answered).
struct SlowDeviceCase
{
    const char* name;
    int openDelayMs;
    int hangFrom;        // 0: every open answers
    bool quitAfterAnswer;
};

class SlowMidiDevice : public ::testing::TestWithParam<SlowDeviceCase>
{
};

// The sequencer events the stand-in logged, one per line.
juce::StringArray seqEvents(const juce::File& log)
{
    auto lines = juce::StringArray::fromLines(log.loadFileAsString());
    lines.removeEmptyStrings();
    return lines;
}

TEST_P(SlowMidiDevice, neverFreezesOrCrashesAndQuitsSavingEverything)
{
    const auto& c = GetParam();
    TestHome home;
    {
        auto file = settings::open(settings::makeOptions());
        file->setValue(settings::filterState, savedState());
        file->setValue(settings::audioSetup, "<DEVICESETUP><MIDIINPUT name=\"Slow Keys\" identifier=\"20-0\"/></DEVICESETUP>");
    }

    const auto log = home.folder().getChildFile("seq.log");
    Program program(home, ":4242",
                    { "LD_PRELOAD=" TARNWICK_SEQ_SHIM, "TARNWICK_SEQ_LOG=" + log.getFullPathName().toStdString(),
                      "TARNWICK_SEQ_OPEN_DELAY_MS=" + std::to_string(c.openDelayMs),
                      "TARNWICK_SEQ_HANG_FROM=" + std::to_string(c.hangFrom) });
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.waitUntilProcessing()) << home.folder().getChildFile("program.log").loadFileAsString()
                                               << log.loadFileAsString() << home.settingsFile().loadFileAsString();
    if (c.quitAfterAnswer)
    {
        ASSERT_TRUE(pumpUntilTrue([&] { return seqEvents(log).contains("connected Slow Keys"); }));
    }

    EXPECT_EQ(program.stop(SIGTERM), 0) << home.folder().getChildFile("program.log").loadFileAsString();

    // The device was opened once, by its probe, and never by two threads at
    // once or through a second sequencer client.
    const auto events = seqEvents(log);
    EXPECT_EQ(events.indexOf("overlap"), -1) << events.joinIntoString(" ");
    EXPECT_EQ(events.indexOf("second-client"), -1) << events.joinIntoString(" ");
    int connects = 0;
    for (const auto& e : events)
        connects += e == "connect Slow Keys" ? 1 : 0;
    EXPECT_EQ(connects, 1) << events.joinIntoString(" ");

    const auto xml = storedStateXml(home);
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getChildByAttribute("id", "order")->getIntAttribute("value"), 119);
    const auto setup = juce::parseXML(home.storedValue(settings::audioSetup).value_or(""));
    ASSERT_NE(setup, nullptr);
    auto* input = setup->getChildByName("MIDIINPUT");
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->getStringAttribute("identifier"), "20-0");
}

INSTANTIATE_TEST_SUITE_P(
    Devices, SlowMidiDevice,
    ::testing::Values(SlowDeviceCase { "opensIn30ms", 30, 0, false },
                      SlowDeviceCase { "opensIn30msQuitAfterwards", 30, 0, true },
                      SlowDeviceCase { "opensIn1500msQuitRightAfter", 1500, 0, true },
                      SlowDeviceCase { "neverAnswers", 0, 1, false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsNotWritable, windowlessRunSaysSoOnceOnStandardError)
{
    TestHome home;
    // A file where the settings folder should be: nothing can be written
    // under it, whoever runs the test.
    home.folder().getChildFile(".config").replaceWithText("not a folder");

    Program program(home, ":4242");
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.waitUntilProcessing()) << home.folder().getChildFile("program.log").loadFileAsString();
    EXPECT_EQ(program.stop(SIGTERM), 0);

    const auto output = home.folder().getChildFile("program.log").loadFileAsString();
    const juce::String line = "Tarnwick: The settings could not be written to \""
                              + home.settingsFile().getFullPathName() + "\". Changes to them will be lost when the program ends.";
    EXPECT_TRUE(output.contains(line)) << output;
    EXPECT_EQ(output.indexOf(line), output.lastIndexOf(line)) << output;
    EXPECT_EQ(home.folder().getChildFile(".config").loadFileAsString(), "not a folder");
}

// Runs an X client on the given display; returns its output, trimmed, or
// nothing when it failed.
std::optional<juce::String> runOnDisplay(const std::string& display, juce::StringArray command)
{
    command.insert(0, "DISPLAY=" + juce::String(display));
    command.insert(0, "env");
    juce::ChildProcess child;
    if (! child.start(command))
        return std::nullopt;
    const auto output = child.readAllProcessOutput().trim();
    if (! child.waitForProcessToFinish(10000) || child.getExitCode() != 0)
        return std::nullopt;
    return output;
}

TEST(WindowedRun, theCloseButtonStoresTheStateAndPositionAndQuits)
{
    const auto& display = vy::standalone::test::originalDisplay();
    if (display.empty())
        GTEST_SKIP() << "no display given to the tests";
    if (! runOnDisplay(display, { "xdotool", "version" }))
        GTEST_SKIP() << "needs xdotool";

    TestHome home;
    Program program(home, display);
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.waitUntilProcessing()) << home.folder().getChildFile("program.log").loadFileAsString();

    // Other tests may have windows of their own on the display: only this
    // program's window counts, and it is raised before the click.
    std::optional<juce::String> found;
    const auto end = juce::Time::getMillisecondCounterHiRes() + startTimeoutMs;
    while (! found && juce::Time::getMillisecondCounterHiRes() < end)
    {
        found = runOnDisplay(display, { "xdotool", "search", "--onlyvisible", "--pid", juce::String(program.id()),
                                        "--name", "^Tarnwick$" });
        if (! found)
            juce::Thread::sleep(50);
    }
    ASSERT_TRUE(found.has_value());
    auto window = juce::StringArray::fromLines(*found)[0];
    // The window may still be placed or resized just after it shows: its
    // geometry counts once two readings 100 ms apart agree. It has a wait of
    // its own, so a slow start still leaves time to read it, and a window
    // that cannot be read (one shown again under a new id) is looked up anew.
    std::optional<juce::String> geometry, previous;
    const auto settled = juce::Time::getMillisecondCounterHiRes() + 10000.0;
    while (juce::Time::getMillisecondCounterHiRes() < settled && (! geometry || geometry != previous))
    {
        previous = geometry;
        juce::Thread::sleep(100);
        geometry = runOnDisplay(display, { "xdotool", "getwindowgeometry", "--shell", window });
        if (! geometry)
            if (const auto again = runOnDisplay(display, { "xdotool", "search", "--onlyvisible", "--pid",
                                                           juce::String(program.id()), "--name", "^Tarnwick$" }))
                window = juce::StringArray::fromLines(*again)[0];
    }
    ASSERT_TRUE(geometry.has_value());
    juce::StringPairArray values;
    for (const auto& line : juce::StringArray::fromLines(*geometry))
        values.set(line.upToFirstOccurrenceOf("=", false, false), line.fromFirstOccurrenceOf("=", false, false));

    // The close button is the right-most of the title bar: 26 px high under
    // the 4 px resizable border, its right edge 4 px in from the border.
    const int width = values["WIDTH"].getIntValue();
    ASSERT_GT(width, 100);
    ASSERT_TRUE(runOnDisplay(display, { "xdotool", "windowraise", window, "mousemove", "--window", window,
                                        juce::String(width - 20), "17", "click", "1" }));
    EXPECT_EQ(program.waitForExit(), 0) << home.folder().getChildFile("program.log").loadFileAsString();

    EXPECT_EQ(home.storedValue(settings::windowX), values["X"]);
    EXPECT_EQ(home.storedValue(settings::windowY), values["Y"]);
    const auto xml = storedStateXml(home);
    ASSERT_NE(xml, nullptr);
    EXPECT_TRUE(xml->hasTagName("STATE"));
}

// A display of its own, of a chosen size, for one test.
class PrivateScreen
{
public:
    explicit PrivateScreen(const std::string& size)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::string screen = size + "x24";
        char* argv[] = { const_cast<char*>("Xvfb"), const_cast<char*>("-displayfd"), const_cast<char*>("3"),
                         const_cast<char*>("-screen"), const_cast<char*>("0"), screen.data(),
                         const_cast<char*>("-nolisten"), const_cast<char*>("tcp"), nullptr };
        if (posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv, environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);

        // The server writes its display number once it is ready.
        char number[16] = {};
        size_t got = 0;
        while (pid > 0 && got < sizeof number - 1)
        {
            const auto n = read(fds[0], number + got, sizeof number - 1 - got);
            if (n <= 0)
                break;
            got += (size_t) n;
            if (number[got - 1] == '\n')
                break;
        }
        close(fds[0]);
        if (got > 0)
            display = ":" + juce::String(number).trim().toStdString();
    }

    ~PrivateScreen()
    {
        if (pid > 0)
        {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }

    std::string display;

private:
    pid_t pid = -1;
};

// The window's geometry as xdotool reads it: x, y, width, height.
std::optional<juce::Rectangle<int>> windowGeometry(const std::string& display, const juce::String& window)
{
    const auto text = runOnDisplay(display, { "xdotool", "getwindowgeometry", "--shell", window });
    if (! text)
        return std::nullopt;
    juce::StringPairArray values;
    for (const auto& line : juce::StringArray::fromLines(*text))
        values.set(line.upToFirstOccurrenceOf("=", false, false), line.fromFirstOccurrenceOf("=", false, false));
    return juce::Rectangle<int>(values["X"].getIntValue(), values["Y"].getIntValue(), values["WIDTH"].getIntValue(),
                                values["HEIGHT"].getIntValue());
}

struct SmallScreenCase
{
    const char* name;
    bool soundCard; // without one, a strip says so
};

void PrintTo(const SmallScreenCase& c, std::ostream* os) { *os << c.name; }

class SmallScreen : public ::testing::TestWithParam<SmallScreenCase>
{
};

// A laptop's screen, the input muted and a saved MIDI input that never
// answers: every strip the run brings must leave the whole window on the
// screen, the editor giving up what room the strips need.
TEST_P(SmallScreen, keepsTheWholeWindowOnTheScreenWhateverStripsShow)
{
    PrivateScreen screen("1366x768");
    if (screen.display.empty())
        GTEST_SKIP() << "needs Xvfb";
    if (! runOnDisplay(screen.display, { "xdotool", "version" }))
        GTEST_SKIP() << "needs xdotool";

    TestHome home;
    {
        auto file = settings::open(settings::makeOptions());
        file->setValue(settings::audioSetup, "<DEVICESETUP><MIDIINPUT name=\"Dead Pads\" identifier=\"20-0\"/></DEVICESETUP>");
    }
    const auto log = home.folder().getChildFile("seq.log");
    Program program(home, screen.display,
                    { "LD_PRELOAD=" TARNWICK_SEQ_SHIM, "TARNWICK_SEQ_LOG=" + log.getFullPathName().toStdString(),
                      "TARNWICK_SEQ_DEVICES=Dead Pads=hang" },
                    GetParam().soundCard);
    ASSERT_TRUE(program.started());

    std::optional<juce::String> found;
    ASSERT_TRUE(pumpUntilTrue([&]
                              {
                                  found = runOnDisplay(screen.display, { "xdotool", "search", "--onlyvisible", "--name", "^Tarnwick$" });
                                  return found.has_value();
                              }));
    const auto window = juce::StringArray::fromLines(*found)[0];
    ASSERT_TRUE(pumpUntilTrue([&] { return seqEvents(log).contains("connect Dead Pads"); }));

    // Every reading until the device note has changed the window (it shows
    // after a second), and for a while after.
    const juce::Rectangle<int> area(0, 0, 1366, 768);
    const auto first = windowGeometry(screen.display, window);
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(area.contains(*first)) << first->toString();
    auto last = first;
    pumpUntilTrue([&]
                  {
                      last = windowGeometry(screen.display, window);
                      EXPECT_TRUE(last && area.contains(*last)) << (last ? last->toString() : "none");
                      return ! last || *last != *first;
                  });
    for (int i = 0; i < 5; ++i)
    {
        juce::Thread::sleep(100);
        last = windowGeometry(screen.display, window);
        EXPECT_TRUE(last && area.contains(*last)) << (last ? last->toString() : "none");
    }
    EXPECT_NE(last, first);

    EXPECT_EQ(program.stop(SIGTERM), 0) << home.folder().getChildFile("program.log").loadFileAsString();
}

INSTANTIATE_TEST_SUITE_P(Laptop, SmallScreen,
                         ::testing::Values(SmallScreenCase { "withSoundCard", true },
                                           SmallScreenCase { "withoutSoundCard", false }),
                         [](const auto& info) { return std::string(info.param.name); });
} // namespace
