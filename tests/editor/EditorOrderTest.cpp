/*
 * Tests reordering of the five section plates: mouse drags through the rack's beginDrag,
 * continueDrag, endDrag and cancelDrag, the grip's arrow and escape keys, and the grip's
 * accessibility value. OrderLog counts the order parameter's value changes and gesture begins and
 * ends. This shows a move writes inside one gesture, and a drag writes nothing until release.
 * designPoint turns design coordinates into screen points for the drag calls. An order lists
 * section indices from the top of the bay down.
 */
#include "EditorTestSupport.h"

#include "MouseEvents.h"

namespace
{
// Registers itself on construction and unregisters on destruction, so it must not outlive the
// parameter; each test keeps it local.
struct OrderLog : juce::AudioProcessorParameter::Listener
{
    explicit OrderLog(juce::AudioProcessorParameter& p) : param(p) { param.addListener(this); }
    ~OrderLog() override { param.removeListener(this); }
    void parameterValueChanged(int, float) override { ++sets; }
    // Counts a begin or an end according to the gesture's starting flag.
    void parameterGestureChanged(int, bool starting) override { (starting ? begins : ends)++; }

    juce::AudioProcessorParameter& param;
    int sets = 0, begins = 0, ends = 0;
};

juce::Point<int> designPoint(TarnwickEditor& e, float x, float y)
{
    return e.toScreenInt({ x, y, 0.0f, 0.0f }).getPosition();
}
} // namespace

struct EditorOrder : EditorFixture
{
    // The raw stored value, rounded, is the order index that encodeOrder produces.
    int storedOrder() { return juce::roundToInt(proc().raw("order")); }
    juce::AudioProcessorParameter& orderParam() { return *processor.apvts.getParameter("order"); }
};

TEST_F(EditorOrder, DragToTheBottomCommitsInOneGestureAndAnnounces)
{
    OrderLog log(orderParam());
    // Grab the drive plate 20 design px below its top and drop it far down.
    editor->getRack().beginDrag(0, designPoint(*editor, 40.0f, 220.0f));
    EXPECT_EQ(probe().dragSection(), 0);
    editor->getRack().continueDrag(designPoint(*editor, 40.0f, 900.0f));
    // The plate sinks at most 12 design px below the bay.
    EXPECT_FLOAT_EQ(probe().dragY(), 687.0f - 98.0f + 12.0f);
    EXPECT_EQ(probe().dragOrder(), (tarnwick::Order { 1, 2, 3, 4, 0 }));
    EXPECT_EQ(log.sets, 0); // nothing written while dragging
    editor->getRack().endDrag();

    EXPECT_EQ(probe().plateOrder(), (tarnwick::Order { 1, 2, 3, 4, 0 }));
    EXPECT_EQ(log.begins, 1);
    EXPECT_EQ(log.ends, 1);
    EXPECT_EQ(storedOrder(), tarnwick::encodeOrder({ 1, 2, 3, 4, 0 }));
    EXPECT_EQ(editor->getRack().announcementText(0), "Drive moved to position 5: Filters, Gate, EQ, Compressor, Drive");
    // The dropped plate glides from where it was released.
    EXPECT_FLOAT_EQ(probe().yNow(0), 601.0f);
    // 601 is also where the drop glides from, toward its new top of 589.
    EXPECT_FLOAT_EQ(probe().yTarget(0), 200.0f + 77.0f + 80.0f + 140.0f + 92.0f);
}

TEST_F(EditorOrder, DragAboveTheBayStopsAtItsTop)
{
    editor->getRack().beginDrag(2, designPoint(*editor, 40.0f, 400.0f));
    editor->getRack().continueDrag(designPoint(*editor, 40.0f, -50.0f));
    // Dragging far above the bay clamps the gate plate at the bay top of 200 and moves it to the
    // first place.
    EXPECT_FLOAT_EQ(probe().dragY(), 200.0f);
    EXPECT_EQ(probe().dragOrder(), (tarnwick::Order { 2, 0, 1, 3, 4 }));
    editor->getRack().cancelDrag();
}

TEST_F(EditorOrder, ReleaseInTheOldSlotWritesNothing)
{
    OrderLog log(orderParam());
    // Moved 15 px within its own slot, the plate writes no value and opens no gesture. Released
    // near 313, it glides back to its top at 200 + 98 = 298.
    editor->getRack().beginDrag(1, designPoint(*editor, 40.0f, 310.0f));
    editor->getRack().continueDrag(designPoint(*editor, 40.0f, 325.0f));
    editor->getRack().endDrag();
    EXPECT_EQ(log.sets + log.begins, 0);
    EXPECT_EQ(probe().plateOrder(), (tarnwick::Order { 0, 1, 2, 3, 4 }));
    EXPECT_EQ(probe().dragSection(), -1);
    EXPECT_NEAR(probe().yNow(1), 313.0f, 1.0f); // glides back from the drop
    EXPECT_FLOAT_EQ(probe().yTarget(1), 298.0f);
}

TEST_F(EditorOrder, EscapeCancelsADragAndIsIgnoredWithout)
{
    auto& grip = probe().plate(4).getHandle();
    // Without a drag, escape returns false so the key can go on to parent components. During a
    // drag it cancels the drag, restores the order and stores nothing.
    EXPECT_FALSE(grip.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey))); // passed on
    editor->getRack().beginDrag(4, designPoint(*editor, 40.0f, 600.0f));
    editor->getRack().continueDrag(designPoint(*editor, 40.0f, 210.0f));
    EXPECT_EQ(probe().dragOrder()[0], 4);
    EXPECT_TRUE(grip.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_EQ(probe().dragSection(), -1);
    EXPECT_EQ(probe().dragOrder(), (tarnwick::Order { 0, 1, 2, 3, 4 }));
    EXPECT_EQ(storedOrder(), 0);
}

TEST_F(EditorOrder, ArrowKeysMoveOnePlace)
{
    auto& grip = probe().plate(4).getHandle();
    OrderLog log(orderParam());
    // Each up press is its own gesture, hence 4 begins for four moves. A key at either end is
    // consumed but writes nothing, and other keys are not consumed.
    EXPECT_TRUE(grip.keyPressed(juce::KeyPress(juce::KeyPress::downKey))); // bottom: consumed, nothing written
    EXPECT_EQ(log.sets, 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(grip.keyPressed(juce::KeyPress(juce::KeyPress::upKey)));
    EXPECT_EQ(probe().plateOrder(), (tarnwick::Order { 4, 0, 1, 2, 3 }));
    EXPECT_EQ(log.begins, 4);
    EXPECT_EQ(editor->getRack().announcementText(4), "Compressor moved to position 1: Compressor, Drive, Filters, Gate, EQ");
    EXPECT_TRUE(grip.keyPressed(juce::KeyPress(juce::KeyPress::upKey))); // top: nothing more
    EXPECT_EQ(log.begins, 4);
    EXPECT_EQ(storedOrder(), tarnwick::encodeOrder({ 4, 0, 1, 2, 3 }));
    EXPECT_FALSE(grip.keyPressed(juce::KeyPress('a')));
}

TEST_F(EditorOrder, KeyboardMovesAreRefusedWhileDragging)
{
    editor->getRack().beginDrag(0, designPoint(*editor, 40.0f, 220.0f));
    // moveSectionTo is refused while a drag is in progress, so the order stays as it was.
    editor->getRack().moveSectionTo(3, 0);
    EXPECT_EQ(probe().plateOrder(), (tarnwick::Order { 0, 1, 2, 3, 4 }));
    editor->getRack().cancelDrag();
}

TEST_F(EditorOrder, ScreenReaderSeesPositionsAndCanSetThem)
{
    auto& grip = probe().plate(1).getHandle();
    auto handler = grip.createAccessibilityHandler();
    auto* value = handler->getValueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(handler->getRole(), juce::AccessibilityRole::slider);
    EXPECT_DOUBLE_EQ(value->getCurrentValue(), 2.0);
    EXPECT_EQ(value->getCurrentValueAsString(), "position 2 of 5");
    EXPECT_DOUBLE_EQ(value->getRange().getMinimumValue(), 1.0);
    EXPECT_DOUBLE_EQ(value->getRange().getMaximumValue(), 5.0);

    // Positions are 1-based: 4 moves section 1 from the second place to the fourth, giving {0, 2,
    // 3, 1, 4}.
    value->setValue(4.0);
    EXPECT_EQ(probe().plateOrder(), (tarnwick::Order { 0, 2, 3, 1, 4 }));
    value->setValueAsString("first");   // no digits reads as 0: the first place
    EXPECT_EQ(probe().plateOrder()[0], 1);
    value->setValueAsString("3 of 5");  // runs together as 35: the last place
    EXPECT_EQ(probe().plateOrder()[4], 1);
}

TEST_F(EditorOrder, OrderFromOutsideIsAdoptedOnTheNextTick)
{
    // An order set from outside is adopted on the next tick, with targets and focus order
    // following the new places.
    proc().set("order", 119.0f);
    probe().step(1000.0);
    EXPECT_EQ(probe().orderIndex(), 119);
    EXPECT_EQ(probe().plateOrder(), (tarnwick::Order { 4, 3, 2, 1, 0 }));
    EXPECT_FLOAT_EQ(probe().yTarget(4), 200.0f);
    EXPECT_EQ(probe().plate(4).getExplicitFocusOrder(), 2);
    // Plates glide with tau 30 ms and snap within 0.3 design px.
    for (int i = 1; i <= 60; ++i)
        probe().step(1000.0 + 33.0 * i);
    for (int s = 0; s < 5; ++s)
        EXPECT_FLOAT_EQ(probe().yNow(s), probe().yTarget(s));
    EXPECT_EQ(probe().plate(4).getBounds().getY(), 200);
}

TEST_F(EditorOrder, GripClickGivesFocusBackOnRelease)
{
    auto& grip = probe().plate(2).getHandle();
    const juce::Point<float> p(5.0f, 5.0f);
    // Pressing the grip starts a drag of section 2. Releasing without movement ends it, and the
    // grip keeps no keyboard focus.
    grip.mouseDown(mouseAt(grip, p, leftButton, p));
    EXPECT_EQ(probe().dragSection(), 2);
    grip.mouseUp(mouseAt(grip, p, {}, p));
    EXPECT_EQ(probe().dragSection(), -1);
    EXPECT_FALSE(grip.hasKeyboardFocus(false));
}
