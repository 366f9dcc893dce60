/*
 * Checks vy::ButtonGroup, a component bound to a choice parameter of the kittest TestProcessor. It
 * makes one toggling radio button per choice, lights the button matching the parameter's value,
 * and sends clicks back through its attachment. HostRecorder listens on the processor for the
 * gestures and value changes a host would see, ClickCounter counts clicks on the buttons, and
 * litButton finds the single lit button. The tests cover construction, an unknown parameter, click
 * gestures, host and cross-thread changes, undo, layout, and handing the skin and help text to
 * every button.
 */
#include "ControlPaint.h"
#include "KitFixtures.h"

#include <ArtStore.h>
#include <ButtonGroup.h>
#include <ControlParameter.h>

#include <MessagePump.h>

#include <gtest/gtest.h>

#include <thread>

namespace
{
using kittest::TestProcessor;

// Records the gestures and value changes the host would see.
struct HostRecorder : juce::AudioProcessorListener
{
    // The recorder registers in its constructor and removes itself in its destructor, so it must
    // not outlive the processor.
    explicit HostRecorder(juce::AudioProcessor& p) : processor(p) { processor.addListener(this); }
    ~HostRecorder() override { processor.removeListener(this); }

    // Records parameter indexes. Gesture begin and end are stored as strings such as "begin 2", so
    // their order can be compared as one joined string.
    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float) override { changes.add(index); }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int index) override
    {
        events.add("begin " + juce::String(index));
    }
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int index) override
    {
        events.add("end " + juce::String(index));
    }

    juce::AudioProcessor& processor;
    juce::Array<int> changes;
    juce::StringArray events;
};

// Counts the clicks and state changes the buttons send to their listeners.
struct ClickCounter : juce::Button::Listener
{
    void buttonClicked(juce::Button*) override { ++clicks; }
    void buttonStateChanged(juce::Button*) override {}
    int clicks = 0;
};

// Returns the index of the lit button, or -1 when none is lit. Two lit buttons fail the check, and
// the later index is returned.
int litButton(const vy::ButtonGroup& group)
{
    int lit = -1;
    for (int i = 0; i < group.buttons.size(); ++i)
        if (group.buttons[i]->getToggleState())
        {
            EXPECT_EQ(lit, -1) << "two buttons lit";
            lit = i;
        }
    return lit;
}

// Maps the normalised 0 to 1 value back to a choice index, for example 3.0 for the fourth of four
// choices.
float choiceIndex(juce::RangedAudioParameter& p) { return p.convertFrom0to1(p.getValue()); }

TEST(ButtonGroup, OneButtonPerChoiceWithTheCurrentOneLit)
{
    TestProcessor processor;
    vy::ButtonGroup group(processor.state, "mode", "Drive mode");
    ASSERT_NE(group.parameter, nullptr);
    EXPECT_EQ(group.getTitle(), "Drive mode");
    EXPECT_EQ(group.getDescription(), "Drive mode");
    EXPECT_TRUE(group.isFocusContainer());
    // The group tags itself with the parameter's index, 2, which is also the index the recorder
    // sees in gestures later.
    EXPECT_EQ((int) group.getProperties()[vy::controlParameterProperty()], 2);
    EXPECT_FALSE(group.vertical);
    ASSERT_NE(group.attachment, nullptr);

    const juce::StringArray names{ "Clean", "Warm", "Hot", "Fuzz" };
    ASSERT_EQ(group.buttons.size(), 4);
    EXPECT_GE(group.getGroupId(), 39680);
    for (int j = 0; j < 4; ++j)
    {
        const auto& button = *group.buttons[j];
        EXPECT_EQ(button.getButtonText(), names[j]);
        EXPECT_EQ(button.getTitle(), names[j]);
        EXPECT_EQ(button.getDescription(), "Drive mode: " + names[j]);
        EXPECT_EQ(button.getRadioGroupId(), group.getGroupId());
        EXPECT_TRUE(button.getClickingTogglesState());
        EXPECT_TRUE(button.isVisible());
        EXPECT_EQ(button.getParentComponent(), &group);
        // Neighbouring buttons join: all but the first connect on the left, and all but the last
        // on the right.
        EXPECT_EQ(button.isConnectedOnLeft(), j > 0);
        EXPECT_EQ(button.isConnectedOnRight(), j < 3);
    }
    EXPECT_EQ(litButton(group), 1); // the default, Warm
}

TEST(ButtonGroup, UnknownParameterLeavesAnEmptyGroupAndTakesNoId)
{
    TestProcessor processor;
    vy::ButtonGroup before(processor.state, "mode", "A");
    vy::ButtonGroup missing(processor.state, "nope", "Missing");
    vy::ButtonGroup after(processor.state, "shape", "B");
    EXPECT_EQ(missing.parameter, nullptr);
    EXPECT_TRUE(missing.buttons.isEmpty());
    EXPECT_EQ(missing.attachment, nullptr);
    EXPECT_EQ(missing.getGroupId(), 0);
    EXPECT_FALSE(missing.getProperties().contains(vy::controlParameterProperty()));
    missing.setSize(100, 20); // lays out nothing
    // With no parameter and no buttons, each of these calls must do nothing.
    missing.setSkin(nullptr);
    missing.setHelpText("help");
    missing.showParameterValue(1.0f);

    // Consecutive ids from the one counter; the missing group took none.
    EXPECT_EQ(after.getGroupId(), before.getGroupId() + 1);
    EXPECT_EQ(vy::nextRadioGroupId(), after.getGroupId() + 1);
}

TEST(ButtonGroup, ClickSetsTheParameterInOneGesture)
{
    TestProcessor processor;
    auto& parameter = *processor.state.getParameter("mode");
    vy::ButtonGroup group(processor.state, "mode", "Mode");
    group.setSize(300, 40);
    HostRecorder host(processor);

    // triggerClick delivers the click through the message queue, so messages are pumped for up to
    // 2000 ms until begin and end arrive.
    group.buttons[3]->triggerClick();
    ASSERT_TRUE(vy::test::pumpUntil([&] { return host.events.size() >= 2; }, 2000));
    // One gesture on index 2 with exactly one value change.
    EXPECT_EQ(host.events.joinIntoString(","), "begin 2,end 2");
    EXPECT_EQ(host.changes, juce::Array<int>({ 2 }));
    EXPECT_FLOAT_EQ(choiceIndex(parameter), 3.0f);
    EXPECT_EQ(litButton(group), 3);

    // Clicking the lit button again changes nothing: no gesture.
    group.buttons[3]->triggerClick();
    // Pumps for 50 ms so any late gesture would have arrived before the count is checked.
    vy::test::pumpMessages(50);
    EXPECT_EQ(host.events.size(), 2);
    EXPECT_EQ(litButton(group), 3);
}

TEST(ButtonGroup, HostChangeMovesTheLightWithoutNotification)
{
    TestProcessor processor;
    auto& parameter = *processor.state.getParameter("mode");
    vy::ButtonGroup group(processor.state, "mode", "Mode");
    ClickCounter counter;
    for (auto* button : group.buttons)
        button->addListener(&counter);
    HostRecorder host(processor);

    parameter.setValueNotifyingHost(parameter.convertTo0to1(2.0f)); // on the message thread: applied at once
    EXPECT_EQ(litButton(group), 2);
    parameter.setValueNotifyingHost(parameter.convertTo0to1(0.0f));
    EXPECT_EQ(litButton(group), 0);
    EXPECT_EQ(counter.clicks, 0);
    EXPECT_TRUE(host.events.isEmpty()); // no gesture of its own

    // From another thread the change arrives on the message thread later.
    std::thread([&] { parameter.setValueNotifyingHost(parameter.convertTo0to1(3.0f)); }).join();
    ASSERT_TRUE(vy::test::pumpUntil([&] { return litButton(group) == 3; }, 2000));
    EXPECT_EQ(counter.clicks, 0);

    // showParameterValue rounds to the nearest choice, halves to even.
    group.showParameterValue(1.4f);
    EXPECT_EQ(litButton(group), 1);
    group.showParameterValue(2.5f);
    EXPECT_EQ(litButton(group), 2);
    // Index 9 matches no choice, so no button stays lit.
    group.showParameterValue(9.0f);
    EXPECT_EQ(litButton(group), -1);
    EXPECT_EQ(counter.clicks, 0);
    for (auto* button : group.buttons)
        button->removeListener(&counter);
}

TEST(ButtonGroup, UndoMovesTheLight)
{
    juce::UndoManager undo;
    TestProcessor processor(&undo);
    auto& parameter = *processor.state.getParameter("mode");
    vy::ButtonGroup group(processor.state, "mode", "Mode");

    // The click on the fourth choice gives the tree a value that undo can then revert.
    group.buttons[3]->triggerClick();
    // The tree takes the new value on its own timer; that is what undo reverts.
    ASSERT_TRUE(vy::test::pumpUntil(
        [&] { return (float) processor.state.getParameterAsValue("mode").getValue() == 3.0f; }, 2000));
    EXPECT_FLOAT_EQ(choiceIndex(parameter), 3.0f);
    // Undo restores the default, index 1, and the light follows once messages are pumped.
    ASSERT_TRUE(undo.undo());
    ASSERT_TRUE(vy::test::pumpUntil([&] { return litButton(group) == 1; }, 2000));
    EXPECT_FLOAT_EQ(choiceIndex(parameter), 1.0f);
}

// One layout case: the parameter, the group size, whether setVertical is called, and the expected
// button bounds in order.
struct GroupLayoutCase
{
    const char* parameterId;
    int w, h;
    bool setVertical;
    std::vector<juce::Rectangle<int>> bounds;
};

class ButtonGroupLayout : public ::testing::TestWithParam<GroupLayoutCase>
{
};

TEST_P(ButtonGroupLayout, RemainingOverButtonsLeft)
{
    const auto& c = GetParam();
    TestProcessor processor;
    vy::ButtonGroup group(processor.state, c.parameterId, "G");
    group.setSize(c.w, c.h);
    // setVertical comes after setSize, so it must lay the buttons out again on its own.
    if (c.setVertical)
        group.setVertical(true);
    ASSERT_EQ((size_t) group.buttons.size(), c.bounds.size());
    for (size_t i = 0; i < c.bounds.size(); ++i)
        EXPECT_EQ(group.buttons[(int) i]->getBounds(), c.bounds[i]) << i;
}

// Each button takes the remaining length divided by the buttons left. For 10 across three: 10 / 3
// = 3, 7 / 2 = 3, then 4. For 302 across four: 75, 227 / 3 = 75, 152 / 2 = 76, then 76.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonGroupLayout,
    ::testing::Values(
        GroupLayoutCase{ "shape", 10, 5, false, { { 0, 0, 3, 5 }, { 3, 0, 3, 5 }, { 6, 0, 4, 5 } } },
        GroupLayoutCase{
            "mode", 300, 40, false, { { 0, 0, 75, 40 }, { 75, 0, 75, 40 }, { 150, 0, 75, 40 }, { 225, 0, 75, 40 } } },
        GroupLayoutCase{
            "mode", 302, 40, false, { { 0, 0, 75, 40 }, { 75, 0, 75, 40 }, { 150, 0, 76, 40 }, { 226, 0, 76, 40 } } },
        // Narrower than tall: a column even without asking.
        GroupLayoutCase{
            "mode", 40, 300, false, { { 0, 0, 40, 75 }, { 0, 75, 40, 75 }, { 0, 150, 40, 75 }, { 0, 225, 40, 75 } } },
        GroupLayoutCase{ "shape", 90, 10, true, { { 0, 0, 90, 3 }, { 0, 3, 90, 3 }, { 0, 6, 90, 4 } } },
        // Square: a row.
        GroupLayoutCase{ "shape", 30, 30, false, { { 0, 0, 10, 30 }, { 10, 0, 10, 30 }, { 20, 0, 10, 30 } } }));

TEST(ButtonGroup, SkinAndHelpReachEveryButton)
{
    TestProcessor processor;
    // addControlArt on the shared manifest supplies the button strip used by the pixel checks.
    kittest::SkinSet set([](kittest::FixtureArt& art) { kittest::addControlArt(art.addSharedManifest()); });
    const auto& skin = set.skin;

    vy::ButtonGroup group(processor.state, "shape", "Shape");
    group.setSize(300, 40);
    group.setSkin(&skin);
    group.setHelpText("Picks the wave");
    EXPECT_EQ(group.getHelpText(), "Picks the wave");
    for (auto* button : group.buttons)
    {
        EXPECT_EQ(button->skin, &skin);
        EXPECT_EQ(button->getHelpText(), "Picks the wave");
    }

    // The lit button (Sine) shows the "on" frame, the others the "off" frame.
    group.setVisible(true);
    for (const float scale : { 1.0f, 2.0f })
    {
        const auto image = kittest::paintAt(group, scale);
        EXPECT_TRUE(kittest::near(kittest::pixelAt(image, scale, 3, 3),
                                  kittest::controlArtAt(kittest::controlart::button[1], scale)));
        EXPECT_TRUE(kittest::near(kittest::pixelAt(image, scale, 103, 3),
                                  kittest::controlArtAt(kittest::controlart::button[0], scale)));
    }
}
} // namespace
