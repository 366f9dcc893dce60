/*
 * Tests for the editor's LCD readout and its output fader, driven through the probe. Touches,
 * wheel moves and back-dated touch times decide which parameter row the LCD shows, whether it is
 * lit, and how the stage-three glitch scrambles it. The fader tests check where the cap is drawn
 * for a value and how drags turn into a value. The EditorLcd fixture adds a seconds clock, a
 * lookup of LCD rows by parameter id, and faked mouse buttons, which its TearDown clears so no
 * button stays held into the next test.
 */
#include "EditorTestSupport.h"

#include "MouseEvents.h"

struct EditorLcd : EditorFixture
{
    // Seconds on the high-resolution millisecond counter; the tests offset touch times and glitch
    // deadlines from it.
    double now() const { return juce::Time::getMillisecondCounterHiRes() * 0.001; }
    // Searches the LCD's entry table by parameter id and returns the row index, or -1 when no
    // entry has that id. This way tests do not depend on the table's order.
    int rowOf(const char* id)
    {
        const auto& rows = probe().lcdEntries();
        for (size_t i = 0; i < rows.size(); ++i)
            if (juce::String(rows[i].paramId) == id)
                return (int) i;
        return -1;
    }
    // Writes JUCE's global modifier state, which any code reading the current mouse buttons will
    // see; it persists across tests.
    void setButtons(juce::ModifierKeys mods) { juce::ModifierKeys::currentModifiers = mods; }
    void TearDown() override
    {
        // Clears the faked buttons before the base teardown so a held left button cannot leak into
        // the next test.
        setButtons({});
        EditorFixture::TearDown();
    }
};

// With nothing touched, the LCD shows the fader's label and text, unlit.
TEST_F(EditorLcd, RestsOnTheFaderDim)
{
    auto p = probe();
    EXPECT_EQ(p.lcdLabel(), "fader");
    EXPECT_EQ(p.lcdText(), processor.apvts.getParameter("fader")->getCurrentValueAsText());
    EXPECT_FALSE(p.lcdShownLit());
}

// A knob's inner slider and a plate's In button each map to their row. The editor itself, null and
// the plate as a whole all give -1.
TEST_F(EditorLcd, FindsTheKnobFromItsSlider)
{
    auto p = probe();
    EXPECT_EQ(p.lcdFind(&p.ratioKnob().slider), rowOf("comp_ratio"));
    EXPECT_EQ(p.lcdFind(editor.get()), -1);
    EXPECT_EQ(p.lcdFind(nullptr), -1);
    EXPECT_EQ(p.lcdFind(&p.plate(2).getInButton()), rowOf("gate_in"));
    EXPECT_EQ(p.lcdFind(&p.plate(2)), -1);
}

// While the left button is held, the touch's age does not matter. After release the LCD stays lit
// only while the touch is under two seconds old: 1.9 s keeps it lit, 2.1 s falls back to the dim
// fader.
TEST_F(EditorLcd, HeldTouchStaysLitThenTwoSecondsAfterRelease)
{
    auto p = probe();
    setButtons(leftButton);
    p.lcdTouch(rowOf("comp_ratio"), true);
    EXPECT_EQ(p.lcdLabel(), "ratio");
    EXPECT_TRUE(p.lcdShownLit());
    p.setLcdTouchTime(now() - 60.0); // held however long
    p.updateLcd();
    EXPECT_TRUE(p.lcdShownLit());

    setButtons({});
    p.lcdTouch(rowOf("comp_ratio"), false); // release
    p.setLcdTouchTime(now() - 1.9);
    p.updateLcd();
    EXPECT_TRUE(p.lcdShownLit());
    p.setLcdTouchTime(now() - 2.1);
    p.updateLcd();
    EXPECT_FALSE(p.lcdShownLit());
    EXPECT_EQ(p.lcdLabel(), "fader");
}

// The wheel event goes to the editor with the slider as its source, and that alone lights the
// knob's row.
TEST_F(EditorLcd, WheelOverAKnobLightsItForTwoSeconds)
{
    auto p = probe();
    auto& slider = p.ratioKnob().slider;
    const juce::Point<float> at(10.0f, 10.0f);
    editor->mouseWheelMove(mouseAt(slider, at, {}, at), juce::MouseWheelDetails {});
    EXPECT_EQ(p.lcdLabel(), "ratio");
    EXPECT_TRUE(p.lcdShownLit());
    EXPECT_EQ(p.lcdText(), processor.apvts.getParameter("comp_ratio")->getCurrentValueAsText());
}

TEST_F(EditorLcd, StageButtonsShowOneTwoThree)
{
    auto p = probe();
    // A raw drive_stage of 1 is the second stage, and the LCD counts stages from one.
    proc().set("drive_stage", 1.0f);
    p.lcdTouch(rowOf("drive_stage"), false);
    EXPECT_EQ(p.lcdText(), "2");
    EXPECT_EQ(p.lcdLabel(), "stage");
}

// With drive_stage 2 and drive_in on, every update keeps a glitch running. Its text is 3 to 8
// characters long and its mode is between 0 and 5. Each pass sets the touch time to -100 s, so the
// readout stays on its dim text.
TEST_F(EditorLcd, StageThreeGlitchesDimTextToThreeToEightCharacters)
{
    auto p = probe();
    proc().set("drive_stage", 2.0f);
    proc().set("drive_in", 1.0f);
    for (int i = 0; i < 50; ++i)
    {
        p.updateLcd();
        ASSERT_TRUE(p.glitchOn());
        ASSERT_GE(p.glitchText().length(), 3);
        ASSERT_LE(p.glitchText().length(), 8);
        ASSERT_GE(p.glitchMode(), 0);
        ASSERT_LE(p.glitchMode(), 5);
        p.setLcdTouchTime(-100.0);
    }
}

// While a touch lights the readout, the glitch text keeps the length of the real value's text.
TEST_F(EditorLcd, LitGlitchShufflesTheSameLength)
{
    auto p = probe();
    proc().set("drive_stage", 2.0f);
    proc().set("drive_in", 1.0f);
    p.lcdTouch(rowOf("comp_ratio"), false);
    EXPECT_EQ(p.glitchText().length(), p.lcdText().length());
}

TEST_F(EditorLcd, PaintsTheDrawnWindowTheSameEveryTime)
{
    const auto lcd = editor->toScreenInt(editor->rect("lcd"));
    // createCopy detaches each clip from its render's pixels, so the two images compared are
    // independent.
    const auto a = render().getClippedImage(lcd).createCopy();
    const auto b = render().getClippedImage(lcd).createCopy();
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            ASSERT_EQ(a.getPixelAt(x, y), b.getPixelAt(x, y));
}

using EditorFader = EditorFixture;

TEST_F(EditorFader, CapSitsOnTheTravelByValue)
{
    auto p = probe();
    p.faderMoved(); // default 0.75: 0 dB three quarters up
    EXPECT_NEAR(p.faderShown(), 0.75f, 1e-6f);
    const auto cap = p.capRect();
    EXPECT_NEAR(cap.getY(), 703.35f + (812.01f - 0.75f * 98.77f) - 739.89f, 1e-3f);
    EXPECT_NEAR(cap.getY() - 703.35f, -1.96f, 1e-2f);
    EXPECT_FLOAT_EQ(cap.getX(), 14.04f);
    EXPECT_FLOAT_EQ(cap.getWidth(), 55.1f);

    proc().set("fader", 1.0f);
    p.faderMoved();
    EXPECT_NEAR(p.capRect().getY(), 703.35f + 713.24f - 739.89f, 1e-3f);
    proc().set("fader", 0.0f);
    p.faderMoved();
    EXPECT_NEAR(p.capRect().getY(), 703.35f + 812.01f - 739.89f, 1e-3f);
}

// A value set between ticks at 1000 ms and 1033 ms is shown from the next tick.
TEST_F(EditorFader, FollowsAutomationOnTheNextTick)
{
    auto p = probe();
    p.step(1000.0);
    proc().set("fader", 0.5f);
    p.step(1033.0);
    EXPECT_NEAR(p.faderShown(), 0.5f, 1e-6f);
}

TEST_F(EditorFader, ShiftDragMovesAFifth)
{
    auto& f = probe().fader();
    const juce::Point<float> start(30.0f, 80.0f);
    // Each drag starts from 0.5, and the value is read before mouseUp, so plain and shift drags
    // are compared from the same start.
    auto valueAfter = [&](juce::ModifierKeys mods, float dy)
    {
        f.setValue(0.5, juce::sendNotificationSync);
        f.mouseDown(mouseAt(f, start, leftButton.withFlags(mods.getRawFlags()), start));
        f.mouseDrag(mouseAt(f, start.translated(0.0f, dy), leftButton.withFlags(mods.getRawFlags()), start, true));
        const double v = f.getValue();
        f.mouseUp(mouseAt(f, start.translated(0.0f, dy), {}, start, true));
        return v;
    };
    // With a sensitivity of 99 px for the full range, 10 px down gives 0.5 - 10/99, about 0.399. A
    // shift drag of 50 px lands on the same value, so shift scales movement to a fifth.
    const double plain10 = valueAfter({}, 10.0f);
    const double shift50 = valueAfter(juce::ModifierKeys::shiftModifier, 50.0f);
    // The travel is 98.77 design px: the cap follows the mouse one to one.
    EXPECT_EQ(f.getMouseDragSensitivity(), 99);
    EXPECT_NEAR(plain10, 0.5 - 10.0 / 99.0, 1e-6);
    EXPECT_NEAR(shift50, plain10, 1e-6);
}

// Before any tick, faderShown is still -1, yet the cap is already drawn at the parameter's value
// of 1 (y 676.70).
TEST_F(EditorFader, FirstPaintShowsTheCapAtTheValueBeforeAnyTick)
{
    proc().set("fader", 1.0f);
    open();
    auto p = probe();
    EXPECT_FLOAT_EQ(p.faderShown(), -1.0f);
    EXPECT_NEAR(p.capRect().getY(), 703.35f + 713.24f - 739.89f, 1e-3f);
}

// expireGlitch makes each update start a new glitch step, and the time left is read after the
// update. The loop runs up to 2000 steps until both short modes appear. Mode 4 blanks and dims,
// mode 3 stays lit, and each lasts at most 0.09 s.
TEST_F(EditorLcd, BlankingAndFlashGlitchesAreShort)
{
    auto p = probe();
    proc().set("drive_stage", 2.0f);
    proc().set("drive_in", 1.0f);
    bool sawBlank = false, sawFlash = false;
    for (int i = 0; i < 2000 && !(sawBlank && sawFlash); ++i)
    {
        p.expireGlitch();
        p.updateLcd();
        // From after the update: the update's own clock read lies between,
        // and a loaded machine may pass more than a millisecond there.
        const double length = p.glitchNext() - now();
        ASSERT_LE(length, 0.4 + 1e-3); // the longest step
        if (p.glitchMode() == 4)
        {
            sawBlank = true;
            EXPECT_FALSE(p.lcdLit()); // the value blanks and the window dims
            EXPECT_LE(length, 0.09 + 1e-3);
        }
        if (p.glitchMode() == 3)
        {
            sawFlash = true;
            EXPECT_TRUE(p.lcdLit());
            EXPECT_LE(length, 0.09 + 1e-3);
        }
    }
    EXPECT_TRUE(sawBlank);
    EXPECT_TRUE(sawFlash);
}
