#include <gtest/gtest.h>

#include <future>
#include <limits>
#include <map>
#include <set>
#include <thread>

#include "MidiInputs.h"
#include "TestSupport.h"

using vy::standalone::midi::Device;
using vy::standalone::midi::Item;
using vy::standalone::midi::Opener;

namespace
{
constexpr double never = std::numeric_limits<double>::infinity();

const std::string slowA = "MIDI device \"A\" did not answer, so it was skipped. Unplug it and plug back in, then restart the app.";

struct Scenario
{
    const char* name;
    std::vector<Device> presentInputs;
    std::vector<Device> savedInputs;
    Device savedOutput;
    std::map<std::string, double> answerAfterMs; // by open id; absent: at once
    std::set<std::string> openFails;
    std::set<std::string> enableFails;
    double runMs;

    std::vector<std::string> probed;  // open ids, in the order their probes started
    std::vector<std::string> enabled; // "id@ms" for every switch-on attempt
    std::vector<std::string> notes;   // every note text, in order
    std::vector<Device> wanted;
    Device savedOutputAfter;
    bool probeOutAtEnd;
};

void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

// Runs an opener against fake devices on a fake 20 ms clock. Probes answer by
// running their task when their delay has passed; one probe at a time.
struct World
{
    explicit World(const Scenario& sc) : s(sc), opener(makeHost()) {}

    ~World()
    {
        // Tasks never answered still count as outstanding: finish them.
        if (pending)
            pending();
    }

    vy::standalone::midi::Host makeHost()
    {
        vy::standalone::midi::Host host;
        host.listInputs = [this] { return s.presentInputs; };
        host.open = [this](const Item& item) -> std::shared_ptr<void>
        {
            if (s.openFails.count(item.openId) > 0)
                return nullptr;
            return std::make_shared<int>(1);
        };
        host.spawn = [this](const Item& item, std::function<void()> task)
        {
            EXPECT_FALSE(pending) << "a second probe started while one was out";
            pending = std::move(task);
            pendingId = item.openId;
            pendingSince = now;
            probed.push_back(pendingId);
        };
        host.enable = [this](const Item& item, std::shared_ptr<void>& handle)
        {
            EXPECT_NE(handle, nullptr);
            enabled.push_back(item.openId + "@" + std::to_string((int) now));
            handle = nullptr;
            return s.enableFails.count(item.openId) == 0;
        };
        host.note = [this](const std::string& text) { notes.push_back(text); };
        host.now = [this] { return now; };
        return host;
    }

    void run()
    {
        opener.start(s.savedInputs, s.savedOutput);
        for (now = 0.0; now <= s.runMs; now += vy::standalone::MidiInputs::tickMs)
        {
            const auto delay = s.answerAfterMs.count(pendingId) > 0 ? s.answerAfterMs.at(pendingId) : 0.0;
            if (pending && now - pendingSince >= delay)
                std::exchange(pending, nullptr)();
            opener.tick();
        }
    }

    const Scenario& s;
    double now = 0.0;
    std::function<void()> pending;
    std::string pendingId;
    double pendingSince = 0.0;
    std::vector<std::string> probed, enabled, notes;
    Opener opener;
};

class OpenerScenario : public ::testing::TestWithParam<Scenario>
{
};

TEST_P(OpenerScenario, probesSwitchesOnAndNotes)
{
    const auto& s = GetParam();
    const int before = Opener::outstanding().load();
    {
        World world(s);
        world.run();

        EXPECT_EQ(world.probed, s.probed);
        EXPECT_EQ(world.enabled, s.enabled);
        EXPECT_EQ(world.notes, s.notes);
        EXPECT_EQ(world.opener.unopenedInputs(), s.wanted);
        EXPECT_EQ(world.opener.unopenedOutput(), s.savedOutputAfter);
        EXPECT_EQ(world.opener.probing(), s.probeOutAtEnd);
    }
    EXPECT_EQ(Opener::outstanding().load(), before);
}

const Device a { "A", "a" }, b { "B", "b" }, c { "C", "c" }, synth { "Synth", "s" };

INSTANTIATE_TEST_SUITE_P(
    Table, OpenerScenario,
    ::testing::Values(
        Scenario { "noSavedDevices", { a }, {}, {}, {}, {}, {}, 200, {}, {}, {}, {}, {}, false },
        Scenario { "inputByIdentifier", { a }, { a }, {}, {}, {}, {}, 200, { "a" }, { "a@0" }, {}, {}, {}, false },
        Scenario { "identifierChangedNameMatches", { { "A", "a2" } }, { a }, {}, {}, {}, {}, 200,
                   { "a2" }, { "a2@0" }, {}, {}, {}, false },
        Scenario { "identifierBeforeName", { { "A", "x" }, { "Other", "a" } }, { a }, {}, {}, {}, {}, 200,
                   { "a" }, { "a@0" }, {}, {}, {}, false },
        Scenario { "missingInputKept", { b }, { a }, {}, {}, {}, {}, 200, {}, {}, {}, { a }, {}, false },
        Scenario { "presentWithEmptyIdentifierNotProbed", { { "A", "" } }, { { "A", "old" } }, {}, {}, {}, {}, 200,
                   {}, {}, {}, { { "A", "old" } }, {}, false },
        Scenario { "oneAtATimeInSavedOrder", { a, b }, { a, b }, {}, { { "b", 100 } }, {}, {}, 400,
                   { "a", "b" }, { "a@0", "b@100" }, {}, {}, {}, false },
        Scenario { "firstOfThreeNeverAnswers", { a, b, c }, { a, b, c }, {}, { { "a", never } }, {}, {}, 3000,
                   { "a" }, {}, { "MIDI device \"A\" did not answer, so it was skipped (2 more wait behind). Unplug it and plug back in, then restart the app." },
                   { a, b, c }, {}, true },
        Scenario { "answersAfter1500", { a }, { a }, {}, { { "a", 1500 } }, {}, {}, 2000,
                   { "a" }, { "a@1500" }, { slowA, "" }, {}, {}, false },
        // The note stays true: a slow device that comes up leaves it at once,
        // one that finally fails to open stays named in it.
        Scenario { "slowFirstComesUpThenTheNext", { a, b }, { a, b }, {}, { { "a", 1500 } }, {}, {}, 2000,
                   { "a", "b" }, { "a@1500", "b@1520" },
                   { "MIDI device \"A\" did not answer, so it was skipped (1 more waits behind). Unplug it and plug back in, then restart the app.", "" },
                   {}, {}, false },
        Scenario { "slowThenFailsStaysInTheNote", { a }, { a }, {}, { { "a", 1500 } }, { "a" }, {}, 2000,
                   { "a" }, {}, { slowA }, { a }, {}, false },
        Scenario { "answersAt1000IsNotSlow", { a }, { a }, {}, { { "a", 1000 } }, {}, {}, 1500,
                   { "a" }, { "a@1000" }, {}, {}, {}, false },
        Scenario { "openFails", { a, b }, { a, b }, {}, {}, { "a" }, {}, 200, { "a", "b" }, { "b@20" }, {}, { a }, {}, false },
        Scenario { "enableFails", { a }, { a }, {}, {}, {}, { "a" }, 200, { "a" }, { "a@0" }, {}, { a }, {}, false },
        // The effect makes no MIDI: a saved output is never opened, only
        // kept to be written back.
        Scenario { "outputKeptNeverOpened", { a }, {}, synth, {}, {}, {}, 200, {}, {}, {}, {}, synth, false }),
    [](const auto& info) { return std::string(info.param.name); });

// The user switches inputs on while the opener's first device hangs: each
// device opens through a client of its own, so a request is probed at once,
// beside the hanging one, takes its device out of the queue, and never
// starts a second probe for a device already on its way.
TEST(OpenerRequests, runBesideAHangingProbeAndTakeTheirDeviceOutOfTheQueue)
{
    const int before = Opener::outstanding().load();
    double now = 0.0;
    std::vector<std::function<void()>> tasks; // in the order the probes started
    std::vector<std::string> opened, enabled, notes;

    vy::standalone::midi::Host host;
    host.listInputs = [] { return std::vector<Device> { a, b, c }; };
    host.open = [&](const Item& item) -> std::shared_ptr<void>
    {
        opened.push_back(item.openId);
        return std::make_shared<int>(1);
    };
    host.spawn = [&](const Item&, std::function<void()> task) { tasks.push_back(std::move(task)); };
    host.enable = [&](const Item& item, std::shared_ptr<void>&)
    {
        enabled.push_back(item.openId);
        return true;
    };
    host.note = [&](const std::string& text) { notes.push_back(text); };
    host.now = [&] { return now; };
    {
        Opener opener(host);
        opener.start({ a, b, c }, {});
        ASSERT_EQ(tasks.size(), 1u); // "a", which never answers

        // While "a" is still under the limit, a request is probed at once.
        opener.request(c);
        ASSERT_EQ(tasks.size(), 2u);
        EXPECT_EQ(opener.stateOf("c"), Opener::State::opening);

        for (now = 0.0; now <= 1100.0; now += 20.0)
            opener.tick();
        EXPECT_EQ(opener.stateOf("a"), Opener::State::silent);
        EXPECT_EQ(opener.stateOf("c"), Opener::State::silent);
        EXPECT_EQ(notes.back(), "MIDI devices \"A\", \"C\" did not answer, so they were skipped (1 more waits behind). "
                                "Unplug them and plug back in, then restart the app.");

        // Asked again, the hanging device gets no second probe.
        opener.request(a);
        tasks[1]();
        opener.tick();
        EXPECT_EQ(tasks.size(), 2u);
        EXPECT_EQ(opened, std::vector<std::string> { "c" });
        EXPECT_EQ(enabled, std::vector<std::string> { "c" });
        EXPECT_EQ(opener.stateOf("c"), Opener::State::idle);
        EXPECT_EQ(notes.back(), "MIDI device \"A\" did not answer, so it was skipped (1 more waits behind). Unplug it and "
                                "plug back in, then restart the app.");
        EXPECT_EQ(opener.unopenedInputs(), (std::vector<Device> { a, b })); // "b" still waits behind "a"

        // Switched off while it hangs: nothing is switched on when it
        // answers, and it leaves the note.
        opener.withdraw("a");
        EXPECT_EQ(opener.stateOf("a"), Opener::State::idle);
        tasks[0]();
        opener.tick();
        EXPECT_EQ(enabled, std::vector<std::string> { "c" });
        EXPECT_EQ(notes.back(), "");
        ASSERT_EQ(tasks.size(), 3u); // now "b"
        tasks[2]();
        opener.tick();
        EXPECT_EQ(enabled, (std::vector<std::string> { "c", "b" }));
        EXPECT_TRUE(opener.unopenedInputs().empty());
        EXPECT_FALSE(opener.probing());
    }
    EXPECT_EQ(Opener::outstanding().load(), before);
}

struct NoteCase
{
    std::vector<std::string> silent;
    size_t waiting;
    std::string text;
};

class NoteText : public ::testing::TestWithParam<NoteCase>
{
};

TEST_P(NoteText, readsExactly)
{
    EXPECT_EQ(vy::standalone::midi::silentNote(GetParam().silent, GetParam().waiting), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, NoteText,
    ::testing::Values(
        NoteCase { {}, 3, "" },
        NoteCase { { "A" }, 0, slowA },
        NoteCase { { "A" }, 1,
                   "MIDI device \"A\" did not answer, so it was skipped (1 more waits behind). Unplug it and plug back in, then restart the app." },
        NoteCase { { "Keys 61", "Pads" }, 1,
                   "MIDI devices \"Keys 61\", \"Pads\" did not answer, so they were skipped (1 more waits behind). Unplug them and plug back in, then restart the app." },
        NoteCase { { "A", "B", "C" }, 0,
                   "MIDI devices \"A\", \"B\", \"C\" did not answer, so they were skipped. Unplug them and plug back in, then restart the app." }));

// The inputs wired to the framework. No device is present here (no
// sequencer): every saved device is written back as it was saved.
TEST(MidiInputsWriteBack, whatWasNeverSwitchedOnOnceAndTheOutputUnlessTheManagerNamesOne)
{
    juce::Value note { juce::var(juce::String()) };
    vy::standalone::MidiInputs inputs(note);
    inputs.start({ a, { "B", "b" } }, synth);
    EXPECT_FALSE(inputs.isPolling());

    juce::XmlElement setup("DEVICESETUP");
    auto* listed = setup.createNewChildElement("MIDIINPUT");
    listed->setAttribute("name", "B (as the device manager names it)");
    listed->setAttribute("identifier", "b");

    inputs.addUnopenedTo(setup);
    inputs.addUnopenedTo(setup); // a second save adds nothing

    ASSERT_EQ(setup.getNumChildElements(), 2);
    EXPECT_EQ(setup.getChildElement(0)->getStringAttribute("identifier"), "b");
    EXPECT_EQ(setup.getChildElement(1)->getStringAttribute("name"), "A");
    EXPECT_EQ(setup.getChildElement(1)->getStringAttribute("identifier"), "a");
    EXPECT_EQ(setup.getStringAttribute("defaultMidiOutput"), "Synth");
    EXPECT_EQ(setup.getStringAttribute("defaultMidiOutputDevice"), "s");

    juce::XmlElement named("DEVICESETUP");
    named.setAttribute("defaultMidiOutput", "Other");
    named.setAttribute("defaultMidiOutputDevice", "o");
    inputs.addUnopenedTo(named);
    EXPECT_EQ(named.getStringAttribute("defaultMidiOutput"), "Other");
    EXPECT_EQ(named.getStringAttribute("defaultMidiOutputDevice"), "o");

    juce::XmlElement nothingSaved("DEVICESETUP");
    vy::standalone::MidiInputs none(note);
    none.start({}, {});
    none.addUnopenedTo(nothingSaved);
    EXPECT_EQ(nothingSaved.getNumAttributes(), 0);
    EXPECT_EQ(nothingSaved.getNumChildElements(), 0);
}

// Real threads: the open call runs off the calling thread and the probe
// counts as outstanding exactly while it is in there.
TEST(OpenerThreads, probeOpensOnItsOwnThreadAndIsCountedUntilItReturns)
{
    const int before = Opener::outstanding().load();
    std::promise<void> release;
    auto released = release.get_future().share();
    std::atomic<bool> openedElsewhere { false };
    const auto testThread = std::this_thread::get_id();
    std::vector<std::string> enabled;

    vy::standalone::midi::Host host;
    host.listInputs = [] { return std::vector<Device> { a }; };
    host.open = [&, released](const Item&) -> std::shared_ptr<void>
    {
        openedElsewhere = std::this_thread::get_id() != testThread;
        released.wait_for(std::chrono::seconds(10));
        return std::make_shared<int>(1);
    };
    host.enable = [&](const Item& item, std::shared_ptr<void>& handle)
    {
        handle = nullptr;
        enabled.push_back(item.openId);
        return true;
    };
    host.now = [] { return juce::Time::getMillisecondCounterHiRes(); };

    Opener opener(host);
    opener.start({ a }, {});
    EXPECT_EQ(Opener::outstanding().load(), before + 1);
    EXPECT_TRUE(opener.tick()); // not answered yet

    release.set_value();
    const auto end = juce::Time::getMillisecondCounterHiRes() + 10000;
    while (opener.tick() && juce::Time::getMillisecondCounterHiRes() < end)
        juce::Thread::sleep(5);

    EXPECT_FALSE(opener.probing());
    EXPECT_TRUE(openedElsewhere.load());
    EXPECT_EQ(enabled, std::vector<std::string> { "a" });
    while (Opener::outstanding().load() != before && juce::Time::getMillisecondCounterHiRes() < end)
        juce::Thread::sleep(1);
    EXPECT_EQ(Opener::outstanding().load(), before);
}

TEST(OpenerThreads, probeOutlivingTheOpenerClosesItsDeviceBeforeItStopsCounting)
{
    const int before = Opener::outstanding().load();
    std::promise<void> release;
    auto released = release.get_future().share();
    std::promise<int> closedWithCount;
    auto closed = closedWithCount.get_future();

    {
        vy::standalone::midi::Host host;
        host.listInputs = [] { return std::vector<Device> { a }; };
        host.open = [&closedWithCount, released](const Item&) -> std::shared_ptr<void>
        {
            released.wait_for(std::chrono::seconds(10));
            return std::shared_ptr<int>(new int(1), [&closedWithCount](int* p)
            {
                delete p;
                closedWithCount.set_value(Opener::outstanding().load());
            });
        };
        Opener opener(host);
        opener.start({ a }, {});
    } // the opener goes; the probe thread is left as the device's only owner

    release.set_value();
    ASSERT_EQ(closed.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(closed.get(), before + 1);

    const auto end = juce::Time::getMillisecondCounterHiRes() + 10000;
    while (Opener::outstanding().load() != before && juce::Time::getMillisecondCounterHiRes() < end)
        juce::Thread::sleep(1);
    EXPECT_EQ(Opener::outstanding().load(), before);
}
} // namespace
