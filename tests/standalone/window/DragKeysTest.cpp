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
        // The mute strip shows, with its "Settings..." button.
        auto holder = makeHolder();
        holder->shouldMuteInput = true;
        window = std::make_unique<TestWindow>("Tarnwick", std::move(holder));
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

    void keys(juce::StringArray names)
    {
        names.insert(0, "key");
        user(names);
    }

    // The pointer moved up from the control's centre by each of the
    // distances in turn, the button held; pressed there first if asked.
    void moveUp(juce::Component& control, std::initializer_list<int> ups, bool pressFirst = false)
    {
        const auto centre = control.getLocalBounds().getCentre();
        if (pressFirst)
            pointerTo(control, centre, true);
        for (const int up : ups)
            pointerTo(control, centre - juce::Point<int>(0, up));
        pumpUntil([] { return false; }, 100);
    }

    void release() { user({ "mouseup", "1" }); }

    juce::Component& controlFor(const char* id) const { return EditorTestAccess(*editor).dragged(id); }

    // The slider that takes a control's keys.
    juce::Component& keyTarget(const char* id) const
    {
        auto& control = controlFor(id);
        if (auto* knob = dynamic_cast<vy::Knob*>(&control))
            return knob->slider;
        return control;
    }

    juce::RangedAudioParameter& parameter(const char* id) const
    {
        auto& processor = dynamic_cast<TarnwickProcessor&>(*window->holder->processor);
        return *processor.apvts.getParameter(id);
    }

    // Sets a parameter as the host would and lets the window follow.
    void setTo(const char* id, float normalised)
    {
        parameter(id).setValueNotifyingHost(normalised);
        pumpUntil([&] { return false; }, 100);
    }

    static juce::Component* focused() { return juce::Component::getCurrentlyFocusedComponent(); }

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
        juce::Component& control = access.dragged(row.id);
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

// While the mouse drags a knob or the fader that holds the keyboard focus,
// the arrow and Page keys move nothing (the drag's next movement would throw
// their change away); the drag goes on from where it was, and the control
// keeps the focus.
TEST_F(DragKeysTest, keysMoveNothingWhileTheMouseDragsTheFocusedControl)
{
    struct Row
    {
        const char* id;
        juce::StringArray focusKeys; // from nothing focused
    };
    const Row rows[] = { { "input", { "Tab" } }, { "fader", { "shift+Tab", "shift+Tab" } } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.id);
        auto& control = controlFor(row.id);
        auto& param = parameter(row.id);
        setTo(row.id, 0.5f);
        keys(row.focusKeys);
        ASSERT_TRUE(keyTarget(row.id).hasKeyboardFocus(false));

        moveUp(control, { 10, 20 }, true);
        ASSERT_TRUE(pumpUntil([&] { return param.getValue() > 0.5f; }, 3000)) << "the drag moved nothing";
        const float dragged = param.getValue();
        keys({ "Up", "Up", "Up", "Right", "Page_Up", "Down", "Page_Down" });
        EXPECT_FLOAT_EQ(param.getValue(), dragged);
        pointerTo(control, control.getLocalBounds().getCentre() - juce::Point<int>(0, 30));
        EXPECT_TRUE(pumpUntil([&] { return param.getValue() > dragged; }, 3000));
        release();
        EXPECT_TRUE(keyTarget(row.id).hasKeyboardFocus(false));
        if (auto* f = focused())
            f->giveAwayKeyboardFocus();
    }
}

// Shift makes a knob's drag fine, as the fader's: the same movement with
// Shift held from before the press moves either a fifth as far; pressing or
// letting go of Shift in the middle of a drag moves nothing by itself, and
// only the movement made while it is held is fine.
TEST_F(DragKeysTest, shiftMakesTheDragOfEveryKnobAndTheFaderFine)
{
    for (const char* id : { "eq_lmf_freq", "comp_thr", "fader" })
    {
        SCOPED_TRACE(id);
        auto& control = controlFor(id);
        auto& param = parameter(id);
        const float start = 0.3f;
        const auto travel = [&](bool shift)
        {
            setTo(id, start);
            if (shift)
                user({ "keydown", "shift" });
            moveUp(control, { 10, 20, 30, 40, 50 }, true);
            release();
            if (shift)
                user({ "keyup", "shift" });
            return param.getValue() - start;
        };
        const float plain = travel(false), fine = travel(true);
        EXPECT_GT(plain, 0.05f);
        EXPECT_NEAR(fine, plain / 5.0f, plain * 0.04f) << "plain " << plain << ", with Shift " << fine;

        // 30 px, 30 px with Shift, 30 px.
        setTo(id, start);
        moveUp(control, { 10, 20, 30 }, true);
        const float atFirst = param.getValue();
        user({ "keydown", "shift" });
        EXPECT_FLOAT_EQ(param.getValue(), atFirst) << "pressing Shift moved it";
        moveUp(control, { 40, 50, 60 });
        const float atSecond = param.getValue();
        user({ "keyup", "shift" });
        EXPECT_FLOAT_EQ(param.getValue(), atSecond) << "letting go of Shift moved it";
        moveUp(control, { 70, 80, 90 });
        release();
        const float first = atFirst - start, second = atSecond - atFirst, third = param.getValue() - atSecond;
        EXPECT_NEAR(second, first / 5.0f, first * 0.04f);
        EXPECT_NEAR(third, first, first * 0.04f);
    }
}

// Page Up and Page Down move the fader a tenth of its travel, as they move a
// knob; the arrows on a drive stage button choose the next or the previous
// stage, one step and none past either end, and the focus (with its ring)
// goes with the choice.
TEST_F(DragKeysTest, pageKeysMoveTheFaderAndArrowsStepTheDriveStage)
{
    auto& fader = parameter("fader");
    setTo("fader", 0.5f);
    keys({ "shift+Tab", "shift+Tab" });
    ASSERT_TRUE(keyTarget("fader").hasKeyboardFocus(false));
    keys({ "Page_Up" });
    EXPECT_NEAR(fader.getValue(), 0.6f, 1e-4f);
    keys({ "Page_Down", "Page_Down" });
    EXPECT_NEAR(fader.getValue(), 0.4f, 1e-4f);
    focused()->giveAwayKeyboardFocus();

    EditorTestAccess access(*editor);
    auto& stage = parameter("drive_stage");
    setTo("drive_stage", 0.0f);
    const auto stageShown = [&]
    {
        const int chosen = juce::roundToInt(stage.convertFrom0to1(stage.getValue()));
        for (int j = 0; j < 3; ++j)
            if (access.stageButton(j).hasKeyboardFocus(false))
                return j == chosen ? chosen + 1 : -1;
        return 0;
    };
    for (int tabs = 0; tabs < 12 && ! access.stageButton(0).hasKeyboardFocus(false); ++tabs)
        keys({ "Tab" });
    ASSERT_TRUE(access.stageButton(0).hasKeyboardFocus(false));
    const int quiet = guitest::accentPixels(*window, access.stageButton(1));
    struct Step
    {
        const char* key;
        int stage; // 1 to 3, focused and chosen
    };
    for (const Step step : { Step { "Up", 2 }, Step { "Right", 3 }, Step { "Up", 3 }, Step { "Down", 2 }, Step { "Left", 1 },
                             Step { "Left", 1 } })
    {
        keys({ step.key });
        EXPECT_EQ(stageShown(), step.stage) << step.key;
    }
    keys({ "Right" });
    EXPECT_GT(guitest::accentPixels(*window, access.stageButton(1)), quiet + 20) << "no ring on the chosen stage";
}

// A click in the editor takes the focus from the window's own button that
// held it: after Tab to Input and Shift-Tab to the strip's "Settings...", a
// click on the High-pass knob leaves no ring, and Space opens no dialog.
TEST_F(DragKeysTest, aClickInTheEditorTakesTheFocusFromTheWindowsButton)
{
    auto* content = window->getMainContent();
    ASSERT_TRUE(content->showMuteStrip);
    auto& settings = content->muteStrip.settingsButton;
    const int quiet = guitest::accentPixels(*window, settings);
    keys({ "Tab", "shift+Tab" });
    ASSERT_TRUE(settings.hasKeyboardFocus(false));
    EXPECT_GT(guitest::accentPixels(*window, settings), quiet + 20);

    auto& highPass = controlFor("hpf");
    const float before = parameter("hpf").getValue();
    pointerTo(highPass, highPass.getLocalBounds().getCentre());
    user({ "click", "1" });
    EXPECT_FALSE(settings.hasKeyboardFocus(false));
    EXPECT_FALSE(aControlHasTheFocus());
    EXPECT_EQ(guitest::accentPixels(*window, settings), quiet);
    keys({ "space" });
    pumpUntil([] { return false; }, 300);
    EXPECT_EQ(window->getSettingsDialog().getWindow(), nullptr) << "Space reached the button";
    EXPECT_EQ(parameter("hpf").getValue(), before);
}
