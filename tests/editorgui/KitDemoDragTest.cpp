// The kit demo's editor in a window of its own, as the demo shows it, worked
// with real pointer and key events through the X server (xdotool).

#include "DemoEditor.h"
#include "GestureCount.h"
#include "WindowChecks.h"
#include "XdoTool.h"

#include <gtest/gtest.h>

namespace
{
struct KitDemo : ::testing::Test
{
    void SetUp() override
    {
        if (!guitest::haveDisplay())
            GTEST_SKIP() << "no display";
        if (!vy::test::haveXdotool())
            GTEST_SKIP() << "needs xdotool";
        window.setUsingNativeTitleBar(false);
        window.setTitleBarHeight(0);
        window.setContentNonOwned(&editor, true);
        window.setTopLeftPosition(0, 0);
        window.setVisible(true);
        auto* peer = window.getPeer();
        ASSERT_NE(peer, nullptr);
        peer->grabFocus();
        if (!vy::test::pumpUntil([peer] { return peer->isFocused(); }, 2000))
            GTEST_SKIP() << "the window system gave the window no focus";
    }

    void TearDown() override { window.clearContentComponent(); }

    static void user(juce::StringArray args)
    {
        EXPECT_TRUE(vy::test::userDoes(args)) << args.joinIntoString(" ");
    }

    bool aControlHasTheFocus() const
    {
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        return focused != nullptr && editor.isParentOf(focused);
    }

    kittest::TestProcessor processor;
    kitdemo::DemoEditor editor { processor };
    juce::DocumentWindow window { "Kit demo", juce::Colours::black, 0, true };
};
} // namespace

// While the mouse drags a kit knob, Tab and Shift-Tab put the focus on no
// control; Escape puts the knob back to its value at the press and ends its
// one gesture there, and the rest of the drag and the release change nothing.
TEST_F(KitDemo, escapeCancelsAKnobDragAndTabMovesNoFocusDuringIt)
{
    auto& knob = *editor.knobs[0];
    auto* gain = dynamic_cast<juce::RangedAudioParameter*>(processor.state.getParameter("gain"));
    ASSERT_NE(gain, nullptr);
    const int index = gain->getParameterIndex();
    vy::test::GestureCount gestures(processor);
    const auto centre = knob.slider.getLocalBounds().getCentre();

    for (const char* tab : { "shift+Tab", "Tab" })
    {
        SCOPED_TRACE(tab);
        const float before = gain->getValue();
        const int begun = gestures.begun(index);
        auto press = vy::test::pointerTo(knob.slider, centre);
        press.addArray({ "mousedown", "1" });
        user(press);
        user(vy::test::pointerTo(knob.slider, centre + juce::Point<int>(0, -10)));
        user(vy::test::pointerTo(knob.slider, centre + juce::Point<int>(0, -30)));
        EXPECT_TRUE(vy::test::pumpUntil([&] { return gain->getValue() != before; }, 3000)) << "the drag moved nothing";
        user({ "key", tab, "Escape" });
        EXPECT_TRUE(vy::test::pumpUntil([&] { return juce::approximatelyEqual(gain->getValue(), before); }, 3000));
        EXPECT_FALSE(aControlHasTheFocus());
        EXPECT_EQ(gestures.ended(index), begun + 1);
        user(vy::test::pointerTo(knob.slider, centre + juce::Point<int>(0, -50)));
        user({ "mouseup", "1" });
        EXPECT_TRUE(vy::test::pumpUntil([&] { return !knob.slider.isMouseButtonDown(); }, 3000));

        EXPECT_FLOAT_EQ(gain->getValue(), before);
        EXPECT_EQ(gestures.begun(index), begun + 1);
        EXPECT_EQ(gestures.ended(index), begun + 1);
        EXPECT_FALSE(aControlHasTheFocus());
    }
}
