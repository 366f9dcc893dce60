// Black-box run of the built program under a window manager: what modifier
// keys do during a drag of a knob or the fader, what keys do while the mouse
// holds a switch, a drive stage button or the badge, and Shift on the wheel,
// with real pointer and key events (xdotool). One start covers every case:
// each case moves its own parameter, read from the settings file after quit.

#include <gtest/gtest.h>

#include "editor/LayoutTable.h"
#include "PluginProcessor.h"
#include "ProgramRun.h"

#include <map>

using namespace vy::standalone::test;

namespace
{
// Knobs move a whole turn for 250 px of drag (the framework's default).
constexpr float knobTravelPx = 250.0f;
// A key's step on a knob or the fader: a hundredth of its travel.
constexpr float keyStep = 0.01f;

// A drag of a knob or the fader: `before` px up (down when negative) from the
// control's centre, then `keys` pressed and `during` px more with them held,
// and the release while they are still held; the value moves as far as the
// movement says (Shift's a fifth as far), and never by itself.
struct DragCase
{
    const char* id;
    const char* rect;
    int before;
    const char* keys;
    int during;
    float movedPx; // what the control moves by, in drag pixels
};

const DragCase dragCases[] = {
    { "drive", "knobDrive", 25, "ctrl", 25, 50.0f },
    { "eq_lmf_gain", "knobEqLoMidGain", 25, "alt", 25, 50.0f },
    { "eq_hmf_gain", "knobEqHiMidGain", 25, "shift+ctrl", 25, 30.0f },
    // The fader's two drags add up: 15 + 15 px down with Ctrl, 10 + 10 with Alt.
    { "fader", "faderHit", -15, "ctrl", -15, -30.0f },
    { "fader", "faderHit", -10, "alt", -10, -20.0f },
};

// Keys pressed while the mouse holds a control, focused by `focusKeys` from
// where the previous case left the focus (or from none, after a click on the
// editor's face, when `fromNothing`); then keys after the release. What each
// leaves is checked after the quit.
struct HeldCase
{
    const char* what;
    bool fromNothing;
    juce::StringArray focusKeys;
    const char* rect;
    juce::StringArray heldKeys;
    bool releaseOff; // let go beside the control: no click
    juce::StringArray afterKeys;
};

const HeldCase heldCases[] = {
    // From nothing focused: Input, the Drive grip, In, knob, stage 1. The
    // release chooses stage 1 again; Right after it steps to stage 2.
    { "stage 1 held", false, { "Tab", "Tab", "Tab", "Tab", "Tab" }, "stage1Lit",
      { "Right", "Up", "space", "Return", "Tab" }, false, { "Right" } },
    // From stage 2: stage 3, the Filters grip, its In. The click toggles it
    // once; the focus stays on it, so Tab then Up move the high-pass.
    { "Filters In held", false, { "Tab", "Tab", "Tab" }, "filtersInLit", { "space", "Return", "Tab" }, false,
      { "Tab", "Up" } },
    // Nothing focused: Tab while the mouse holds the Auto switch focuses
    // nothing, so Up after the click moves no Input.
    { "Auto held", true, {}, "autoLit", { "Tab" }, false, { "Up" } },
};

// The badge, let go beside it, opens nothing; the focus stays on it, so
// Shift-Tab then Up move the fader. Last of all: a badge that opened the
// About panel would cover every control after it.
const HeldCase badgeCase { "badge held", true, { "shift+Tab" }, "logo", { "space", "Return", "Tab" }, true,
                           { "shift+Tab", "Up" } };

// Where the badge sits on the design canvas (the product manifest's "logo").
const juce::Rectangle<float> badgeRect { 584.0f, 790.0f, 44.0f, 44.0f };

class HeldKeys : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const auto missing = missingForOpenbox(screen); ! missing.empty())
            GTEST_SKIP() << missing;
        started = std::make_unique<SettledProgram>(home, screen.name());
        ASSERT_TRUE(started->window.has_value()) << programLog(home);
        window = started->window->id;
        const int width = started->window->geometry["WIDTH"].getIntValue();
        const int height = started->window->geometry["HEIGHT"].getIntValue();
        // The editor fills the window inside its 4 px border, below the title
        // bar and the input-muted strip.
        scale = (float) (width - 8) / 634.0f;
        top = (float) (height - 4) - 840.0f * scale;
        ASSERT_GT(top, 0.0f);
        ASSERT_TRUE(user({ "windowactivate", "--sync", window }));
    }

    void TearDown() override
    {
        if (started != nullptr && started->program != nullptr && started->program->started())
            started->program->stop(SIGKILL);
    }

    // A press's focus events from the window system reach the program a
    // moment after the press: keys sent at once would race them, as no
    // user's keys do. Each press is followed by a pause as short as a user's.
    bool user(juce::StringArray args) const
    {
        juce::StringArray paced { "xdotool" };
        for (int i = 0; i < args.size(); ++i)
        {
            paced.add(args[i]);
            if ((args[i] == "mousedown" || args[i] == "click") && args[i + 1] == "1")
                paced.addArray({ args[++i], "sleep", "0.1" });
        }
        args = paced;
        return runOnDisplay(screen.name(), args).has_value();
    }

    juce::Point<int> at(juce::Point<float> design) const
    {
        return { juce::roundToInt(4.0f + design.x * scale), juce::roundToInt(top + design.y * scale) };
    }

    juce::Point<int> centre(const char* rect) const
    {
        return at(juce::String(rect) == "logo" ? badgeRect.getCentre() : tarnwick::tableRect(rect).getCentre());
    }

    juce::StringArray moveTo(juce::Point<int> p) const
    {
        return { "mousemove", "--window", window, juce::String(p.x), juce::String(p.y) };
    }

    // The pointer moved up by `px` (down when negative) in steps of 5 px.
    juce::StringArray moveUp(juce::Point<int>& p, int px) const
    {
        juce::StringArray args;
        const int step = px < 0 ? -5 : 5;
        for (int done = 0; done != px; done += step)
        {
            p.y -= step;
            args.addArray(moveTo(p));
        }
        return args;
    }

    static juce::StringArray keys(const char* verb, const juce::StringArray& names)
    {
        juce::StringArray args;
        for (const auto& n : names)
            args.addArray({ verb, n });
        return args;
    }

    // A click on the LCD, the editor's own face: the focus leaves every control.
    bool clearFocus() const
    {
        auto args = moveTo(centre("lcd"));
        args.addArray({ "click", "1" });
        return user(args);
    }

    std::optional<juce::String> settingsDialog() const
    {
        return runOnDisplay(screen.name(), { "xdotool", "search", "--onlyvisible", "--name", "^Audio/MIDI Settings$" });
    }

    // Waits until the program has handled every event sent so far: from no
    // focused control, Tab to Input and Shift-Tab to the strip's button, whose
    // Return opens the settings dialog. The pointer stays where it was.
    bool programCaughtUp() const
    {
        return user({ "key", "Tab", "key", "shift+Tab", "key", "Return" })
               && pumpUntilTrue([&] { return settingsDialog().has_value(); });
    }

    bool closeSettingsDialog() const
    {
        return user({ "key", "Escape" }) && pumpUntilTrue([&] { return ! settingsDialog().has_value(); });
    }

    // Where the pointer is on the screen, and where a point of the window is.
    juce::Point<int> pointer() const
    {
        juce::StringPairArray values;
        if (const auto text = runOnDisplay(screen.name(), { "xdotool", "getmouselocation", "--shell" }))
            for (const auto& line : juce::StringArray::fromLines(*text))
                values.set(line.upToFirstOccurrenceOf("=", false, false), line.fromFirstOccurrenceOf("=", false, false));
        return { values["X"].getIntValue(), values["Y"].getIntValue() };
    }

    juce::Point<int> onScreen(juce::Point<int> inWindow) const
    {
        const auto g = windowGeometry(screen.name(), window);
        return g.has_value() ? inWindow + g->getPosition() : juce::Point<int>(-1, -1);
    }

    void hold(const HeldCase& c)
    {
        SCOPED_TRACE(c.what);
        if (c.fromNothing)
        {
            EXPECT_TRUE(clearFocus());
        }
        auto p = centre(c.rect);
        auto args = keys("key", c.focusKeys);
        args.addArray(moveTo(p));
        args.addArray({ "mousedown", "1" });
        args.addArray(keys("key", c.heldKeys));
        if (c.releaseOff)
            args.addArray(moveUp(p, 40));
        args.addArray({ "mouseup", "1" });
        args.addArray(keys("key", c.afterKeys));
        EXPECT_TRUE(user(args));
    }

    // A drag with Ctrl held from before the press; Escape (after letting go
    // of Ctrl) before the release when asked. Returns where it let go.
    juce::Point<int> ctrlDragFromThePress(const char* rect, bool escape)
    {
        auto p = centre(rect);
        auto args = moveTo(p);
        args.addArray({ "keydown", "ctrl", "mousedown", "1" });
        args.addArray(moveUp(p, 30));
        if (escape)
            args.addArray({ "keyup", "ctrl", "key", "Escape", "mouseup", "1" });
        else
            args.addArray({ "mouseup", "1", "keyup", "ctrl" });
        EXPECT_TRUE(user(args)) << rect;
        return p;
    }

    TestHome home;
    PrivateDisplay screen { "1600x1200" };
    std::unique_ptr<SettledProgram> started;
    juce::String window;
    float scale = 1.0f, top = 0.0f;
};

// The normalised values of a state the program saved, by parameter id.
std::map<juce::String, float> normalisedValues(const juce::XmlElement* state)
{
    TarnwickProcessor processor;
    if (state != nullptr)
    {
        juce::MemoryBlock blob;
        juce::AudioProcessor::copyXmlToBinary(*state, blob);
        processor.setStateInformation(blob.getData(), (int) blob.getSize());
    }
    std::map<juce::String, float> values;
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(p))
            values[ranged->getParameterID()] = ranged->getValue();
    return values;
}
} // namespace

// Shift makes a drag a fifth as fine and Ctrl and Alt do nothing during it:
// no stall while they are held, no jump, and the pointer stays where the user
// leaves it (at the release and on Escape). While the mouse holds a switch, a
// stage button or the badge, the arrows, Space, Return and Tab do nothing.
// Shift makes the wheel a fifth as fine.
TEST_F(HeldKeys, modifiersAndKeysDoOnlyWhatTheReadmeSaysWhileTheMouseHoldsAControl)
{
    for (const auto& c : heldCases)
        hold(c);

    for (const auto& c : dragCases)
    {
        SCOPED_TRACE(juce::String(c.id) + " with " + c.keys);
        auto p = centre(c.rect);
        auto args = moveTo(p);
        args.add("mousedown");
        args.add("1");
        args.addArray(moveUp(p, c.before));
        args.addArray({ "keydown", c.keys });
        args.addArray(moveUp(p, c.during));
        args.addArray({ "mouseup", "1", "keyup", c.keys });
        ASSERT_TRUE(user(args));
    }

    // Three notches up on one gain knob, and with Shift on another.
    for (const char* rect : { "knobEqLowGain", "knobEqHighGain" })
    {
        auto args = moveTo(centre(rect));
        const bool shift = juce::String(rect) == "knobEqHighGain";
        if (shift)
            args.addArray({ "keydown", "shift" });
        args.addArray({ "click", "--repeat", "3", "--delay", "30", "4" });
        if (shift)
            args.addArray({ "keyup", "shift" });
        ASSERT_TRUE(user(args));
    }

    // Where the pointer is left, with Ctrl held from the press: Escape first,
    // then a release.
    const auto escapedAt = ctrlDragFromThePress("knobGateThresh", true);
    EXPECT_TRUE(programCaughtUp());
    EXPECT_EQ(pointer(), onScreen(escapedAt)) << "after Escape";
    EXPECT_TRUE(closeSettingsDialog());
    const auto releasedAt = ctrlDragFromThePress("knobCompThresh", false);
    EXPECT_TRUE(programCaughtUp());
    EXPECT_EQ(pointer(), onScreen(releasedAt)) << "after the release";
    EXPECT_TRUE(closeSettingsDialog());
    hold(badgeCase);
    EXPECT_TRUE(clearFocus());
    EXPECT_TRUE(programCaughtUp());

    ASSERT_EQ(started->program->stop(SIGTERM), 0) << programLog(home);
    const auto saved = storedStateXml(home);
    ASSERT_NE(saved, nullptr);
    auto value = normalisedValues(saved.get());
    auto initial = normalisedValues(nullptr);
    const auto moved = [&](const char* id) { return value[id] - initial[id]; };

    // Held keys.
    EXPECT_FLOAT_EQ(value["drive_stage"], 0.5f) << "stage 2 after Right; the held keys chose nothing";
    EXPECT_NE(value["filt_in"], initial["filt_in"]) << "the click toggles the In switch once; the keys do not";
    EXPECT_NEAR(moved("hpf"), keyStep, 0.004f) << "Tab while held moved the focus on";
    EXPECT_FLOAT_EQ(value["lpf"], initial["lpf"]);
    EXPECT_NE(value["comp_auto"], initial["comp_auto"]);
    EXPECT_FLOAT_EQ(value["input"], initial["input"]) << "Tab while the Auto switch was held focused Input";

    // Drags: the knobs, and the fader's two drags with Up on it after the badge.
    const float faderPx = juce::jmax(20.0f, (float) juce::roundToInt(scale * (tarnwick::tableRect("faderTravel").getHeight()
                                                                             - tarnwick::tableRect("faderTravel").getY())));
    float faderExpected = keyStep;
    for (const auto& c : dragCases)
    {
        if (juce::String(c.id) == "fader")
            faderExpected += c.movedPx / faderPx;
        else
            EXPECT_NEAR(moved(c.id), c.movedPx / knobTravelPx, 0.006f) << c.id << " with " << c.keys;
    }
    EXPECT_NEAR(moved("fader"), faderExpected, 0.006f) << "the fader with Ctrl, then Alt, then Up";
    EXPECT_NEAR(moved("comp_thr"), 30.0f / knobTravelPx, 0.006f) << "Ctrl held from the press";
    EXPECT_FLOAT_EQ(value["gate_thr"], initial["gate_thr"]) << "Escape puts the knob back";

    // The wheel.
    const float plain = moved("eq_lf_gain"), fine = moved("eq_hf_gain");
    EXPECT_GT(plain, 0.05f);
    EXPECT_NEAR(fine, plain / 5.0f, plain * 0.06f) << "plain " << plain << ", with Shift " << fine;
}
