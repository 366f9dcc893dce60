// Black-box runs of the built program: no sound card (a null ALSA device in a
// private home), no display or the display the tests were given, and a quit
// signal at the end.

#include <gtest/gtest.h>

#include "ProgramRun.h"
#include "editor/LayoutTable.h"

namespace settings = vy::standalone::settings;
using namespace vy::standalone::test;

namespace
{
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

// With DISPLAY unset the user meant no window: the program runs windowless
// even where the machine's first display (":0") has a server, and neither
// reads nor writes a window position.
TEST(WindowlessRun, withNoDisplayNamedOpensNoWindowOnTheFirstDisplay)
{
    // A server there already will do; otherwise one of the test's own.
    const auto serving = [] { return runOnDisplay(":0", { "xprop", "-root", "-len", "0" }).has_value(); };
    pid_t server = -1;
    if (! serving())
    {
        char* argv[] = { (char*) "Xvfb", (char*) ":0", (char*) "-nolisten", (char*) "tcp", nullptr };
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&server, "Xvfb", &actions, nullptr, argv, environ) != 0)
            server = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    // Ended so that it cleans up after itself, leaving :0 free.
    const auto endServer = [&]
    {
        if (server > 0 && ::kill(server, SIGTERM) == 0)
            waitpid(server, nullptr, 0);
        server = -1;
    };
    if (server > 0)
        pumpUntilTrue([&]
        {
            if (waitpid(server, nullptr, WNOHANG) == server)
                server = -1;
            return server <= 0 || serving();
        });
    if (! serving())
    {
        endServer();
        GTEST_SKIP() << "needs a display :0 or Xvfb to make one";
    }

    TestHome home;
    Program program(home, "");
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.waitUntilProcessing()) << programLog(home);
    EXPECT_EQ(program.stop(SIGTERM), 0);
    endServer();
    EXPECT_TRUE(home.storedValue(settings::audioSetup).has_value());
    EXPECT_FALSE(home.storedValue(settings::windowX).has_value());
}

class IgnoredAtStart : public ::testing::TestWithParam<int>
{
};

// Started with the signal ignored (`nohup`, or a shell's `trap '' INT`), the
// program keeps ignoring it, and still quits in order on another.
TEST_P(IgnoredAtStart, keepsTheSignalIgnored)
{
    TestHome home;
    Program program(home, ":4242", {}, true, false, { GetParam() });
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.waitUntilProcessing()) << home.folder().getChildFile("program.log").loadFileAsString();

    kill(program.id(), GetParam());
    EXPECT_TRUE(program.runsFor(1000));
    EXPECT_EQ(program.stop(SIGTERM), 0);
    EXPECT_TRUE(home.storedValue(settings::audioSetup).has_value());
}

INSTANTIATE_TEST_SUITE_P(Signals, IgnoredAtStart, ::testing::Values(SIGINT, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// port opens after a delay or never; the program runs windowless and is told
// to quit once its audio runs and its probe is out (and, when asked, once the probe answered).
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
    // Quit once the probe is out (and, when asked, once it answered): a
    // loaded machine may start the probe after the audio.
    const auto awaited = juce::String(c.quitAfterAnswer ? "connected" : "connect") + " Slow Keys";
    ASSERT_TRUE(pumpUntilTrue([&] { return seqEvents(log).contains(awaited); }));

    EXPECT_EQ(program.stop(SIGTERM), 0) << home.folder().getChildFile("program.log").loadFileAsString();

    // The device was opened once, by its probe, and no call on a sequencer
    // client ever waited behind another thread's.
    const auto events = seqEvents(log);
    EXPECT_EQ(events.indexOf("overlap"), -1) << events.joinIntoString(" ");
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

// The program on the display the tests were given.
class WindowedRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (display.empty())
            GTEST_SKIP() << "no display given to the tests";
    }

    // Starts the program and finds its settled window, for tests that work
    // it with xdotool (skipped without it).
    void startWithWindow()
    {
        if (! runOnDisplay(display, { "xdotool", "version" }))
            GTEST_SKIP() << "needs xdotool";
        program = std::make_unique<Program>(home, display);
        ASSERT_TRUE(program->started());
        ASSERT_TRUE(program->waitUntilProcessing()) << log();
        window = settledWindow(*program, display);
        ASSERT_TRUE(window.has_value());
    }

    juce::String log() const { return home.folder().getChildFile("program.log").loadFileAsString(); }

    const std::string& display = vy::standalone::test::originalDisplay();
    TestHome home;
    std::unique_ptr<Program> program;
    std::optional<ShownWindow> window;
};

TEST_F(WindowedRun, showsTheWindowAndStoresItsPositionAtQuit)
{
    program = std::make_unique<Program>(home, display);
    ASSERT_TRUE(program->started());
    ASSERT_TRUE(program->waitUntilProcessing()) << log();
    EXPECT_EQ(program->stop(SIGTERM), 0);

    EXPECT_TRUE(home.storedValue(settings::windowX).has_value());
    EXPECT_TRUE(home.storedValue(settings::windowY).has_value());
    EXPECT_TRUE(home.storedValue(settings::filterState).has_value());
    EXPECT_TRUE(home.storedValue(settings::audioSetup).has_value());
    EXPECT_EQ(home.storedValue(settings::shouldMuteInput), juce::String("1"));
}
TEST_F(WindowedRun, theCloseButtonStoresTheStateAndPositionAndQuits)
{
    ASSERT_NO_FATAL_FAILURE(startWithWindow());
    if (IsSkipped())
        return;
    const auto& values = window->geometry;

    // The close button is the right-most of the title bar: 26 px high under
    // the 4 px resizable border, its right edge 4 px in from the border.
    const int width = values["WIDTH"].getIntValue();
    ASSERT_GT(width, 100);
    ASSERT_TRUE(runOnDisplay(display, { "xdotool", "windowraise", window->id, "mousemove", "--window", window->id,
                                        juce::String(width - 20), "17", "click", "1" }));
    EXPECT_EQ(program->waitForExit(), 0) << log();

    EXPECT_EQ(home.storedValue(settings::windowX), values["X"]);
    EXPECT_EQ(home.storedValue(settings::windowY), values["Y"]);
    const auto xml = storedStateXml(home);
    ASSERT_NE(xml, nullptr);
    EXPECT_TRUE(xml->hasTagName("STATE"));
}

// A user's clicks with real pointer and key events: a knob, then a press and
// release on the Gate plate's grip, then the Down arrow. The press leaves no
// focus behind, so the key moves no section and the order stored at quit is
// still the first.
TEST_F(WindowedRun, aClickOnAGripLeavesNoFocusForTheArrowKeys)
{
    ASSERT_NO_FATAL_FAILURE(startWithWindow());
    if (IsSkipped())
        return;

    // The editor fills the window inside its 4 px border, below the title bar
    // and the notice strips, at the scale its width gives the design canvas.
    const int width = window->geometry["WIDTH"].getIntValue(), height = window->geometry["HEIGHT"].getIntValue();
    const float scale = (float) (width - 8) / 634.0f;
    const float top = (float) (height - 4) - 840.0f * scale;
    ASSERT_GT(top, 0.0f);
    auto at = [&](const char* name)
    {
        const auto centre = tarnwick::tableRect(name).getCentre();
        return juce::StringArray { juce::String(juce::roundToInt(4.0f + centre.x * scale)),
                                   juce::String(juce::roundToInt(top + centre.y * scale)) };
    };
    const auto knob = at("knobInput"), grip = at("gripGate");
    ASSERT_TRUE(runOnDisplay(display, { "xdotool", "windowraise", window->id, "mousemove", "--window", window->id,
                                        knob[0], knob[1], "click", "1", "mousemove", "--window", window->id, grip[0],
                                        grip[1], "mousedown", "1", "mouseup", "1", "key", "Down" }));
    juce::Thread::sleep(300);
    ASSERT_TRUE(runOnDisplay(display, { "xdotool", "windowraise", window->id, "mousemove", "--window", window->id,
                                        juce::String(width - 20), "17", "click", "1" }));
    EXPECT_EQ(program->waitForExit(), 0) << log();

    const auto xml = storedStateXml(home);
    ASSERT_NE(xml, nullptr);
    auto* order = xml->getChildByAttribute("id", "order");
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->getDoubleAttribute("value", -1.0), 0.0);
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
    PrivateDisplay screen("1366x768");
    if (screen.name().empty())
        GTEST_SKIP() << "needs Xvfb";
    if (! runOnDisplay(screen.name(), { "xdotool", "version" }))
        GTEST_SKIP() << "needs xdotool";

    TestHome home;
    {
        auto file = settings::open(settings::makeOptions());
        file->setValue(settings::audioSetup, "<DEVICESETUP><MIDIINPUT name=\"Dead Pads\" identifier=\"20-0\"/></DEVICESETUP>");
    }
    const auto log = home.folder().getChildFile("seq.log");
    Program program(home, screen.name(),
                    { "LD_PRELOAD=" TARNWICK_SEQ_SHIM, "TARNWICK_SEQ_LOG=" + log.getFullPathName().toStdString(),
                      "TARNWICK_SEQ_DEVICES=Dead Pads=hang" },
                    GetParam().soundCard);
    ASSERT_TRUE(program.started());

    std::optional<juce::String> found;
    ASSERT_TRUE(pumpUntilTrue([&]
                              {
                                  found = runOnDisplay(screen.name(), { "xdotool", "search", "--onlyvisible", "--name", "^Tarnwick$" });
                                  return found.has_value();
                              }));
    const auto window = juce::StringArray::fromLines(*found)[0];
    ASSERT_TRUE(pumpUntilTrue([&] { return seqEvents(log).contains("connect Dead Pads"); }));

    // Every reading until the device note has changed the window (it shows
    // after a second), and for a while after.
    const juce::Rectangle<int> area(0, 0, 1366, 768);
    const auto first = windowGeometry(screen.name(), window);
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(area.contains(*first)) << first->toString();
    auto last = first;
    pumpUntilTrue([&]
                  {
                      last = windowGeometry(screen.name(), window);
                      EXPECT_TRUE(last && area.contains(*last)) << (last ? last->toString() : "none");
                      return ! last || *last != *first;
                  });
    for (int i = 0; i < 5; ++i)
    {
        juce::Thread::sleep(100);
        last = windowGeometry(screen.name(), window);
        EXPECT_TRUE(last && area.contains(*last)) << (last ? last->toString() : "none");
    }
    EXPECT_NE(last, first);

    EXPECT_EQ(program.stop(SIGTERM), 0) << home.folder().getChildFile("program.log").loadFileAsString();
}

INSTANTIATE_TEST_SUITE_P(Laptop, SmallScreen,
                         ::testing::Values(SmallScreenCase { "withSoundCard", true },
                                           SmallScreenCase { "withoutSoundCard", false }),
                         [](const auto& info) { return std::string(info.param.name); });

// A panel coming onto a laptop's screen takes room from the desktop's work
// area: the window gives it up, whole and inside the rest, and takes it back
// when the panel goes.
TEST(WorkArea, givesRoomToAPanelWhileItShowsAndTakesItBackWhenItGoes)
{
    PrivateDisplay screen("1366x768");
    if (screen.name().empty())
        GTEST_SKIP() << "needs Xvfb";
    if (! runOnDisplay(screen.name(), { "xprop", "-version" }) || ! runOnDisplay(screen.name(), { "xdotool", "version" }))
        GTEST_SKIP() << "needs xprop and xdotool";

    const auto setWorkArea = [&](int height)
    {
        const juce::String width(height > 1 ? 1366 : 1);
        return runOnDisplay(screen.name(), { "xprop", "-root", "-f", "_NET_WORKAREA", "32c", "-set", "_NET_WORKAREA",
                                             "0,0," + width + "," + juce::String(height) })
            .has_value();
    };
    ASSERT_TRUE(setWorkArea(768));

    TestHome home;
    Program program(home, screen.name());
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.waitUntilProcessing());
    const auto shown = settledWindow(program, screen.name());
    ASSERT_TRUE(shown.has_value());
    const auto before = windowGeometry(screen.name(), shown->id);
    ASSERT_TRUE(before.has_value());
    ASSERT_GT(before->getBottom(), 668) << before->toString();

    // A work area that cannot be one (a window manager's half-made one) is
    // not taken: the window stays as it is.
    ASSERT_TRUE(setWorkArea(1));
    juce::Thread::sleep(1000);
    EXPECT_EQ(windowGeometry(screen.name(), shown->id), before);

    // A panel 100 px high at the bottom.
    ASSERT_TRUE(setWorkArea(668));
    const juce::Rectangle<int> rest(0, 0, 1366, 668);
    std::optional<juce::Rectangle<int>> during;
    EXPECT_TRUE(pumpUntilTrue([&]
                              {
                                  during = windowGeometry(screen.name(), shown->id);
                                  return during && rest.contains(*during);
                              }))
        << (during ? during->toString() : "none");
    EXPECT_LT(during->getHeight(), before->getHeight());

    ASSERT_TRUE(setWorkArea(768));
    std::optional<juce::Rectangle<int>> after;
    EXPECT_TRUE(pumpUntilTrue([&]
                              {
                                  after = windowGeometry(screen.name(), shown->id);
                                  return after && after->getHeight() == before->getHeight();
                              }))
        << (after ? after->toString() : "none");
    EXPECT_EQ(after->getWidth(), before->getWidth());

    EXPECT_EQ(program.stop(SIGTERM), 0) << home.folder().getChildFile("program.log").loadFileAsString();
}

} // namespace

namespace
{
// The window's height the moment the program first says it has settled with
// every strip it shows; 0 when it never does.
int heightWhenFirstSettled(const Program& program, const std::string& display)
{
    int height = 0;
    pumpUntilTrue([&]
    {
        const auto found = runOnDisplay(display, { "xdotool", "search", "--all", "--onlyvisible", "--pid",
                                                   juce::String(program.id()), "--name", "^Tarnwick$" });
        const auto window = found ? juce::StringArray::fromLines(*found)[0] : juce::String();
        if (window.isEmpty() || ! saysSettled(display, window))
            return false;
        if (const auto g = windowGeometry(display, window))
            height = g->getHeight();
        return true;
    });
    return height;
}
} // namespace

// A saved MIDI device still opening when the window shows gets its note strip
// a second later, when it has not answered: the window says it has settled
// only with that strip, 40 px taller than the same window without the device.
TEST(SettledWindow, waitsForTheNoteOfAMidiDeviceStillOpening)
{
    if (! runOnDisplay(":4242", { "which", "Xvfb", "xdotool", "xprop" }))
        GTEST_SKIP() << "needs Xvfb, xdotool and xprop";
    PrivateDisplay plainScreen, midiScreen;
    ASSERT_FALSE(plainScreen.name().empty() || midiScreen.name().empty());

    TestHome plainHome;
    Program plain(plainHome, plainScreen.name());
    TestHome midiHome;
    settings::open(settings::makeOptions())
        ->setValue(settings::audioSetup, "<DEVICESETUP><MIDIINPUT name=\"Dead Pads\" identifier=\"20-0\"/></DEVICESETUP>");
    Program midi(midiHome, midiScreen.name(), { "LD_PRELOAD=" TARNWICK_SEQ_SHIM, "TARNWICK_SEQ_DEVICES=Dead Pads=hang" });
    ASSERT_TRUE(plain.started() && midi.started());

    const int plainHeight = heightWhenFirstSettled(plain, plainScreen.name());
    const int midiHeight = heightWhenFirstSettled(midi, midiScreen.name());
    ASSERT_GT(plainHeight, 0) << programLog(plainHome);
    EXPECT_EQ(midiHeight - plainHeight, 40) << programLog(midiHome);
    EXPECT_EQ(plain.stop(SIGTERM), 0);
    EXPECT_EQ(midi.stop(SIGTERM), 0);
}
