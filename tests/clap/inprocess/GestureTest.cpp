/*
 * Checks how parameter gestures made on the message thread reach the host, and that values the
 * host sends are not sent back to it. When the plug-in is not processing, a gesture arrives in the
 * next flush. Once it is active, a gesture arrives in the next process call's output list. `seen`
 * flattens an output list into comparable triples, `editorMoves` acts as an editor's control
 * would, and `gestureOf` builds the expected begin, value and end triple for one parameter.
 */
#include "InProcessRig.h"

#include <gtest/gtest.h>

#include <thread>

using claptest::paramId;

namespace
{
struct Seen
{
    uint16_t type;
    clap_id id;
    double value;
    // The comparison is exact, value included; `seen` rounds values through float so that they
    // match float literals.
    bool operator==(const Seen& o) const { return type == o.type && id == o.id && value == o.value; }
};

std::vector<Seen> seen(const claphost::EventList& list)
{
    std::vector<Seen> result;
    for (uint32_t i = 0; i < list.size(); ++i)
    {
        const auto* h = list.get(i);
        if (h->type == CLAP_EVENT_PARAM_VALUE)
        {
            const auto& v = *reinterpret_cast<const clap_event_param_value_t*>(h);
            // The value is rounded through float before it is compared, so it matches the float
            // value the parameter holds.
            result.push_back({ h->type, v.param_id, static_cast<double>(static_cast<float>(v.value)) });
        }
        else
        {
            // Any type other than a value event is read as a gesture event and stored with value
            // 0. The begin and end entries of `gestureOf` use the same 0.
            result.push_back({ h->type, reinterpret_cast<const clap_event_param_gesture_t*>(h)->param_id, 0.0 });
        }
    }
    return result;
}

// What an editor's control does on the message thread.
void editorMoves(juce::RangedAudioParameter& p, float normalised)
{
    // Begin, set, end: one call produces the begin, value and end events, in that order.
    p.beginChangeGesture();
    p.setValueNotifyingHost(normalised);
    p.endChangeGesture();
}

std::vector<Seen> gestureOf(const char* id, double value)
{
    return { { CLAP_EVENT_PARAM_GESTURE_BEGIN, paramId(id), 0.0 },
             { CLAP_EVENT_PARAM_VALUE, paramId(id), value },
             { CLAP_EVENT_PARAM_GESTURE_END, paramId(id), 0.0 } };
}
} // namespace

// The rig is never started, so the gesture can reach the host only through a flush, and it must
// ask the host for one.
TEST(ClapGestures, ReachTheHostThroughFlushWhenNotProcessing)
{
    claptest::Rig rig(claptest::inProcessModule());
    editorMoves(claptest::parameterOf(rig.instance, "fader"), 0.5f);
    EXPECT_GE(rig.host.counters.requestFlush.load(), 1);

    claphost::EventList in, out;
    rig.instance.flush(in, out);
    EXPECT_EQ(seen(out), gestureOf("fader", 0.5));

    // A second flush returns nothing, so each event is delivered once.
    out.clear();
    rig.instance.flush(in, out);
    EXPECT_EQ(out.size(), 0u);
}

TEST(ClapGestures, ReachTheHostInTheNextProcessCall)
{
    claptest::Rig rig(claptest::inProcessModule());
    // Once the rig is started, the events wait for the next process call instead.
    rig.start(48000.0, 128);
    editorMoves(claptest::parameterOf(rig.instance, "drive_stage"), 1.0f);
    editorMoves(claptest::parameterOf(rig.instance, "comp_in"), 1.0f);

    claphost::EventList out;
    // Room is reserved before the audio thread writes; six events are expected.
    out.reserve(16);
    std::thread audio([&]
    {
        claptest::StereoBlock block(128);
        EXPECT_EQ(rig.instance.process(block.in, block.out, 2, 128, nullptr, &out), CLAP_PROCESS_CONTINUE);
    });
    audio.join();
    // For drive_stage, normalised 1.0 arrives as 2.0, so values are sent in the parameter's own
    // range. The two gestures appear in the order they were made.
    auto expected = gestureOf("drive_stage", 2.0);
    const auto comp = gestureOf("comp_in", 1.0);
    expected.insert(expected.end(), comp.begin(), comp.end());
    EXPECT_EQ(seen(out), expected);
}

TEST(ClapGestures, HostChangesAreNotEchoedButReachTheMessageSide)
{
    claptest::Rig rig(claptest::inProcessModule());
    rig.start(48000.0, 128);

    struct Listener : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged(int, float v) override { last = v; ++calls; }
        void parameterGestureChanged(int, bool) override {}
        float last = -1.0f;
        int calls = 0;
    } listener;
    auto& fader = claptest::parameterOf(rig.instance, "fader");
    fader.addListener(&listener);

    claphost::EventList in, out;
    in.addParamValue(paramId("fader"), 0.25);
    claptest::StereoBlock block(128);
    std::thread audio([&] { rig.instance.process(block.in, block.out, 2, 128, &in, &out); });
    audio.join();
    // The host's value is applied during process, but listeners wait for the message thread.
    EXPECT_EQ(listener.calls, 0); // nothing is called on the audio thread
    EXPECT_EQ(fader.getValue(), 0.25f);

    // Only when the host's loop turns does the listener hear of the change, exactly once.
    rig.host.pump();
    EXPECT_EQ(listener.calls, 1);
    EXPECT_EQ(listener.last, 0.25f);
    fader.removeListener(&listener);

    in.clear();
    // With no input, the next block sends nothing back, and no flush was requested at any point.
    std::thread next([&] { rig.instance.process(block.in, block.out, 2, 128, &in, &out); });
    next.join();
    EXPECT_EQ(out.size(), 0u);
    EXPECT_EQ(rig.host.counters.requestFlush.load(), 0);
}

// While the user holds a control, every process call tells the host the
// parameter's value, also in blocks in which the control did not move, so a
// host that records automation block by block writes the whole movement; a
// flush repeats nothing, and after the end no value follows.
TEST(ClapGestures, EveryProcessCallDuringAGestureCarriesTheValue)
{
    claptest::Rig rig(claptest::inProcessModule());
    rig.start(48000.0, 128);
    auto& input = claptest::parameterOf(rig.instance, "input");
    const auto id = paramId("input");
    claptest::StereoBlock block(128);
    claphost::EventList out;
    out.reserve(16);
    // Each call clears the list and runs one block on a fresh thread, acting as the audio thread.
    const auto processed = [&]
    {
        out.clear();
        std::thread audio([&] { rig.instance.process(block.in, block.out, 2, 128, nullptr, &out); });
        audio.join();
        return seen(out);
    };
    using Events = std::vector<Seen>;
    const Seen begin { CLAP_EVENT_PARAM_GESTURE_BEGIN, id, 0.0 }, end { CLAP_EVENT_PARAM_GESTURE_END, id, 0.0 };
    const auto value = [&](double v) { return Seen { CLAP_EVENT_PARAM_VALUE, id, v }; };

    input.beginChangeGesture();
    input.setValueNotifyingHost(0.625f);
    // The first block carries both the begin and the value.
    EXPECT_EQ(processed(), (Events { begin, value(0.625) }));
    for (int held = 0; held < 3; ++held)
        EXPECT_EQ(processed(), (Events { value(0.625) })) << "block " << held << " while held still";

    input.setValueNotifyingHost(0.75f);
    input.setValueNotifyingHost(0.875f);
    // Two moves within one block both arrive; the block after that repeats the latest value.
    EXPECT_EQ(processed(), (Events { value(0.75), value(0.875) }));
    EXPECT_EQ(processed(), (Events { value(0.875) }));

    claphost::EventList in, flushed;
    // A flush during the gesture repeats nothing the blocks already carried.
    rig.instance.flush(in, flushed);
    EXPECT_EQ(flushed.size(), 0u);

    input.endChangeGesture();
    // The end comes alone; the block after it is empty.
    EXPECT_EQ(processed(), (Events { end }));
    EXPECT_EQ(processed(), Events {});
}
