// The settings dialog's MIDI inputs against the stand-in sequencer: devices
// that open at once, slowly or never. The list is found and read as a user
// sees it (its caption, its rows' names, the tick boxes drawn) and clicked
// through the display.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "SettingsDialog.h"
#include "WindowFixture.h"

using vy::standalone::PluginHolder;
using vy::standalone::test::BoxLeaksIgnored;
using vy::standalone::test::pumpUntil;
using vy::standalone::test::WindowTest;

namespace settings = vy::standalone::settings;

namespace
{
constexpr int waitMs = 20000;

class MidiInputsTest : public WindowTest
{
protected:
    // Describes the sequencer's devices ("name=ms" or "name=hang", in
    // client order) and saves the given inputs as the last run's.
    void devices(const char* list, const juce::StringArray& savedInputs = {})
    {
        setenv("TARNWICK_SEQ_DEVICES", list, 1);
        setenv("TARNWICK_SEQ_LOG", log.getFullPathName().toRawUTF8(), 1);
        setenv("TARNWICK_SEQ_RELEASE", release.getFullPathName().toRawUTF8(), 1);
        juce::XmlElement setup("DEVICESETUP");
        for (int i = 0; i < savedInputs.size(); ++i)
        {
            auto* input = setup.createNewChildElement("MIDIINPUT");
            input->setAttribute("name", savedInputs[i]);
            input->setAttribute("identifier", "20-" + juce::String(i)); // replaced below
        }
        // A saved device's identifier is its client in the list.
        const auto names = juce::StringArray::fromTokens(list, ",", "");
        for (auto* input : setup.getChildWithTagNameIterator("MIDIINPUT"))
            for (int i = 0; i < names.size(); ++i)
                if (names[i].upToFirstOccurrenceOf("=", false, false) == input->getStringAttribute("name"))
                    input->setAttribute("identifier", juce::String(20 + i) + "-0");
        file->setValue(settings::audioSetup, &setup);
    }

    void TearDown() override
    {
        settingsDialog = nullptr;
        dialog = nullptr;
        holder = nullptr;
        // Connections left hanging end, failing, before the process does.
        release.create();
        unsetenv("TARNWICK_SEQ_DEVICES");
        unsetenv("TARNWICK_SEQ_LOG");
    }

    void openDevicesAndSettings()
    {
        holder = makeHolder();
        holder->openDevices();
    }

    // Opens the settings dialog and finds its MIDI input list by its caption.
    juce::ListBox* showSettings()
    {
        {
            BoxLeaksIgnored ignored;
            dialog = std::make_unique<vy::standalone::SettingsDialog>(*holder);
            dialog->show();
            if (! pumpUntil([&] { return dialog->getWindow() != nullptr && dialog->getWindow()->isShowing(); }, waitMs))
                return nullptr;
        }
        settingsDialog = dialog->getWindow();
        return findList(*settingsDialog);
    }

    static juce::ListBox* findList(juce::Component& root)
    {
        for (auto* child : root.getChildren())
        {
            if (auto* label = dynamic_cast<juce::Label*>(child))
                if (label->getText() == "Active MIDI inputs:")
                    if (auto* list = dynamic_cast<juce::ListBox*>(label->getAttachedComponent()))
                        return list;
            if (auto* list = findList(*child))
                return list;
        }
        return nullptr;
    }

    static juce::String rowName(juce::ListBox& list, int row) { return list.getModel()->getNameForRow(row); }

    // Whether the row's tick box is drawn with its tick: pixels of the tick
    // colour inside the box.
    static bool drawnTicked(juce::ListBox& list, int row)
    {
        const auto rowArea = list.getRowPosition(row, true);
        const int h = list.getRowHeight();
        const auto image = list.createComponentSnapshot(rowArea, true, 1.0f);
        const auto tick = list.findColour(juce::ToggleButton::tickColourId);
        int count = 0;
        for (int y = 0; y < h; ++y)
            for (int x = h / 4; x < h; ++x)
            {
                const auto p = image.getPixelAt(x, y);
                count += std::abs(p.getRed() - tick.getRed()) < 8 && std::abs(p.getGreen() - tick.getGreen()) < 8
                                 && std::abs(p.getBlue() - tick.getBlue()) < 8
                             ? 1
                             : 0;
            }
        return count > 4;
    }

    // Tests beside this one may type into windows of their own: a click here
    // takes neither the keyboard focus nor the front from them.
    static void leaveTheFocusAlone(juce::Component& c)
    {
        c.setMouseClickGrabsKeyboardFocus(false);
        c.setBroughtToFrontOnMouseClick(false);
        for (auto* child : c.getChildren())
            leaveTheFocusAlone(*child);
    }

    // A real click on the row's tick box. Other tests may have windows of
    // their own on the display: the dialog is raised first.
    static bool clickTickBox(juce::ListBox& list, int row)
    {
        leaveTheFocusAlone(*list.getTopLevelComponent());
        const int h = list.getRowHeight();
        const auto point = list.localPointToGlobal(list.getRowPosition(row, true).getTopLeft() + juce::Point<int>(h * 6 / 10, h / 2));
        auto* peer = list.getPeer();
        if (peer == nullptr)
            return false;
        const auto window = juce::String((juce::uint64) (juce::pointer_sized_uint) peer->getNativeHandle());
        juce::ChildProcess xdotool;
        // (Not "--sync": it waits for ever when the pointer is there already.)
        return xdotool.start(juce::StringArray { "xdotool", "windowraise", window, "mousemove", juce::String(point.x),
                                                 juce::String(point.y), "click", "1" })
               && xdotool.waitForProcessToFinish(10000) && xdotool.getExitCode() == 0;
    }

    // The MIDI inputs of the stored device setup, as "name=identifier",
    // sorted.
    juce::StringArray storedInputs() const
    {
        juce::StringArray inputs;
        if (const auto stored = file->getXmlValue(settings::audioSetup))
            for (auto* input : stored->getChildWithTagNameIterator("MIDIINPUT"))
                inputs.add(input->getStringAttribute("name") + "=" + input->getStringAttribute("identifier"));
        inputs.sort(false);
        return inputs;
    }

    // Quits as the program does (the dialog, then the holder, which stores
    // the device setup, then the settings file's last write) and reads the
    // MIDI inputs of the file on disk, as "name=identifier", in file order.
    juce::StringArray inputsSavedAtQuit()
    {
        settingsDialog = nullptr;
        dialog = nullptr;
        holder = nullptr;
        file = nullptr;
        juce::StringArray inputs;
        if (const auto xml = home.settingsXml())
            for (auto* value : xml->getChildWithTagNameIterator("VALUE"))
                if (value->getStringAttribute("name") == settings::audioSetup && value->getFirstChildElement() != nullptr)
                    for (auto* input : value->getFirstChildElement()->getChildWithTagNameIterator("MIDIINPUT"))
                        inputs.add(input->getStringAttribute("name") + "=" + input->getStringAttribute("identifier"));
        return inputs;
    }

    int countOf(const juce::String& event) const
    {
        auto lines = juce::StringArray::fromLines(log.loadFileAsString());
        int n = 0;
        for (const auto& line : lines)
            n += line == event ? 1 : 0;
        return n;
    }

    static bool haveXdotool()
    {
        juce::ChildProcess probe;
        return probe.start(juce::StringArray { "xdotool", "version" }) && probe.waitForProcessToFinish(10000)
               && probe.getExitCode() == 0;
    }

    juce::File log = home.folder().getChildFile("seq.log");
    juce::File release = home.folder().getChildFile("seq.release");
    std::unique_ptr<PluginHolder> holder;
    std::unique_ptr<vy::standalone::SettingsDialog> dialog;
    juce::Component::SafePointer<juce::DialogWindow> settingsDialog;
};

// Calls back every 10 ms while it lives.
struct Ticker : juce::Timer
{
    explicit Ticker(std::function<void()> f) : onTick(std::move(f)) { startTimer(10); }
    ~Ticker() override { stopTimer(); }
    void timerCallback() override { onTick(); }
    std::function<void()> onTick;
};

// Watches the message thread from a thread of its own. When the thread's
// timer has not ticked for stallMs, it counts as frozen and the stand-in's
// hanging connections are ended, so that a frozen window fails the test
// instead of holding it for ever.
class FreezeWatch
{
public:
    static constexpr double stallMs = 3000.0;

    explicit FreezeWatch(const juce::File& releaseFile)
        : release(releaseFile), ticker([this] { lastTickMs = juce::Time::getMillisecondCounterHiRes(); })
    {
        watcher = std::thread([this]
        {
            while (! stopping)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                if (juce::Time::getMillisecondCounterHiRes() - lastTickMs > stallMs && ! frozen.exchange(true))
                    release.create();
            }
        });
    }

    ~FreezeWatch()
    {
        stopping = true;
        watcher.join();
    }

    bool froze() const { return frozen; }

private:
    juce::File release;
    std::atomic<double> lastTickMs { juce::Time::getMillisecondCounterHiRes() };
    std::atomic<bool> frozen { false }, stopping { false };
    Ticker ticker;
    std::thread watcher;
};

// The stand-in holds a client's lock across a connection that hangs, as the
// kernel does: listing the inputs, closing one and opening another all go on
// beside it, and the window keeps answering.
TEST_F(MidiInputsTest, aDeviceHangingInItsOpenLeavesTheDialogAnsweringAndTheOthersUsable)
{
    devices("Fast Keys=0,Dead Pads=hang,Other Keys=0", { "Fast Keys", "Dead Pads" });
    openDevicesAndSettings();
    ASSERT_TRUE(pumpUntil([&] { return holder->noteText.toString().contains("Dead Pads"); }, waitMs));

    FreezeWatch watch(release);
    auto* list = showSettings();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getModel()->getNumRows(), 3);
    EXPECT_EQ(rowName(*list, 0), "Fast Keys");
    EXPECT_TRUE(drawnTicked(*list, 0));
    EXPECT_EQ(rowName(*list, 1), "Dead Pads (not answering)");
    EXPECT_EQ(rowName(*list, 2), "Other Keys");

    if (! haveXdotool())
        GTEST_SKIP() << "needs xdotool";
    ASSERT_TRUE(clickTickBox(*list, 0));
    ASSERT_TRUE(pumpUntil([&] { return ! drawnTicked(*list, 0); }, waitMs));

    juce::StringArray said;
    Ticker ticker([&] { said.addIfNotAlreadyThere(rowName(*list, 2)); });
    ASSERT_TRUE(clickTickBox(*list, 2));
    ASSERT_TRUE(pumpUntil([&] { return rowName(*list, 2) == "Other Keys" && drawnTicked(*list, 2); }, waitMs));
    vy::standalone::test::pumpMessages(1200);
    EXPECT_FALSE(said.contains("Other Keys (not answering)")) << said.joinIntoString("|");
    EXPECT_TRUE(drawnTicked(*list, 2));
    EXPECT_EQ(rowName(*list, 1), "Dead Pads (not answering)");
    EXPECT_FALSE(watch.froze());
}

// The last input unplugged leaves the list, which then says that there is
// none.
TEST_F(MidiInputsTest, theLastInputUnpluggedLeavesTheList)
{
    devices("Fast Keys=0");
    openDevicesAndSettings();
    auto* list = showSettings();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getModel()->getNumRows(), 1);

    setenv("TARNWICK_SEQ_DEVICES", "", 1);
    ASSERT_TRUE(pumpUntil([&] { return list->getModel()->getNumRows() == 0; }, waitMs));

    // "(No MIDI inputs available)" in grey, its edges blended.
    const auto image = list->createComponentSnapshot(list->getLocalBounds(), true, 1.0f);
    int grey = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto p = image.getPixelAt(x, y);
            grey += std::abs(p.getRed() - 128) < 12 && std::abs(p.getGreen() - 128) < 12 && std::abs(p.getBlue() - 128) < 12;
        }
    EXPECT_GT(grey, 20);
}

TEST_F(MidiInputsTest, aSavedInputOpenedShowsTickedAndUntickingItClosesIt)
{
    devices("Fast Keys=0,Other Keys=0", { "Fast Keys" });
    openDevicesAndSettings();
    ASSERT_TRUE(pumpUntil([&] { return countOf("connected Fast Keys") == 1 && ! holder->midiInputs->isPolling(); }, waitMs));

    auto* list = showSettings();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getModel()->getNumRows(), 2);
    EXPECT_EQ(rowName(*list, 0), "Fast Keys");
    EXPECT_EQ(rowName(*list, 1), "Other Keys");
    EXPECT_TRUE(drawnTicked(*list, 0));
    EXPECT_FALSE(drawnTicked(*list, 1));

    if (! haveXdotool())
        GTEST_SKIP() << "needs xdotool";
    ASSERT_TRUE(clickTickBox(*list, 0));
    ASSERT_TRUE(pumpUntil([&] { return ! drawnTicked(*list, 0); }, waitMs));
    EXPECT_TRUE(holder->midiInputs->keptInputs().empty());
    // Closed, not opened again.
    EXPECT_EQ(countOf("connect Fast Keys"), 1);
    // Stored as it goes, for the settings file's next delayed write, so a
    // crash before the quit keeps the choice.
    const auto stored = file->getXmlValue(settings::audioSetup);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->getChildByName("MIDIINPUT"), nullptr) << stored->toString();
}

TEST_F(MidiInputsTest, anInputPluggedInWhileTheDialogIsOpenAppearsWithRoomForIt)
{
    devices("Fast Keys=0,Other Keys=0");
    openDevicesAndSettings();
    auto* list = showSettings();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getModel()->getNumRows(), 2);

    setenv("TARNWICK_SEQ_DEVICES", "Fast Keys=0,Other Keys=0,New Keys=0", 1);
    ASSERT_TRUE(pumpUntil([&] { return list->getModel()->getNumRows() == 3; }, waitMs));
    EXPECT_EQ(rowName(*list, 2), "New Keys");
    // Every row shows, inside the dialog.
    EXPECT_EQ(list->getHeight(), 3 * list->getRowHeight() + 2);
    EXPECT_LE(list->getBottom(), settingsDialog->getContentComponent()->getHeight());
    EXPECT_EQ(settingsDialog->getHeight(), settingsDialog->getContentComponent()->getHeight());
}

TEST_F(MidiInputsTest, switchingOnASlowInputKeepsTheWindowAnsweringAndOpensItOnce)
{
    if (! haveXdotool())
        GTEST_SKIP() << "needs xdotool";
    devices("Slow Keys=3000");
    openDevicesAndSettings();
    auto* list = showSettings();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getModel()->getNumRows(), 1);
    EXPECT_FALSE(drawnTicked(*list, 0));

    // Ticks of the message thread's timer between the start of the open and
    // its end, and what the row and the window's note said meanwhile.
    int ticksWhileOpening = 0;
    juce::StringArray said, noted;
    Ticker ticker([&]
                  {
                      if (countOf("connect Slow Keys") == 1 && countOf("connected Slow Keys") == 0)
                      {
                          ++ticksWhileOpening;
                          said.addIfNotAlreadyThere(rowName(*list, 0));
                          noted.addIfNotAlreadyThere(holder->noteText.toString());
                      }
                  });

    ASSERT_TRUE(clickTickBox(*list, 0));
    ASSERT_TRUE(pumpUntil([&] { return rowName(*list, 0) == "Slow Keys" && drawnTicked(*list, 0); }, waitMs));
    EXPECT_GT(ticksWhileOpening, 0);
    // Past the limit it is named as a saved device is.
    EXPECT_EQ(said, juce::StringArray("Slow Keys (opening...)", "Slow Keys (not answering)"));
    EXPECT_TRUE(noted.contains("MIDI device \"Slow Keys\" did not answer, so it was skipped. Unplug it and plug back in, "
                               "then restart the app."))
        << noted.joinIntoString("|");
    EXPECT_EQ(rowName(*list, 0), "Slow Keys");
    EXPECT_EQ(holder->noteText.toString(), "");
    EXPECT_EQ(countOf("connect Slow Keys"), 1);
    // Stored as soon as it is on.
    const auto stored = file->getXmlValue(settings::audioSetup);
    ASSERT_NE(stored, nullptr);
    const auto* input = stored->getChildByName("MIDIINPUT");
    ASSERT_NE(input, nullptr) << stored->toString();
    EXPECT_EQ(input->getStringAttribute("name"), "Slow Keys");
}

TEST_F(MidiInputsTest, anInputThatNeverAnswersIsShownSoAndTheOthersStayUsable)
{
    devices("Dead Pads=hang,Fast Keys=0", { "Dead Pads" });
    openDevicesAndSettings();
    // Named in the window's note once past the limit.
    ASSERT_TRUE(pumpUntil([&] { return holder->noteText.toString().contains("Dead Pads"); }, waitMs));

    FreezeWatch watch(release);
    auto* list = showSettings();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getModel()->getNumRows(), 2);
    EXPECT_EQ(rowName(*list, 0), "Dead Pads (not answering)");
    EXPECT_TRUE(drawnTicked(*list, 0));
    EXPECT_EQ(rowName(*list, 1), "Fast Keys");

    if (! haveXdotool())
        GTEST_SKIP() << "needs xdotool";
    ASSERT_TRUE(clickTickBox(*list, 1));
    ASSERT_TRUE(pumpUntil([&] { return rowName(*list, 1) == "Fast Keys" && drawnTicked(*list, 1); }, waitMs));
    EXPECT_EQ(countOf("connect Fast Keys"), 1);
    EXPECT_EQ(rowName(*list, 0), "Dead Pads (not answering)");

    // Clicking the hanging one again opens nothing more.
    ASSERT_TRUE(clickTickBox(*list, 0));
    ASSERT_TRUE(clickTickBox(*list, 0));
    vy::standalone::test::pumpMessages(200);
    EXPECT_EQ(countOf("connect Dead Pads"), 1);
    EXPECT_TRUE(drawnTicked(*list, 1));
    EXPECT_FALSE(watch.froze());
}
// Saved devices that never answer hold none of the others back: those open
// at once. A click on one that hangs gives up on that one alone, and the
// device setup stored keeps every other.
TEST_F(MidiInputsTest, hangingSavedInputsHoldNoOtherBackAndAClickGivesUpOnlyOnTheOneClicked)
{
    devices("Hang Keys=hang,Keys A=0,Dead Drums=hang,Keys C=0", { "Hang Keys", "Keys A", "Dead Drums", "Keys C" });
    openDevicesAndSettings();
    ASSERT_TRUE(pumpUntil([&] { return holder->midiInputs->keptInputs().size() == 2; }, waitMs));
    ASSERT_TRUE(pumpUntil([&] { return holder->noteText.toString().contains("Dead Drums"); }, waitMs));
    EXPECT_EQ(holder->noteText.toString(), "MIDI devices \"Hang Keys\", \"Dead Drums\" did not answer, so they were "
                                           "skipped. Unplug them and plug back in, then restart the app.");

    auto* list = showSettings();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getModel()->getNumRows(), 4);
    const juce::StringArray before { "Hang Keys (not answering)", "Keys A", "Dead Drums (not answering)", "Keys C" };
    for (int row = 0; row < 4; ++row)
    {
        EXPECT_EQ(rowName(*list, row), before[row]);
        EXPECT_TRUE(drawnTicked(*list, row)) << row;
    }

    if (! haveXdotool())
        GTEST_SKIP() << "needs xdotool";
    ASSERT_TRUE(clickTickBox(*list, 0));
    ASSERT_TRUE(pumpUntil([&] { return ! drawnTicked(*list, 0); }, waitMs));
    EXPECT_EQ(rowName(*list, 0), "Hang Keys");
    for (int row = 1; row < 4; ++row)
    {
        EXPECT_EQ(rowName(*list, row), before[row]);
        EXPECT_TRUE(drawnTicked(*list, row)) << row;
    }
    EXPECT_EQ(holder->noteText.toString(), "MIDI device \"Dead Drums\" did not answer, so it was skipped. Unplug it "
                                           "and plug back in, then restart the app.");

    EXPECT_EQ(storedInputs(), juce::StringArray("Dead Drums=22-0", "Keys A=21-0", "Keys C=23-0"))
        << storedInputs().joinIntoString(" | ");
    EXPECT_EQ(countOf("connect Hang Keys"), 1);
}

// Ten saved inputs, the fourth of which never answers: the nine others open
// at once, each through a client of its own that waits for no other, and
// the stored setup keeps all ten.
TEST_F(MidiInputsTest, tenSavedInputsWithTheFourthHangingAllTheOthersOpen)
{
    juce::StringArray list, names;
    for (int i = 1; i <= 10; ++i)
    {
        names.add("Keys " + juce::String(i));
        list.add(names[i - 1] + (i == 4 ? "=hang" : "=0"));
    }
    devices(list.joinIntoString(",").toRawUTF8(), names);
    openDevicesAndSettings();
    ASSERT_TRUE(pumpUntil([&] { return holder->midiInputs->keptInputs().size() == 9; }, waitMs));
    ASSERT_TRUE(pumpUntil([&] { return holder->noteText.toString().isNotEmpty(); }, waitMs));
    EXPECT_EQ(holder->noteText.toString(), "MIDI device \"Keys 4\" did not answer, so it was skipped. Unplug it and "
                                           "plug back in, then restart the app.");
    EXPECT_EQ(countOf("overlap"), 0);

    holder->saveDeviceSetup();
    juce::StringArray expected;
    for (int i = 1; i <= 10; ++i)
        expected.add(names[i - 1] + "=" + juce::String(19 + i) + "-0");
    expected.sort(false);
    EXPECT_EQ(storedInputs(), expected) << storedInputs().joinIntoString(" | ");
}

// A row's tick shows what a click on it does: ticked, the click closes the
// device or gives up on it (while it opens, or does not answer); unticked,
// the click opens it. Each row is read as drawn, every 10 ms, while a slow
// device is switched on.
TEST_F(MidiInputsTest, aRowIsTickedExactlyWhenAClickOnItClosesOrGivesUp)
{
    if (! haveXdotool())
        GTEST_SKIP() << "needs xdotool";
    devices("Keys A=0,Dead Pads=hang,Other Keys=0,Slow Keys=1600", { "Keys A", "Dead Pads" });
    openDevicesAndSettings();
    ASSERT_TRUE(pumpUntil([&] { return holder->noteText.toString().contains("Dead Pads")
                                       && holder->midiInputs->keptInputs().size() == 1; },
                          waitMs));
    auto* list = showSettings();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getModel()->getNumRows(), 4);

    juce::StringArray seen;
    const auto look = [&]
    {
        for (int row = 0; row < 4; ++row)
            seen.addIfNotAlreadyThere(rowName(*list, row) + (drawnTicked(*list, row) ? " [x]" : " [ ]"));
    };
    look();
    Ticker ticker(look);
    ASSERT_TRUE(clickTickBox(*list, 3));
    ASSERT_TRUE(pumpUntil([&] { return seen.contains("Slow Keys [x]"); }, waitMs));
    seen.sort(false);
    EXPECT_EQ(seen, juce::StringArray({ "Dead Pads (not answering) [x]", "Keys A [x]", "Other Keys [ ]",
                                        "Slow Keys (not answering) [x]", "Slow Keys (opening...) [x]", "Slow Keys [ ]",
                                        "Slow Keys [x]" }))
        << seen.joinIntoString(" | ");
}

// A device given up on and ticked again while its open still hangs: the row
// says it is tried again once that open ends, nothing polls the open given
// up on meanwhile, and the device is saved at quit although it is not open.
TEST_F(MidiInputsTest, aHangingInputTickedAgainAfterAGiveUpWaitsForItsLastTryAndIsSavedAtQuit)
{
    if (! haveXdotool())
        GTEST_SKIP() << "needs xdotool";
    devices("Dead Pads=hang", { "Dead Pads" });
    openDevicesAndSettings();
    ASSERT_TRUE(pumpUntil([&] { return holder->noteText.toString().contains("Dead Pads"); }, waitMs));
    auto* list = showSettings();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(rowName(*list, 0), "Dead Pads (not answering)");

    ASSERT_TRUE(clickTickBox(*list, 0));
    ASSERT_TRUE(pumpUntil([&] { return ! drawnTicked(*list, 0); }, waitMs));
    EXPECT_EQ(rowName(*list, 0), "Dead Pads");
    EXPECT_FALSE(holder->midiInputs->isPolling());

    // Past the double-click time: a second click, not a double click.
    vy::standalone::test::pumpMessages(600);
    ASSERT_TRUE(clickTickBox(*list, 0));
    ASSERT_TRUE(pumpUntil([&] { return drawnTicked(*list, 0); }, waitMs));
    EXPECT_EQ(rowName(*list, 0), "Dead Pads (retries when the last try ends)");
    vy::standalone::test::pumpMessages(300);
    EXPECT_EQ(countOf("connect Dead Pads"), 1);

    // The old open ends (the device was re-plugged): the device is tried
    // again, and opens.
    setenv("TARNWICK_SEQ_DEVICES", "Dead Pads=0", 1);
    release.create();
    ASSERT_TRUE(pumpUntil([&] { return rowName(*list, 0) == "Dead Pads" && drawnTicked(*list, 0); }, waitMs))
        << rowName(*list, 0);
    EXPECT_EQ(countOf("connect Dead Pads"), 2);
    EXPECT_EQ(countOf("connected Dead Pads"), 1);
    EXPECT_EQ(inputsSavedAtQuit(), juce::StringArray("Dead Pads=20-0"));
}

// Saved inputs are matched to the devices they name, never by an identifier
// alone: identifiers move up when a device before them is unplugged. Saved
// Alpha, Bravo and Charlie; Alpha unplugged, Bravo hanging: the note names
// Bravo, Charlie opens, and every saved input stays saved, Alpha too. With
// Alpha back at the next start all three open where they are now.
TEST_F(MidiInputsTest, anUnpluggedDeviceTakesNoOthersPlaceAndEveryTickedInputStaysSaved)
{
    devices("Bravo=hang,Charlie=0");
    juce::XmlElement setup("DEVICESETUP");
    for (const auto* saved : { "Alpha=20-0", "Bravo=21-0", "Charlie=22-0" })
    {
        auto* input = setup.createNewChildElement("MIDIINPUT");
        input->setAttribute("name", juce::String(saved).upToFirstOccurrenceOf("=", false, false));
        input->setAttribute("identifier", juce::String(saved).fromFirstOccurrenceOf("=", false, false));
    }
    file->setValue(settings::audioSetup, &setup);
    openDevicesAndSettings();
    ASSERT_TRUE(pumpUntil([&] { return holder->noteText.toString().contains("\"Bravo\"")
                                       && holder->midiInputs->keptInputs().size() == 1; },
                          waitMs))
        << holder->noteText.toString();
    EXPECT_FALSE(holder->noteText.toString().contains("Alpha"));
    EXPECT_EQ(countOf("connected Charlie"), 1);
    // In the list's order, then the one not present; Bravo, on its way,
    // as it was saved.
    EXPECT_EQ(inputsSavedAtQuit().joinIntoString(","), "Bravo=21-0,Charlie=21-0,Alpha=20-0");

    setenv("TARNWICK_SEQ_DEVICES", "Alpha=0,Bravo=0,Charlie=0", 1);
    file = settings::open(settings::makeOptions());
    openDevicesAndSettings();
    ASSERT_TRUE(pumpUntil([&] { return holder->midiInputs->keptInputs().size() == 3; }, waitMs));
    EXPECT_EQ(holder->noteText.toString(), "");
    EXPECT_EQ(inputsSavedAtQuit().joinIntoString(","), "Alpha=20-0,Bravo=21-0,Charlie=22-0");
}

// A saved device whose open fails stays ticked, says so, and stays saved in
// the list's order until the user unticks it.
TEST_F(MidiInputsTest, aSavedInputWhoseOpenFailsStaysTickedInItsPlaceUntilUnticked)
{
    if (! haveXdotool())
        GTEST_SKIP() << "needs xdotool";
    devices("Keys A=0,Dead Pads=hang,Keys C=0", { "Keys A", "Dead Pads", "Keys C" });
    openDevicesAndSettings();
    ASSERT_TRUE(pumpUntil([&] { return holder->noteText.toString().contains("Dead Pads")
                                       && holder->midiInputs->keptInputs().size() == 2; },
                          waitMs));
    // The open ends, failing.
    release.create();
    ASSERT_TRUE(pumpUntil([&] { return holder->midiInputs->stateOf("21-0") == vy::standalone::MidiInputs::InputState::failed; },
                          waitMs));

    auto* list = showSettings();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(rowName(*list, 1), "Dead Pads (could not be opened)");
    EXPECT_TRUE(drawnTicked(*list, 1));
    juce::XmlElement setup("DEVICESETUP");
    holder->midiInputs->addUnopenedTo(setup);
    juce::StringArray order;
    for (auto* input : setup.getChildWithTagNameIterator("MIDIINPUT"))
        order.add(input->getStringAttribute("name"));
    EXPECT_EQ(order.joinIntoString(","), "Keys A,Dead Pads,Keys C");

    ASSERT_TRUE(clickTickBox(*list, 1));
    ASSERT_TRUE(pumpUntil([&] { return ! drawnTicked(*list, 1); }, waitMs));
    EXPECT_EQ(rowName(*list, 1), "Dead Pads");
    EXPECT_EQ(inputsSavedAtQuit().joinIntoString(","), "Keys A=20-0,Keys C=22-0");
}

// Every ticked input is saved at quit whatever its state, in the order the
// list shows; only an untick leaves one out.
struct SavedAtQuitCase
{
    const char* name;
    const char* devices;
    const char* saved;           // the last run's inputs, comma-separated
    std::vector<int> clicks;     // rows clicked, in order, once the dialog shows
    const char* expected;        // the inputs saved at quit, comma-separated
};

void PrintTo(const SavedAtQuitCase& c, std::ostream* os) { *os << c.name; }

class MidiInputsSavedAtQuit : public MidiInputsTest, public ::testing::WithParamInterface<SavedAtQuitCase>
{
};

TEST_P(MidiInputsSavedAtQuit, keepsEveryTickedInputInTheListsOrder)
{
    if (! haveXdotool())
        GTEST_SKIP() << "needs xdotool";
    const auto& c = GetParam();
    devices(c.devices, juce::StringArray::fromTokens(c.saved, ",", ""));
    openDevicesAndSettings();
    auto* list = showSettings();
    ASSERT_NE(list, nullptr);
    // Whatever is saved and present has been asked for by now.
    ASSERT_TRUE(pumpUntil([&] { return list->getModel()->getNumRows() == juce::StringArray::fromTokens(c.devices, ",", "").size(); },
                          waitMs));

    for (const int row : c.clicks)
    {
        // Past the double-click time: clicks, not double clicks.
        vy::standalone::test::pumpMessages(600);
        const bool was = drawnTicked(*list, row);
        ASSERT_TRUE(clickTickBox(*list, row));
        ASSERT_TRUE(pumpUntil([&] { return drawnTicked(*list, row) != was; }, waitMs)) << row;
    }
    // Quit a moment later, with a slow device still on its way.
    vy::standalone::test::pumpMessages(300);
    EXPECT_EQ(inputsSavedAtQuit(), juce::StringArray::fromTokens(c.expected, ",", ""));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MidiInputsSavedAtQuit,
    ::testing::Values(
        SavedAtQuitCase { "tenSavedTheFourthGivenUpAndTickedAgain",
                          "Keys 1=0,Keys 2=0,Keys 3=0,Keys 4=hang,Keys 5=0,Keys 6=0,Keys 7=0,Keys 8=0,Keys 9=0,Keys 10=0",
                          "Keys 1,Keys 2,Keys 3,Keys 4,Keys 5,Keys 6,Keys 7,Keys 8,Keys 9,Keys 10",
                          { 3, 3 },
                          "Keys 1=20-0,Keys 2=21-0,Keys 3=22-0,Keys 4=23-0,Keys 5=24-0,Keys 6=25-0,Keys 7=26-0,"
                          "Keys 8=27-0,Keys 9=28-0,Keys 10=29-0" },
        SavedAtQuitCase { "aNewDeviceStillOpening", "Fast Keys=0,New Keys=5000", "Fast Keys", { 1 },
                          "Fast Keys=20-0,New Keys=21-0" },
        SavedAtQuitCase { "tickedInListOrderNotClickOrder", "Keys A=5000,Keys B=0,Keys C=hang", "", { 2, 1, 0 },
                          "Keys A=20-0,Keys B=21-0,Keys C=22-0" },
        SavedAtQuitCase { "untickedWhileOpeningIsLeftOut", "Keys A=0,Slow Keys=5000", "Keys A,Slow Keys", { 1 },
                          "Keys A=20-0" }),
    [](const auto& info) { return std::string(info.param.name); });
} // namespace
