// Keys pressed while the mouse drags a control of the window's editor, with
// real pointer and key events through the X server (xdotool).

#include <gtest/gtest.h>

#include "EditorTestAccess.h"
#include "FilterWindow.h"
#include "GestureCount.h"
#include "MainContent.h"
#include "WindowChecks.h"
#include "WindowFixture.h"
#include "XdoTool.h"

using vy::standalone::test::pumpUntil;
using vy::standalone::test::TestWindow;
using vy::standalone::test::WindowTest;

namespace
{
class DragKeysTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        if (IsSkipped())
            return;
        if (!vy::test::haveXdotool())
            GTEST_SKIP() << "needs xdotool";
        window = std::make_unique<TestWindow>("Tarnwick", makeHolder());
        window->setVisible(true);
        editor = dynamic_cast<TarnwickEditor*>(window->getMainContent()->editor.get());
        ASSERT_NE(editor, nullptr);
        auto* peer = window->getPeer();
        ASSERT_NE(peer, nullptr);
        peer->grabFocus();
        if (!pumpUntil([peer] { return peer->isFocused(); }, 2000))
            GTEST_SKIP() << "the window system gave the window no focus";
    }

    void TearDown() override { window.reset(); }

    void user(juce::StringArray args) { EXPECT_TRUE(vy::test::userDoes(args)) << args.joinIntoString(" "); }

    void pointerTo(juce::Component& c, juce::Point<int> local, bool press = false)
    {
        auto args = vy::test::pointerTo(c, local);
        if (press)
            args.addArray({ "mousedown", "1" });
        user(args);
    }

    bool aControlHasTheFocus() const
    {
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        return focused != nullptr && editor->isParentOf(focused);
    }

    std::unique_ptr<TestWindow> window;
    TarnwickEditor* editor = nullptr;
};
} // namespace

// While the mouse drags a knob or the fader, Tab and Shift-Tab put the focus
// (and its ring) on no control, so an arrow key moves nothing else; Escape
// puts the dragged control back to its value at the press and ends its one
// gesture there, and the rest of the drag and the release change nothing.
TEST_F(DragKeysTest, escapeCancelsAKnobOrFaderDragAndTabMovesNoFocusDuringIt)
{
    EditorTestAccess access(*editor);
    auto& processor = dynamic_cast<TarnwickProcessor&>(*window->holder->processor);
    auto& input = *processor.apvts.getParameter("input");
    auto& inputKnob = access.inputKnob();
    vy::test::GestureCount gestures(processor);

    struct Row
    {
        const char* id;
        const char* tab;
    };
    for (const Row row : { Row { "comp_thr", "Tab" }, Row { "gate_range", "shift+Tab" }, Row { "fader", "shift+Tab" } })
    {
        SCOPED_TRACE(row.id);
        const bool isFader = juce::String(row.id) == "fader";
        juce::Component& control = isFader ? static_cast<juce::Component&>(access.fader()) : access.control(row.id);
        auto& parameter = *processor.apvts.getParameter(row.id);
        const int index = parameter.getParameterIndex();
        const float before = parameter.getValue(), inputBefore = input.getValue();
        const int quietInput = guitest::accentPixels(*window, inputKnob);
        const auto centre = control.getLocalBounds().getCentre();

        pointerTo(control, centre, true);
        pointerTo(control, centre + juce::Point<int>(0, -10));
        pointerTo(control, centre + juce::Point<int>(0, -30));
        EXPECT_TRUE(pumpUntil([&] { return parameter.getValue() != before; }, 3000)) << "the drag moved nothing";
        user({ "key", row.tab, "Up", "Escape" });
        EXPECT_TRUE(pumpUntil([&] { return juce::approximatelyEqual(parameter.getValue(), before); }, 3000));
        EXPECT_FALSE(aControlHasTheFocus());
        EXPECT_EQ(guitest::accentPixels(*window, inputKnob), quietInput);
        EXPECT_EQ(input.getValue(), inputBefore);
        EXPECT_EQ(gestures.ended(index), 1);
        pointerTo(control, centre + juce::Point<int>(0, -50));
        user({ "mouseup", "1" });
        EXPECT_TRUE(pumpUntil([&] { return !control.isMouseButtonDown(); }, 3000));

        EXPECT_FLOAT_EQ(parameter.getValue(), before);
        EXPECT_EQ(input.getValue(), inputBefore);
        EXPECT_EQ(gestures.begun(index), 1);
        EXPECT_EQ(gestures.ended(index), 1);
        EXPECT_EQ(gestures.begun(input.getParameterIndex()), 0);
        EXPECT_FALSE(aControlHasTheFocus());
    }
}
