// Keyboard focus as a user meets it: presses, clicks and keys fed through the
// window's own input path, with the editor inside a host window as the
// standalone program holds it.

#include "AboutPanel.h"
#include "ArtButton.h"
#include "EditorTestAccess.h"
#include "MessagePump.h"
#include "PluginEditor.h"
#include "RealInput.h"
#include "Selector.h"
#include "WindowChecks.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
template <typename T>
T* findChildOfType(juce::Component& parent)
{
    for (auto* c : parent.getChildren())
        if (auto* t = dynamic_cast<T*>(c))
            return t;
    return nullptr;
}
} // namespace

// The editor sits in a host component of its own on the desktop, as in the
// standalone window: keys that find no focused component go to the host.
struct KeyboardFocus : ::testing::Test
{
    void SetUp() override
    {
        if (!guitest::haveDisplay())
            GTEST_SKIP() << "no display";
        editor.reset(static_cast<TarnwickEditor*>(processor.createEditor()));
        EditorTestAccess(*editor).stopClock();
        host.setSize(editor->getWidth(), editor->getHeight());
        host.addAndMakeVisible(*editor);
        host.setTopLeftPosition(0, 0);
        host.addToDesktop(0);
        host.setVisible(true);
        ASSERT_NE(host.getPeer(), nullptr);
        input = std::make_unique<RealInput>(*host.getPeer());

        // The window takes the focus from the window system first, as it
        // does when a user brings it up; without that no key reaches it.
        host.getPeer()->grabFocus();
        if (!host.getPeer()->isFocused())
            GTEST_SKIP() << "the window system gave the window no focus";
        dropFocus();
    }

    void TearDown() override
    {
        input.reset();
        if (editor != nullptr)
        {
            host.removeChildComponent(editor.get());
            processor.editorBeingDeleted(editor.get());
        }
        editor.reset();
        host.removeFromDesktop();
    }

    static void dropFocus()
    {
        if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
            focused->giveAwayKeyboardFocus();
    }

    static juce::Component* focused() { return juce::Component::getCurrentlyFocusedComponent(); }

    EditorTestAccess access() const { return EditorTestAccess(*editor); }

    TarnwickProcessor processor;
    juce::Component host;
    std::unique_ptr<TarnwickEditor> editor;
    std::unique_ptr<RealInput> input;
};

// A press on a grip that did not hold the focus leaves none behind, however
// the press ends, so the next arrow key moves no section.
TEST_F(KeyboardFocus, APressOnAGripLeavesNoFocusForTheArrowKeys)
{
    struct Gesture
    {
        const char* name;
        int dragBy; // pixels the pointer travels down and back before the release
    };
    const Gesture gestures[] = { { "click", 0 }, { "drag and drop in place", 40 } };

    for (const auto& gesture : gestures)
    {
        SCOPED_TRACE(gesture.name);
        const auto before = access().plateOrder();
        auto& knob = access().inputKnob();
        input->clickCentre(knob.slider); // a knob first, as a user would

        auto& grip = access().plate(2).getHandle();
        const auto at = grip.getLocalBounds().getCentre();
        input->press(grip, at);
        if (gesture.dragBy != 0)
        {
            input->move(grip, at + juce::Point<int>(0, gesture.dragBy), RealInput::leftButton());
            input->move(grip, at, RealInput::leftButton());
        }
        input->release(grip, at);

        EXPECT_FALSE(grip.hasKeyboardFocus(true));
        input->key(juce::KeyPress::downKey);
        EXPECT_EQ(access().plateOrder(), before);
        EXPECT_EQ(access().orderIndex(), 0);
    }
}

// A grip focused from the keyboard keeps the focus through a press and a
// drag of its plate, and its ring shows all the while.
TEST_F(KeyboardFocus, AGripFocusedByKeysKeepsItsVisibleFocusThroughAClickAndADrag)
{
    auto& grip = access().plate(0).getHandle();
    grip.grabKeyboardFocus(); // as Tab reaches it
    ASSERT_TRUE(grip.hasKeyboardFocus(false));
    const int shown = guitest::accentPixels(*editor, grip);
    EXPECT_GT(shown, 40);

    const auto at = grip.getLocalBounds().getCentre();
    input->press(grip, at);
    EXPECT_EQ(guitest::accentPixels(*editor, grip), shown);
    input->move(grip, at + juce::Point<int>(0, 30), RealInput::leftButton());
    EXPECT_TRUE(grip.hasKeyboardFocus(false));
    EXPECT_GT(guitest::accentPixels(*editor, grip), 40) << "no ring while the plate is dragged";
    input->move(grip, at, RealInput::leftButton());
    input->release(grip, at);
    EXPECT_TRUE(grip.hasKeyboardFocus(false));
    EXPECT_EQ(guitest::accentPixels(*editor, grip), shown);
}

// With nothing focused Tab enters the editor at the first control of its
// focus order and Shift-Tab at the last; the control shows that it has it.
TEST_F(KeyboardFocus, TabWithNothingFocusedEntersAtEitherEndOfTheOrder)
{
    auto& knob = access().inputKnob();
    ASSERT_EQ(focused(), nullptr);
    const int quiet = guitest::accentPixels(*editor, knob);
    EXPECT_TRUE(input->key(juce::KeyPress::tabKey));
    ASSERT_TRUE(knob.slider.hasKeyboardFocus(false));
    EXPECT_TRUE(knob.showsCue());
    EXPECT_GT(guitest::accentPixels(*editor, knob), quiet + 40);

    dropFocus();
    EXPECT_TRUE(input->key(juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier));
    ASSERT_NE(focused(), nullptr);
    EXPECT_TRUE(editor->isParentOf(focused()));
    input->key(juce::KeyPress::tabKey); // from the last control Tab wraps round to the first
    EXPECT_TRUE(knob.slider.hasKeyboardFocus(false));
}

// A click anywhere that is not a control, and a click or drag on a control,
// leaves no focus that a key could act on unseen.
TEST_F(KeyboardFocus, MouseActionsLeaveNoHiddenFocus)
{
    struct Place
    {
        const char* name;
        std::function<juce::Point<int>(TarnwickEditor&, EditorTestAccess&)> at; // in the editor
    };
    const Place places[] = {
        { "the panel's background", [](TarnwickEditor& e, EditorTestAccess&)
          { return e.toScreenInt(e.rect(tarnwick::art::rects::lcd)).getCentre(); } },
        { "a plate's background", [](TarnwickEditor& e, EditorTestAccess& a)
          { return e.getLocalPoint(&a.plate(1), a.plate(1).getLocalBounds().getCentre().withX(4)); } },
        { "a knob", [](TarnwickEditor& e, EditorTestAccess& a)
          { return e.getLocalPoint(&a.ratioKnob(), a.ratioKnob().getLocalBounds().getCentre()); } },
        { "the fader", [](TarnwickEditor& e, EditorTestAccess& a)
          { return e.getLocalPoint(&a.fader(), a.fader().getLocalBounds().getCentre()); } },
        { "a switch", [](TarnwickEditor& e, EditorTestAccess& a)
          { return e.getLocalPoint(&a.autoButton(), a.autoButton().getLocalBounds().getCentre()); } },
    };

    for (const auto& place : places)
    {
        SCOPED_TRACE(place.name);
        auto a = access();
        input->click(*editor, place.at(*editor, a));
        auto* f = focused();
        EXPECT_TRUE(f == nullptr || !editor->isParentOf(f)) << f->getTitle();
    }

    // A knob focused from the keyboard loses the focus to a click elsewhere.
    input->key(juce::KeyPress::tabKey);
    ASSERT_TRUE(access().inputKnob().slider.hasKeyboardFocus(false));
    auto a = access();
    input->click(*editor, places[0].at(*editor, a));
    EXPECT_EQ(focused(), nullptr);
}

// A window that holds the focus itself, as the standalone window does: a
// focus that a click took away stays away when the user switches to another
// window and back, however often. The window system brings back whatever had
// the focus when the window was last deactivated.
TEST_F(KeyboardFocus, AClickedAwayFocusStaysAwayThroughTheWindowsNextActivation)
{
    host.setWantsKeyboardFocus(true);
    // The window system's deactivation and activation, as the peer hears of
    // them when the user switches to another window and back.
    auto& peer = *host.getPeer();
    const auto switchAwayAndBack = [&]
    {
        peer.handleFocusLoss();
        peer.handleFocusGain();
    };
    auto& knob = access().inputKnob().slider;
    const auto lcd = editor->toScreenInt(editor->rect(tarnwick::art::rects::lcd)).getCentre();

    input->key(juce::KeyPress::tabKey);
    ASSERT_TRUE(knob.hasKeyboardFocus(false));
    switchAwayAndBack();
    ASSERT_TRUE(knob.hasKeyboardFocus(false)) << "a focus the user gave comes back with the window";

    input->click(*editor, lcd);
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        switchAwayAndBack();
        auto* f = focused();
        EXPECT_TRUE(f == nullptr || !editor->isParentOf(f)) << f->getTitle();
    }
    const double before = knob.getValue();
    input->key(juce::KeyPress::upKey);
    EXPECT_EQ(knob.getValue(), before);
}

// Arrow keys move a knob by the same share of its travel wherever it stands,
// finer with Shift, coarser with Page Up and Down or Ctrl; a stepped
// parameter moves one step.
TEST_F(KeyboardFocus, ArrowKeysMoveAKnobByAShareOfItsTravel)
{
    vy::Knob stage(processor.apvts, "drive_stage", "Stage");
    stage.setBounds(0, 0, 60, 60);
    stage.slider.setWantsKeyboardFocus(true);
    editor->addAndMakeVisible(stage);

    struct Row
    {
        const char* what;
        juce::Slider* slider;
        double from; // in the parameter's units
        juce::KeyPress key;
        double share; // of the travel; 0: one step of a stepped parameter
    };
    using K = juce::KeyPress;
    const auto shift = juce::ModifierKeys::shiftModifier, ctrl = juce::ModifierKeys::ctrlModifier;
    auto& hpf = dynamic_cast<csface::CapKnob&>(access().control("hpf")).slider;
    auto& lpf = dynamic_cast<csface::CapKnob&>(access().control("lpf")).slider;
    auto& threshold = dynamic_cast<csface::CapKnob&>(access().control("comp_thr")).slider;
    const Row rows[] = {
        { "high-pass up from Off", &hpf, 20.0, K(K::upKey), 0.01 },
        { "high-pass down from the top", &hpf, 3150.0, K(K::downKey), -0.01 },
        { "low-pass left from Off", &lpf, 25000.0, K(K::leftKey), -0.01 },
        { "low-pass right from the middle", &lpf, 2000.0, K(K::rightKey), 0.01 },
        { "threshold up from its bottom", &threshold, -60.0, K(K::upKey), 0.01 },
        { "threshold fine with Shift", &threshold, -30.0, K(K::upKey, shift, 0), 0.002 },
        { "threshold coarse with Page Up", &threshold, -30.0, K(K::pageUpKey), 0.1 },
        { "threshold coarse down with Ctrl", &threshold, -30.0, K(K::downKey, ctrl, 0), -0.1 },
        { "high-pass fine with Shift", &hpf, 200.0, K(K::downKey, shift, 0), -0.002 },
        { "stage up", &stage.slider, 0.0, K(K::upKey), 0.0 },
        { "stage up with Page Up", &stage.slider, 1.0, K(K::pageUpKey), 0.0 },
        { "stage down with Shift", &stage.slider, 2.0, K(K::downKey, shift, 0), 0.0 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        auto& s = *row.slider;
        s.setValue(row.from, juce::sendNotificationSync);
        s.grabKeyboardFocus();
        ASSERT_TRUE(s.hasKeyboardFocus(false));
        const double before = s.valueToProportionOfLength(s.getValue());
        EXPECT_TRUE(input->key(row.key));
        if (row.share == 0.0)
        {
            const double step = row.key.isKeyCode(K::downKey) ? -1.0 : 1.0;
            EXPECT_DOUBLE_EQ(s.getValue(), row.from + step);
        }
        else
        {
            // Legal values are a tenth of a dB apart: the share is met to that.
            const double legal = s.getInterval() > 0.0 ? s.getInterval() / s.getRange().getLength() : 1.0e-4;
            EXPECT_NEAR(s.valueToProportionOfLength(s.getValue()) - before, row.share, legal);
        }
    }
    editor->removeChildComponent(&stage);
}

// The About panel: Tab stays inside it and Escape closes it; its buttons
// show when they hold the focus, and the focus returns to the badge.
TEST_F(KeyboardFocus, TheAboutPanelIsWorkedFromTheKeyboard)
{
    auto* badge = findChildOfType<vy::EditorBase::LogoBadge>(*editor);
    ASSERT_NE(badge, nullptr);
    ASSERT_TRUE(badge->isShowing());

    badge->grabKeyboardFocus(); // as Tab reaches it, last in the order
    ASSERT_TRUE(badge->hasKeyboardFocus(false));
    input->key(juce::KeyPress::returnKey); // a button's click arrives as a message
    vy::test::pumpUntil([&] { return findChildOfType<vy::EditorBase::AboutPanel>(*editor) != nullptr; }, 2000);
    auto* panel = findChildOfType<vy::EditorBase::AboutPanel>(*editor);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isVisible());

    for (int i = 0; i < 5; ++i)
    {
        input->key(juce::KeyPress::tabKey);
        ASSERT_NE(focused(), nullptr);
        EXPECT_TRUE(panel->isParentOf(focused())) << "Tab " << i + 1 << " left the panel";
    }
    for (auto* button : { &panel->linkButton, &panel->closeButton })
    {
        const int quiet = guitest::accentPixels(*editor, *button);
        button->grabKeyboardFocus();
        EXPECT_GT(guitest::accentPixels(*editor, *button), quiet + 40);
    }

    input->key(juce::KeyPress::escapeKey);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(badge->hasKeyboardFocus(false));

    // Space on Close closes it too.
    input->key(juce::KeyPress::returnKey);
    ASSERT_TRUE(vy::test::pumpUntil([&] { return panel->isVisible(); }, 2000));
    panel->closeButton.grabKeyboardFocus();
    input->key(juce::KeyPress::spaceKey);
    EXPECT_TRUE(vy::test::pumpUntil([&] { return !panel->isVisible(); }, 2000));
}

// While a plate is dragged Tab and Shift-Tab move no focus, so Escape cancels
// the drag whatever keys came first, and the release then writes no order.
// Escape cancels it too when something else moved the focus (a screen reader
// can).
TEST_F(KeyboardFocus, EscapeCancelsADragWhateverCameBeforeIt)
{
    using K = juce::KeyPress;
    const auto shift = juce::ModifierKeys::shiftModifier;
    struct Row
    {
        const char* name;
        std::vector<K> keys;
        bool focusMovedAway; // the focus moves to a knob, not by a key
    };
    const Row rows[] = {
        { "Tab", { K(K::tabKey) }, false },
        { "Shift-Tab", { K(K::tabKey, shift, 0) }, false },
        { "Tab, Tab, Shift-Tab, Up, Down", { K(K::tabKey), K(K::tabKey), K(K::tabKey, shift, 0), K(K::upKey), K(K::downKey) },
          false },
        { "the focus moved to a knob", {}, true },
    };

    double glideTime = 0.0;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        auto& grip = access().plate(0).getHandle();
        const auto from = editor->getLocalPoint(&grip, grip.getLocalBounds().getCentre());
        const auto to = from + juce::Point<int>(0, access().plate(2).getBottom() - access().plate(0).getY());
        input->press(*editor, from);
        input->move(*editor, to, RealInput::leftButton());
        ASSERT_NE(access().dragOrder(), access().plateOrder());

        const auto* focusAtPress = focused();
        for (const auto& key : row.keys)
        {
            input->key(key);
            EXPECT_EQ(focused(), focusAtPress) << key.getTextDescription();
        }
        if (row.focusMovedAway)
            access().inputKnob().slider.grabKeyboardFocus();

        input->key(K::escapeKey);
        EXPECT_EQ(access().dragSection(), -1);
        EXPECT_EQ(access().dragOrder(), access().plateOrder());
        input->release(*editor, to);
        EXPECT_EQ(access().orderIndex(), 0);
        EXPECT_EQ(access().plateOrder(), (tarnwick::Order { 0, 1, 2, 3, 4 }));
        dropFocus();
        for (int i = 0; i < 200 && access().yNow(0) != access().yTarget(0); ++i) // the plate glides home
            access().step(glideTime += 33.0);
    }
}

// The badge, focused from the keyboard, opens the About panel on Space as
// on Return, like every other button of the editor.
TEST_F(KeyboardFocus, SpaceOnTheFocusedBadgeOpensTheAboutPanel)
{
    auto* badge = findChildOfType<vy::EditorBase::LogoBadge>(*editor);
    ASSERT_NE(badge, nullptr);
    input->key(juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier); // the last control
    ASSERT_TRUE(badge->hasKeyboardFocus(false));

    EXPECT_TRUE(input->key(juce::KeyPress::spaceKey));
    EXPECT_TRUE(vy::test::pumpUntil(
        [&]
        {
            auto* panel = findChildOfType<vy::EditorBase::AboutPanel>(*editor);
            return panel != nullptr && panel->isVisible();
        },
        2000));
}

// The kit's controls take no focus from a click wherever they are used, in an
// editor or in any other window, as the editor's own controls do; the
// keyboard still reaches them.
TEST_F(KeyboardFocus, KitControlsTakeNoFocusFromAClickWhereverTheyAre)
{
    vy::Knob knob(processor.apvts, "drive", "Drive");
    knob.slider.setWantsKeyboardFocus(true); // as the editor's knobs
    vy::Selector selector("Curve", vy::Selector::Mode::cycle); // a click steps, no menu
    selector.addItemList({ "Soft", "Hard" }, 1);
    vy::ArtButton button("On");
    struct Row
    {
        const char* name;
        juce::Component& control;
        juce::Component& focusable;
        std::function<juce::Component&()> clicked;
    };
    const auto valueBox = [&]() -> juce::Component& { return *findChildOfType<juce::Label>(knob.slider); };
    const Row rows[] = { { "knob", knob, knob.slider, [&]() -> juce::Component& { return knob.slider; } },
                         { "knob's value box", knob, knob.slider, valueBox },
                         { "selector", selector, selector, [&]() -> juce::Component& { return selector; } },
                         { "art button", button, button, [&]() -> juce::Component& { return button; } } };

    for (auto* parent : { static_cast<juce::Component*>(editor.get()), static_cast<juce::Component*>(&host) })
        for (const auto& row : rows)
        {
            SCOPED_TRACE(std::string(row.name) + (parent == &host ? " outside the editor" : " in the editor"));
            row.control.setBounds(0, 0, 80, 80);
            parent->addAndMakeVisible(row.control);
            row.control.toFront(false);

            input->clickCentre(row.clicked());
            EXPECT_FALSE(row.control.hasKeyboardFocus(true));
            row.focusable.grabKeyboardFocus();
            EXPECT_TRUE(row.focusable.hasKeyboardFocus(false));
            parent->removeChildComponent(&row.control);
            dropFocus();
        }
}
