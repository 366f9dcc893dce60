/*
 * Opens the editor on the fixture's processor and checks it as built: the parameter index each
 * control carries, accessibility titles and help texts, the LCD table, plate positions and focus
 * order for the default and a stored order, double-click defaults and alien poses. Mouse presses
 * and drags are sent straight to controls, and GestureLog records the parameter's listener
 * callbacks as strings. Each test then checks that one interaction produces a single begin and end
 * pair around its value changes.
 */
#include "EditorTestSupport.h"

#include "MouseEvents.h"

namespace
{
// Records the gestures and values a parameter goes through.
struct GestureLog : juce::AudioProcessorParameter::Listener
{
    // It listens only between construction and destruction, so its scope decides which events are
    // recorded; the first log in the stage test ends before the host change.
    explicit GestureLog(juce::AudioProcessorParameter& p) : param(p) { param.addListener(this); }
    ~GestureLog() override { param.removeListener(this); }

    // Values are written to four decimals, as entries like "set 0.5000" next to "begin" and "end".
    void parameterValueChanged(int, float v) override { events.add("set " + juce::String(v, 4)); }
    void parameterGestureChanged(int, bool starting) override { events.add(starting ? "begin" : "end"); }

    juce::AudioProcessorParameter& param;
    juce::StringArray events;
};

int indexOf(TarnwickProcessor& p, const char* id)
{
    return p.apvts.getParameter(id)->getParameterIndex();
}

int propertyOf(juce::Component& c)
{
    const auto& v = c.getProperties()[vy::controlParameterProperty()];
    // A control with no property gets -1, which no real parameter index equals.
    return v.isVoid() ? -1 : (int) v;
}
} // namespace

using EditorConstruction = EditorFixture;

TEST_F(EditorConstruction, ControlsCarryTheirParameterIndex)
{
    auto p = probe();
    EXPECT_EQ(propertyOf(p.fader()), indexOf(processor, "fader"));
    EXPECT_EQ(propertyOf(p.loBell()), indexOf(processor, "eq_lf_bell"));
    EXPECT_EQ(propertyOf(p.autoButton()), indexOf(processor, "comp_auto"));
    // All three stage buttons carry drive_stage's index, because they share that one parameter.
    for (int j = 0; j < 3; ++j)
        EXPECT_EQ(propertyOf(p.stageButton(j)), indexOf(processor, "drive_stage"));
    EXPECT_EQ(propertyOf(p.inputKnob()), indexOf(processor, "input"));
    for (int s = 0; s < 5; ++s)
    {
        // Every plate's drag handle carries the order parameter.
        EXPECT_EQ(propertyOf(p.plate(s).getHandle()), indexOf(processor, "order"));
        EXPECT_EQ(propertyOf(p.plate(s).getInButton()), indexOf(processor, TarnwickProcessor::sectionInIDs[s]));
    }
}

TEST_F(EditorConstruction, TitlesAndHelpTexts)
{
    auto p = probe();
    EXPECT_EQ(p.stageButton(2).getTitle(), "Stage 3");
    EXPECT_EQ(p.stageButton(2).getDescription(), "Drive stage: 3");
    EXPECT_EQ(p.loBell().getTitle(), "Low bell");
    EXPECT_EQ(p.fader().getTitle(), "Fader");
    EXPECT_EQ(p.plate(3).getTitle(), "EQ section");
    EXPECT_EQ(p.plate(4).getDescription(), "Compressor section of the strip");
    EXPECT_EQ(p.plate(0).getInButton().getTitle(), "Drive in");
    EXPECT_TRUE(p.plate(3).getInButton().getHelpText().startsWith("Puts the eq section in the signal path."));
    EXPECT_EQ(p.plate(1).getHandle().getTitle(), "Filters section");
    EXPECT_TRUE(p.inputKnob().slider.getHelpText().endsWith("Double-click to reset."));
    EXPECT_EQ(p.ratioKnob().slider.getTitle(), "Comp ratio");
}

TEST_F(EditorConstruction, LcdTableHasThirtyFourRowsEndingWithTheFader)
{
    const auto& rows = probe().lcdEntries();
    ASSERT_EQ(rows.size(), 34u);
    EXPECT_STREQ(rows.front().paramId, "input");
    EXPECT_STREQ(rows.front().label, "gain");
    EXPECT_STREQ(rows[16].label, "lo mid gain");
    EXPECT_STREQ(rows[31].paramId, "comp_auto");
    EXPECT_STREQ(rows.back().paramId, "fader");
    for (const auto& row : rows)
        EXPECT_NE(processor.apvts.getParameter(row.paramId), nullptr) << row.paramId;
}

TEST_F(EditorConstruction, OpensAtRestInTheDefaultOrder)
{
    auto p = probe();
    EXPECT_EQ(p.plateOrder(), (tarnwick::Order { 0, 1, 2, 3, 4 }));
    EXPECT_FLOAT_EQ(p.bayTop(), 200.0f);
    EXPECT_FLOAT_EQ(p.bayBottom(), 687.0f);
    // The gaps give the plate heights: drive 98, filters 77, gate 80, EQ 140 and comp 592 less 595
    // plus 92 to the bay bottom, which add up to 487, the bay from 200 to 687.
    const float homes[5] = { 200.0f, 298.0f, 375.0f, 455.0f, 595.0f };
    for (int s = 0; s < 5; ++s)
    {
        EXPECT_FLOAT_EQ(p.yNow(s), homes[s]);
        EXPECT_FLOAT_EQ(p.yTarget(s), homes[s]);
        EXPECT_EQ(p.plate(s).getBounds().getY(), (int) homes[s]);
    }
    EXPECT_FLOAT_EQ(p.faderShown(), -1.0f);
    EXPECT_FLOAT_EQ(p.grAngle(), -71.8f);
}

TEST_F(EditorConstruction, StoredOrderOpensStackedAndSetsTheFocusOrder)
{
    // The order is stored before open(), so the editor is constructed with it.
    proc().set("order", 119.0f);
    open();
    auto p = probe();
    EXPECT_EQ(p.plateOrder(), (tarnwick::Order { 4, 3, 2, 1, 0 }));
    // Comp on top from the bay's top, then EQ, Gate, Filters, Drive.
    EXPECT_FLOAT_EQ(p.yNow(4), 200.0f);
    // Stacked from 200, each plate starts where the one above it ends: comp 92 tall up to 292, EQ
    // 140 up to 432, gate 80 up to 512, filters 77 up to 589.
    EXPECT_FLOAT_EQ(p.yNow(3), 292.0f);
    EXPECT_FLOAT_EQ(p.yNow(2), 432.0f);
    EXPECT_FLOAT_EQ(p.yNow(1), 512.0f);
    EXPECT_FLOAT_EQ(p.yNow(0), 589.0f);
    EXPECT_EQ(p.inputKnob().getExplicitFocusOrder(), 1);
    for (int pos = 0; pos < 5; ++pos)
        EXPECT_EQ(p.plate(4 - pos).getExplicitFocusOrder(), pos + 2);
    EXPECT_EQ(p.fader().getExplicitFocusOrder(), 7);
}

TEST_F(EditorConstruction, StageClickIsOneGestureAndRelightsTheButtons)
{
    auto p = probe();
    auto& stage = *processor.apvts.getParameter("drive_stage");
    EXPECT_TRUE(p.stageButton(0).getToggleState());
    {
        GestureLog log(stage);
        juce::Component& b = p.stageButton(2);
        const auto c = b.getLocalBounds().getCentre().toFloat();
        // A left press and a button-free release at the button's centre make one click.
        b.mouseDown(mouseAt(b, c, leftButton, c));
        b.mouseUp(mouseAt(b, c, {}, c));
        ASSERT_GE(log.events.size(), 3);
        EXPECT_EQ(log.events[0], "begin");
        EXPECT_EQ(log.events[log.events.size() - 1], "end");
    }
    // The parameter holds a 0-to-1 value, and converting it back gives the stage index.
    EXPECT_EQ(juce::roundToInt(stage.convertFrom0to1(stage.getValue())), 2);
    EXPECT_FALSE(p.stageButton(0).getToggleState());
    EXPECT_TRUE(p.stageButton(2).getToggleState());

    // A host change relights the buttons without any gesture.
    GestureLog log(stage);
    // A host-side change must relight the buttons through the listener alone, with no gesture.
    stage.setValueNotifyingHost(stage.convertTo0to1(1.0f));
    EXPECT_TRUE(p.stageButton(1).getToggleState());
    EXPECT_FALSE(p.stageButton(2).getToggleState());
    EXPECT_FALSE(log.events.contains("begin"));
}

TEST_F(EditorConstruction, KnobDragChangesTheParameterInOneGesture)
{
    auto& slider = probe().ratioKnob().slider;
    auto& ratio = *processor.apvts.getParameter("comp_ratio");
    GestureLog log(ratio);
    const auto before = ratio.getValue();
    const juce::Point<float> start(20.0f, 20.0f);
    slider.mouseDown(mouseAt(slider, start, leftButton, start));
    for (int dy = 5; dy <= 40; dy += 5)
        slider.mouseDrag(mouseAt(slider, start.translated(0.0f, (float) -dy), leftButton, start, true));
    slider.mouseUp(mouseAt(slider, start.translated(0.0f, -40.0f), {}, start, true));

    EXPECT_GT(ratio.getValue(), before);
    ASSERT_GE(log.events.size(), 3);
    EXPECT_EQ(log.events[0], "begin");
    EXPECT_EQ(log.events[log.events.size() - 1], "end");
    // The search starts at character 1, so the first "begin" at position 0 is skipped and any
    // further one would be found.
    EXPECT_EQ(log.events.joinIntoString(" ").indexOf(1, "begin"), -1); // one gesture only
}

TEST_F(EditorConstruction, DoubleClickDefaultsAreTheParameterDefaults)
{
    auto p = probe();
    EXPECT_TRUE(p.fader().isDoubleClickReturnEnabled());
    EXPECT_NEAR(p.fader().getDoubleClickReturnValue(), 0.75, 1e-6);
    EXPECT_NEAR(p.ratioKnob().slider.getDoubleClickReturnValue(), 4.0, 1e-3);
}

TEST_F(EditorConstruction, AlienPosesWithoutBlinkArtKeepTheGlances)
{
    auto p = probe();
    const auto& names = p.poseNames();
    // Poses are the rest pose, the blink frames and two glances; with four blink frames that makes
    // seven, and glanceBase is 5.
    ASSERT_EQ((int) names.size(), 1 + p.blinkFrames() + 2);
    EXPECT_EQ(names.front(), "alienRest");
    EXPECT_EQ(p.glanceBase(), 1 + p.blinkFrames());
    EXPECT_EQ(names[(size_t) p.glanceBase()], "alienGlanceLeft");
    EXPECT_EQ(names.back(), "alienGlanceRight");
    EXPECT_GE(p.nextBlink(), 3.0f);
    EXPECT_LE(p.nextBlink(), 6.0f);
}

TEST_F(EditorConstruction, PaintsAtScalesOneAndTwo)
{
    for (float scale : { 1.0f, 2.0f })
    {
        const auto image = render(scale);
        // The width is 634 at scale 1 and 1268 at scale 2.
        EXPECT_EQ(image.getWidth(), juce::roundToInt(634 * scale));
        // The background is filled: no transparent pixel left in the corner.
        EXPECT_EQ(image.getPixelAt(1, image.getHeight() - 2).getAlpha(), 255);
    }
}
