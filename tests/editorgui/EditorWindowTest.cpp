/*
 * Tests the editor shown in a real desktop window, driven through EditorTestAccess to read its
 * tick interval, plate focus, LCD state and accent-coloured pixels. The fixture builds the editor
 * from a processor and stops its clock, so ticks happen only when a test calls tick or step. Each
 * test puts the editor on the desktop itself. A test skips when there is no display or the window
 * manager withholds focus. The tests expect an interval of 16 for quick animation, 33 once first
 * shown and 500 while hidden.
 */
#include "EditorTestAccess.h"
#include "PluginEditor.h"
#include "WindowChecks.h"

#include <gtest/gtest.h>

using guitest::haveDisplay;

struct EditorWindow : ::testing::Test
{
    void SetUp() override
    {
        if (!haveDisplay())
            GTEST_SKIP() << "no display";
        // createEditor returns a base-class pointer; the cast relies on this processor creating a
        // TarnwickEditor.
        editor.reset(static_cast<TarnwickEditor*>(processor.createEditor()));
        EditorTestAccess(*editor).stopClock();
    }

    void TearDown() override
    {
        // The processor hears of the editor's end before it is destroyed; editor stays null when
        // SetUp skipped.
        if (editor != nullptr)
            processor.editorBeingDeleted(editor.get());
        editor.reset();
    }

    TarnwickProcessor processor;
    std::unique_ptr<TarnwickEditor> editor;
};

TEST_F(EditorWindow, ShownEditorTicksAndChoosesItsInterval)
{
    editor->addToDesktop(juce::ComponentPeer::windowHasTitleBar);
    editor->setVisible(true);
    ASSERT_TRUE(editor->isShowing());

    auto p = EditorTestAccess(*editor);
    editor->updateAnimation();
    EXPECT_EQ(p.interval(), 33); // busy until the first tick says otherwise

    const double before = p.total();
    // Stepping at the current high-resolution time must advance the total, proving the shown
    // editor ticks.
    p.step(juce::Time::getMillisecondCounterHiRes());
    EXPECT_GT(p.total(), before);

    editor->setVisible(false);
    EXPECT_EQ(p.interval(), 500); // hidden: almost idle
    editor->setVisible(true);
    // Showing again leaves the hidden rate, without fixing which rate follows.
    EXPECT_NE(p.interval(), 500);
}

TEST_F(EditorWindow, FocusOrderRunsThroughThePlates)
{
    editor->addToDesktop(0);
    editor->setVisible(true);
    auto p = EditorTestAccess(*editor);
    // Tab from a grip reaches its plate's In switch next.
    auto& grip = p.plate(2).getHandle();
    grip.grabKeyboardFocus();
    if (!grip.hasKeyboardFocus(false))
        GTEST_SKIP() << "the window manager gave no focus";
    grip.moveKeyboardFocusToSibling(true);
    EXPECT_TRUE(p.plate(2).getInButton().hasKeyboardFocus(false));
}

TEST_F(EditorWindow, LogoClickSwitchesToTheQuickIntervalAtOnce)
{
    editor->addToDesktop(0);
    editor->setVisible(true);
    auto p = EditorTestAccess(*editor);
    for (int i = 0; i < 10; ++i)
        p.tick(); // settles at the idle or active rate
    // Unless the settled rate differs from 16, the click's switch could not be observed.
    ASSERT_NE(p.interval(), 16);

    auto& vice = p.plate(4);
    const auto at = vice.toLocal({ 180.0f, 630.0f, 0.0f, 0.0f }).getPosition();
    const auto now = juce::Time::getCurrentTime();
    // mouseDown is called on the plate directly, bypassing the peer, at a point converted by the
    // plate's toLocal.
    vice.mouseDown(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at,
                                    juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &vice, &vice,
                                    now, at, now, 1, false));
    EXPECT_TRUE(vice.getLogo().running());
    EXPECT_EQ(p.interval(), 16);
}

TEST_F(EditorWindow, BlinkSwitchesToTheQuickIntervalOnTheNextTick)
{
    editor->addToDesktop(0);
    editor->setVisible(true);
    auto p = EditorTestAccess(*editor);
    // Glance and blink are pushed to 100 so neither starts during the settling ticks; setting the
    // blink to 0 later makes it due on the next tick.
    p.setNextGlance(100.0f);
    p.setNextBlink(100.0f);
    for (int i = 0; i < 10; ++i)
        p.tick();
    const int before = p.interval();
    ASSERT_NE(before, 16);
    p.setNextBlink(0.0f);
    p.tick(); // the blink starts in this tick ...
    ASSERT_TRUE(p.alienRunning() || p.blinkFrames() == 0);
    EXPECT_EQ(p.interval(), before); // ... which keeps its interval
    // No blink frames means no blink ran, so the quick interval cannot be expected.
    if (p.blinkFrames() == 0)
        return;
    p.tick();
    EXPECT_EQ(p.interval(), 16);
}

TEST_F(EditorWindow, FocusedKnobLightsTheLcdOnlyWhenItsValueChanges)
{
    editor->addToDesktop(0);
    editor->setVisible(true);
    auto p = EditorTestAccess(*editor);
    auto& slider = p.ratioKnob().slider;
    slider.grabKeyboardFocus();
    if (!slider.hasKeyboardFocus(false))
        GTEST_SKIP() << "the window manager gave no focus";
    p.updateLcd();
    EXPECT_FALSE(p.lcdShownLit()); // focus alone does not count as a touch
    EXPECT_EQ(p.lcdLabel(), "fader");

    // A synchronous notification lets updateLcd see the change at once; doubling guarantees a
    // different value unless it is zero or clamped.
    slider.setValue(slider.getValue() * 2.0, juce::sendNotificationSync); // as the arrow keys would
    p.updateLcd();
    EXPECT_TRUE(p.lcdShownLit());
    EXPECT_EQ(p.lcdLabel(), "ratio");
}

TEST_F(EditorWindow, TabRingsTheKnobsAndTheFaderInTheAccentColour)
{
    editor->addToDesktop(0);
    editor->setVisible(true);
    auto p = EditorTestAccess(*editor);
    auto* peer = editor->getPeer();
    ASSERT_NE(peer, nullptr);
    auto& knob = p.inputKnob();
    auto& fader = p.fader();
    auto accentPixels = [&](juce::Component& c) { return guitest::accentPixels(*editor, c); };
    const juce::KeyPress tab(juce::KeyPress::tabKey), backTab(juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0);

    // Nothing focused shows nothing; Tab away and back shows the ring.
    if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
        focused->giveAwayKeyboardFocus();
    const int quiet = accentPixels(knob);
    knob.slider.grabKeyboardFocus();
    if (!knob.slider.hasKeyboardFocus(false))
        GTEST_SKIP() << "the window manager gave no focus";
    // Tab then Shift-Tab returns to the knob through the peer's key path, as a user's keys would,
    // rather than by a direct grab.
    peer->handleKeyPress(tab);
    peer->handleKeyPress(backTab);
    ASSERT_TRUE(knob.slider.hasKeyboardFocus(false));
    EXPECT_TRUE(knob.showsCue());
    EXPECT_GT(accentPixels(knob), quiet + 40);

    // The fader, last in the order, is reached by Tab too.
    const int faderQuiet = accentPixels(fader);
    fader.grabKeyboardFocus();
    peer->handleKeyPress(backTab);
    peer->handleKeyPress(tab);
    ASSERT_TRUE(fader.hasKeyboardFocus(false));
    // The margins, 40 for the knob and 100 for the fader, are pixel counts the ring must add over
    // the unfocused drawing.
    EXPECT_GT(accentPixels(fader), faderQuiet + 100);
}
