#include <gtest/gtest.h>

#include <algorithm>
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
// running their task when their delay has passed; never two of one device at
// once.
struct World
{
    explicit World(const Scenario& sc) : s(sc), opener(makeHost()) {}

    ~World()
    {
        // Tasks never answered still count as outstanding: finish them.
        for (auto& p : pending)
            p.task();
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
            for (const auto& p : pending)
                EXPECT_NE(p.id, item.openId) << "a second probe of one device started while one was out";
            pending.push_back({ std::move(task), item.openId, now });
            probed.push_back(item.openId);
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
            for (auto p = pending.begin(); p != pending.end();)
            {
                const auto delay = s.answerAfterMs.count(p->id) > 0 ? s.answerAfterMs.at(p->id) : 0.0;
                if (now - p->since >= delay)
                {
                    auto task = std::move(p->task);
                    p = pending.erase(p);
                    task();
                }
                else
                    ++p;
            }
            opener.tick();
        }
    }

    struct Pending
    {
        std::function<void()> task;
        std::string id;
        double since;
    };

    const Scenario& s;
    double now = 0.0;
    std::vector<Pending> pending; // in the order the probes started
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

// Ten inputs, "Keys 1" to "Keys 10", and what becomes of them when the
// fourth never answers.
std::vector<Device> tenKeys()
{
    std::vector<Device> keys;
    for (int i = 1; i <= 10; ++i)
        keys.push_back({ "Keys " + std::to_string(i), "k" + std::to_string(i) });
    return keys;
}

std::vector<std::string> tenKeysIds(const std::string& suffix, bool withTheFourth)
{
    std::vector<std::string> ids;
    for (int i = 1; i <= 10; ++i)
        if (withTheFourth || i != 4)
            ids.push_back("k" + std::to_string(i) + suffix);
    return ids;
}

INSTANTIATE_TEST_SUITE_P(
    Table, OpenerScenario,
    ::testing::Values(
        Scenario { "noSavedDevices", { a }, {}, {}, {}, {}, {}, 200, {}, {}, {}, {}, {}, false },
        Scenario { "inputByIdentifier", { a }, { a }, {}, {}, {}, {}, 200, { "a" }, { "a@0" }, {}, {}, {}, false },
        Scenario { "identifierChangedNameMatches", { { "A", "a2" } }, { a }, {}, {}, {}, {}, 200,
                   { "a2" }, { "a2@0" }, {}, {}, {}, false },
        // Identifiers move up when a device before them is unplugged: a
        // device whose identifier alone matches is another device.
        Scenario { "nameNotAnotherDevicesIdentifier", { { "A", "x" }, { "Other", "a" } }, { a }, {}, {}, {}, {}, 200,
                   { "x" }, { "x@0" }, {}, {}, {}, false },
        Scenario { "identifierAloneIsNoMatch", { { "Other", "a" } }, { a }, {}, {}, {}, {}, 200, {}, {}, {}, { a }, {},
                   false },
        // Two saved devices of one name: each its own present device, the
        // one of its identifier first.
        Scenario { "twoOfOneNameEachTheirOwn", { { "A", "x" }, a }, { { "A", "y" }, a }, {}, {}, {}, {}, 200,
                   { "x", "a" }, { "x@0", "a@0" }, {}, {}, {}, false },
        Scenario { "missingInputKept", { b }, { a }, {}, {}, {}, {}, 200, {}, {}, {}, { a }, {}, false },
        Scenario { "presentWithEmptyIdentifierNotProbed", { { "A", "" } }, { { "A", "old" } }, {}, {}, {}, {}, 200,
                   {}, {}, {}, { { "A", "old" } }, {}, false },
        // Every device opens on a probe of its own, all at once: a slow or
        // hanging one holds no other back.
        Scenario { "aSlowDeviceHoldsNoOtherBack", { a, b }, { a, b }, {}, { { "a", 100 } }, {}, {}, 400,
                   { "a", "b" }, { "b@0", "a@100" }, {}, {}, {}, false },
        Scenario { "firstOfThreeNeverAnswersTheOthersOpenAtOnce", { a, b, c }, { a, b, c }, {}, { { "a", never } }, {}, {},
                   3000, { "a", "b", "c" }, { "b@0", "c@0" }, { slowA }, { a }, {}, true },
        Scenario { "tenWithTheFourthNeverAnswering", tenKeys(), tenKeys(), {}, { { "k4", never } }, {}, {}, 3000,
                   tenKeysIds("", true), tenKeysIds("@0", false),
                   { "MIDI device \"Keys 4\" did not answer, so it was skipped. Unplug it and plug back in, then restart the app." },
                   { tenKeys()[3] }, {}, true },
        // One device saved twice (its identifier changed, and it was ticked
        // again) gets one probe, which switches both entries on.
        Scenario { "oneDeviceSavedTwiceIsProbedOnce", { a }, { { "A", "old" }, a }, {}, { { "a", 100 } }, {}, {}, 400,
                   { "a" }, { "a@100" }, {}, {}, {}, false },
        Scenario { "answersAfter1500", { a }, { a }, {}, { { "a", 1500 } }, {}, {}, 2000,
                   { "a" }, { "a@1500" }, { slowA, "" }, {}, {}, false },
        // The note stays true: a slow device that comes up leaves it at once,
        // one that finally fails to open stays named in it.
        Scenario { "slowFirstComesUpAfterTheNext", { a, b }, { a, b }, {}, { { "a", 1500 } }, {}, {}, 2000,
                   { "a", "b" }, { "b@0", "a@1500" }, { slowA, "" }, {}, {}, false },
        Scenario { "slowThenFailsStaysInTheNote", { a }, { a }, {}, { { "a", 1500 } }, { "a" }, {}, 2000,
                   { "a" }, {}, { slowA }, { a }, {}, false },
        Scenario { "answersAt1000IsNotSlow", { a }, { a }, {}, { { "a", 1000 } }, {}, {}, 1500,
                   { "a" }, { "a@1000" }, {}, {}, {}, false },
        Scenario { "openFails", { a, b }, { a, b }, {}, {}, { "a" }, {}, 200, { "a", "b" }, { "b@0" }, {}, { a }, {}, false },
        Scenario { "enableFails", { a }, { a }, {}, {}, {}, { "a" }, 200, { "a" }, { "a@0" }, {}, { a }, {}, false },
        // The effect makes no MIDI: a saved output is never opened, only
        // kept to be written back.
        Scenario { "outputKeptNeverOpened", { a }, {}, synth, {}, {}, {}, 200, {}, {}, {}, {}, synth, false }),
    [](const auto& info) { return std::string(info.param.name); });

// The user switches inputs on and off while a saved device hangs: a request
// is probed at once, beside it; one for a device already on its way starts
// no second probe; giving up on the hanging one drops it from the saved
// devices and switches nothing on when it finally answers.
// A saved device whose open fails stays wanted, and on the list of devices
// to write back in their place, until the user gives it up; asked for again,
// it is tried anew.
TEST(OpenerRequests, aFailedOpenStaysWantedUntilGivenUp)
{
    Scenario s { "failed", { a, b }, { a, b }, {}, {}, { "a" }, {}, 0, {}, {}, {}, {}, {}, false };
    World world(s);
    world.run();
    EXPECT_EQ(world.opener.stateOf("a"), Opener::State::failed);
    EXPECT_FALSE(world.opener.probing());
    const auto ticked = world.opener.onItsWay();
    ASSERT_EQ(ticked.size(), 1u);
    EXPECT_EQ(ticked[0].openId, "a");
    EXPECT_EQ(ticked[0].saved, std::vector<Device> { a });
    EXPECT_EQ(world.opener.unopenedInputs(), std::vector<Device> { a });

    world.opener.withdraw("a");
    EXPECT_EQ(world.opener.stateOf("a"), Opener::State::idle);
    EXPECT_TRUE(world.opener.onItsWay().empty());
    EXPECT_TRUE(world.opener.unopenedInputs().empty());

    world.opener.request(a);
    EXPECT_EQ(world.probed, (std::vector<std::string> { "a", "b", "a" }));
}

TEST(OpenerRequests, runBesideAHangingProbeAndGivingItUpDropsIt)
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
        opener.start({ a, b }, {});
        ASSERT_EQ(tasks.size(), 2u); // "a", which hangs, and "b"
        tasks[1]();
        opener.tick();
        EXPECT_EQ(enabled, std::vector<std::string> { "b" });

        // While "a" is still under the limit, a request is probed at once.
        opener.request(c);
        ASSERT_EQ(tasks.size(), 3u);
        EXPECT_EQ(opener.stateOf("c"), Opener::State::opening);

        for (now = 0.0; now <= 1100.0; now += 20.0)
            opener.tick();
        EXPECT_EQ(opener.stateOf("a"), Opener::State::silent);
        EXPECT_EQ(opener.stateOf("c"), Opener::State::silent);
        EXPECT_EQ(notes.back(), "MIDI devices \"A\", \"C\" did not answer, so they were skipped. "
                                "Unplug them and plug back in, then restart the app.");

        // Asked again, the hanging device gets no second probe.
        opener.request(a);
        tasks[2]();
        opener.tick();
        EXPECT_EQ(tasks.size(), 3u);
        EXPECT_EQ(opened, (std::vector<std::string> { "b", "c" }));
        EXPECT_EQ(enabled, (std::vector<std::string> { "b", "c" }));
        EXPECT_EQ(opener.stateOf("c"), Opener::State::idle);
        EXPECT_EQ(notes.back(), slowA);
        EXPECT_EQ(opener.unopenedInputs(), std::vector<Device> { a });

        // Given up while it hangs: dropped from the saved devices and from
        // the note at once, and no longer polled.
        opener.withdraw("a");
        EXPECT_EQ(opener.stateOf("a"), Opener::State::idle);
        EXPECT_TRUE(opener.unopenedInputs().empty());
        EXPECT_EQ(notes.back(), "");
        EXPECT_FALSE(opener.probing());

        // Asked for again while that probe still hangs: it waits for it, and
        // is tried anew once it ends; what the old probe opened is let go.
        opener.request(a);
        EXPECT_EQ(opener.stateOf("a"), Opener::State::waiting);
        EXPECT_TRUE(opener.probing());
        opener.tick();
        EXPECT_EQ(tasks.size(), 3u);
        tasks[0]();
        opener.tick();
        ASSERT_EQ(tasks.size(), 4u);
        EXPECT_EQ(opener.stateOf("a"), Opener::State::opening);
        tasks[3]();
        opener.tick();
        EXPECT_EQ(opened, (std::vector<std::string> { "b", "c", "a", "a" }));
        EXPECT_EQ(enabled, (std::vector<std::string> { "b", "c", "a" }));
        EXPECT_FALSE(opener.probing());
    }
    EXPECT_EQ(Opener::outstanding().load(), before);
}

struct NoteCase
{
    std::vector<std::string> silent;
    std::string text;
};

class NoteText : public ::testing::TestWithParam<NoteCase>
{
};

TEST_P(NoteText, readsExactly) { EXPECT_EQ(vy::standalone::midi::silentNote(GetParam().silent), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(
    Texts, NoteText,
    ::testing::Values(
        NoteCase { {}, "" },
        NoteCase { { "A" }, slowA },
        NoteCase { { "Keys 61", "Pads" },
                   "MIDI devices \"Keys 61\", \"Pads\" did not answer, so they were skipped. Unplug them and plug back in, then restart the app." },
        NoteCase { { "A", "B", "C" },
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

// A host on the real clock whose switched-on inputs are recorded by id.
void onRealClock(vy::standalone::midi::Host& host, std::vector<std::string>& enabled)
{
    host.enable = [&enabled](const Item& item, std::shared_ptr<void>& handle)
    {
        handle = nullptr;
        enabled.push_back(item.openId);
        return true;
    };
    host.now = [] { return juce::Time::getMillisecondCounterHiRes(); };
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
    onRealClock(host, enabled);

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

// Real threads: a probe hanging in its open call holds no other device's
// probe back. The first device's open answers only once the second's has run.
TEST(OpenerThreads, aHangingProbeHoldsNoOtherProbeBack)
{
    const int before = Opener::outstanding().load();
    std::promise<void> secondOpened;
    auto second = secondOpened.get_future().share();
    std::atomic<bool> firstSawSecond { false };
    std::vector<std::string> enabled;

    vy::standalone::midi::Host host;
    host.listInputs = [] { return std::vector<Device> { a, b }; };
    host.open = [&, second](const Item& item) -> std::shared_ptr<void>
    {
        if (item.openId == "a")
            firstSawSecond = second.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        else
            secondOpened.set_value();
        return std::make_shared<int>(1);
    };
    onRealClock(host, enabled);

    Opener opener(host);
    opener.start({ a, b }, {});
    const auto end = juce::Time::getMillisecondCounterHiRes() + 30000;
    while (opener.tick() && juce::Time::getMillisecondCounterHiRes() < end)
        juce::Thread::sleep(5);

    EXPECT_TRUE(firstSawSecond.load());
    std::sort(enabled.begin(), enabled.end());
    EXPECT_EQ(enabled, (std::vector<std::string> { "a", "b" }));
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
