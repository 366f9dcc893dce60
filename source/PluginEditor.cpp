/*
 * Builds the editor's control surface and runs its animation clock. The constructor makes the
 * knobs and buttons and ties each one to its parameter. It then fills the five section plates with
 * lit layers, pieces, pressable bell areas and logos, lists every control for the LCD, and hands
 * the plates to the rack before the clock starts. Every clock tick goes through tick() and step(),
 * which advance the rack glide, the lit layers, the meters, the logos, the alien figure and the
 * stage-3 effects. Together these steps decide `busy`, which updateAnimation() passes to the clock
 * to set its next rate. Mouse events from any child come back to the editor and are turned into
 * LCD touches.
 */
#include "PluginEditor.h"

#include "ParameterTable.h"
#include "editor/ArtNames.h"
#include "editor/ArtSet.h"
#include "editor/CapHit.h"
#include "editor/KeyboardCue.h"
#include "editor/SectionNames.h"
#include "editor/SectionPlate.h"

namespace P = tarnwick::params;
namespace artLayer = tarnwick::art::layers;
namespace artRect = tarnwick::art::rects;

namespace
{
// Makes a toggle that doesn't take keyboard focus when clicked, and uses the same title as its
// accessible description. The bell and Auto buttons use it; the stage buttons are set up inline
// because their titles come from the parameter's value strings.
void setUpButton(juce::Button& button, const juce::String& title, const juce::String& help)
{
    button.setClickingTogglesState(true);
    button.setMouseClickGrabsKeyboardFocus(false);
    button.setTitle(title);
    button.setDescription(title);
    button.setHelpText(help);
    button.setMouseCursor(juce::MouseCursor::PointingHandCursor);
}

// An LCD row shows its parameter under the parameter's own label.
LcdReadout::Entry lcdRow(juce::Component* component, const tarnwick::ParamSpec& parameter)
{
    return { component, parameter.id, parameter.lcdLabel };
}

// Index k means the same band in all three tables and in TarnwickProcessor::eqGainIDs/eqFreqIDs,
// from low to high, so the tables must keep the same order.
constexpr const char* bandWords[4] = { "Low", "Low-mid", "High-mid", "High" };
constexpr const char* eqGainArt[4] = { artLayer::knobEqLowGain, artLayer::knobEqLoMidGain, artLayer::knobEqHiMidGain,
                                       artLayer::knobEqHighGain };
constexpr const char* eqFreqArt[4] = { artLayer::knobEqLowFreq, artLayer::knobEqLoMidFreq, artLayer::knobEqHiMidFreq,
                                       artLayer::knobEqHighFreq };
// Entry j is the lamp for stage j (0-based), which matches stageButtons[j] and driveStage index j.
constexpr const char* stageLitArt[3] = { artLayer::stage1Lit, artLayer::stage2Lit, artLayer::stage3Lit };
} // namespace

TarnwickEditor::TarnwickEditor(TarnwickProcessor& p)
    : vy::EditorBase(p, tarnwick::artSource(), 634, 840), processor(p),
      inputKnob(p.apvts, P::input.id, "Input"), driveKnob(p.apvts, P::drive.id, "Drive"),
      hpfKnob(p.apvts, P::hpf.id, "High-pass"), lpfKnob(p.apvts, P::lpf.id, "Low-pass"),
      gateThreshKnob(p.apvts, P::gateThr.id, "Gate threshold"), gateRangeKnob(p.apvts, P::gateRange.id, "Gate range"),
      gateAttackKnob(p.apvts, P::gateAtt.id, "Gate attack"), gateHoldKnob(p.apvts, P::gateHold.id, "Gate hold"),
      gateReleaseKnob(p.apvts, P::gateRel.id, "Gate release"), compThreshKnob(p.apvts, P::compThr.id, "Comp threshold"),
      compRatioKnob(p.apvts, P::compRatio.id, "Comp ratio"), compAttackKnob(p.apvts, P::compAtt.id, "Comp attack"),
      compReleaseKnob(p.apvts, P::compRel.id, "Comp release"), compMakeupKnob(p.apvts, P::compMakeup.id, "Makeup")
{
    auto& state = processor.apvts;

    // The attachments are declared after their buttons in the header, so they are destroyed before
    // the buttons they hold.
    loBellAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment>(state, P::eqLfBell.id,
                                                                                              loBellButton);
    hiBellAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment>(state, P::eqHfBell.id,
                                                                                              hiBellButton);
    autoAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment>(state, P::compAuto.id,
                                                                                            autoButton);
    // The overlay is added last (below), so it sits above every child. It ignores clicks, focus
    // and accessibility, so it only paints.
    overlay.setInterceptsMouseClicks(false, false);
    overlay.setAccessible(false);
    overlay.setWantsKeyboardFocus(false);

    // Plate ids 0 to 4 are used below as drive, filters, gate, EQ and compressor. A logo start
    // sets logoRunning and reschedules the clock at once, so the logo animates even if the clock
    // had slowed down.
    for (int id = 0; id < 5; ++id)
    {
        plates[(size_t) id] = std::make_unique<SectionPlate>(canvas, rack, id, state);
        plates[(size_t) id]->onLogoStart = [this]
        {
            logoRunning = true;
            updateAnimation();
        };
        addAndMakeVisible(*plates[(size_t) id]);
    }

    // eqKnobs holds the gains at 0 to 3 and the frequencies at 4 to 7; band k is at k and k + 4.
    // For example, eqKnobs[5] is the Low-mid frequency, and the LCD rows below rely on this
    // layout.
    for (int k = 0; k < 4; ++k)
    {
        eqKnobs[(size_t) k] = std::make_unique<csface::CapKnob>(state, TarnwickProcessor::eqGainIDs[k],
                                                                juce::String(bandWords[k]) + " gain");
        eqKnobs[(size_t) k + 4] = std::make_unique<csface::CapKnob>(state, TarnwickProcessor::eqFreqIDs[k],
                                                                    juce::String(bandWords[k]) + " frequency");
    }

    // Gives a knob its art layer from the skin, turns off its value window, makes it focusable and
    // links its default-return to the parameter looked up by id.
    auto setUpKnob = [this](csface::CapKnob& knob, const char* id, const char* art, const juce::String& help)
    {
        knob.setSkin(&skin, art);
        knob.setValueWindowEnabled(false);
        knob.slider.setHelpText(help);
        knob.slider.setWantsKeyboardFocus(true);
        knob.slider.setMouseCursor(juce::MouseCursor::PointingHandCursor);
        vy::setDefaultReturn(knob.slider, processor.apvts.getParameter(id));
    };
    setUpKnob(inputKnob, P::input.id, artLayer::knobInput,
              juce::String("Level into the strip, before everything: how hard the drive, gate and compressor are hit. ")
                  + "Double-click" + " to reset.");
    setUpKnob(driveKnob, P::drive.id, artLayer::knobDrive,
              "How hard the chosen stage is driven. At 0 the drive is out of the path. It gets louder as it is turned "
              "up, by no more than about 6 dB.");
    setUpKnob(hpfKnob, P::hpf.id, artLayer::knobHpf,
              "High-pass filter, 12 dB per octave, 25 Hz to 3.15 kHz. Fully left is Off.");
    setUpKnob(lpfKnob, P::lpf.id, artLayer::knobLpf,
              "Low-pass filter, 12 dB per octave, 160 Hz to 20 kHz. Fully right is Off.");
    setUpKnob(gateThreshKnob, P::gateThr.id, artLayer::knobGateThresh, "Where the gate opens. It closes 4 dB below.");
    setUpKnob(gateRangeKnob, P::gateRange.id, artLayer::knobGateRange,
              "How far the signal drops when the gate is closed. 80 dB is effectively shut.");
    setUpKnob(gateAttackKnob, P::gateAtt.id, artLayer::knobGateAttack, "How fast the gate opens.");
    setUpKnob(gateHoldKnob, P::gateHold.id, artLayer::knobGateHold,
              "How long the gate stays open after the signal falls below the threshold.");
    setUpKnob(gateReleaseKnob, P::gateRel.id, artLayer::knobGateRelease, "How fast the gate closes after the hold.");
    for (int k = 0; k < 4; ++k)
    {
        setUpKnob(*eqKnobs[(size_t) k], TarnwickProcessor::eqGainIDs[k], eqGainArt[k],
                  juce::String(bandWords[k]) + " band gain, plus or minus 15 dB. The bandwidth narrows as the gain goes up.");
        setUpKnob(*eqKnobs[(size_t) k + 4], TarnwickProcessor::eqFreqIDs[k], eqFreqArt[k],
                  juce::String(bandWords[k]) + " band frequency.");
    }
    setUpKnob(compThreshKnob, P::compThr.id, artLayer::knobCompThresh,
              "Where compression starts. Soft knee, 6 dB wide.");
    setUpKnob(compRatioKnob, P::compRatio.id, artLayer::knobCompRatio, "How hard it compresses above the threshold.");
    setUpKnob(compAttackKnob, P::compAtt.id, artLayer::knobCompAttack, "How fast the compressor reacts to a peak.");
    setUpKnob(compReleaseKnob, P::compRel.id, artLayer::knobCompRelease, "How fast it lets go.");
    setUpKnob(compMakeupKnob, P::compMakeup.id, artLayer::knobCompMakeup,
              "With Auto off, the make-up gain. With Auto on, a trim on top of the automatic level: 0 dB means as loud "
              "as it went in.");

    setUpButton(loBellButton, "Low bell", "Low band: bell instead of shelf.");
    setUpButton(hiBellButton, "High bell", "High band: bell instead of shelf.");
    setUpButton(autoButton, "Auto makeup",
                "Automatic make-up: holds the loudness as Threshold and Ratio move. Makeup then trims from there.");

    // All three stage buttons are marked with the single driveStage parameter.
    vy::markControlParameter(loBellButton, processor.apvts.getParameter(P::eqLfBell.id));
    vy::markControlParameter(hiBellButton, processor.apvts.getParameter(P::eqHfBell.id));
    vy::markControlParameter(autoButton, processor.apvts.getParameter(P::compAuto.id));
    for (auto& b : stageButtons)
        vy::markControlParameter(b, processor.apvts.getParameter(P::driveStage.id));

    // If driveStage isn't found, the stage buttons stay unset and stageAttachment stays null,
    // which the onClick guard checks for. texts[j] needs the parameter to have at least three
    // value strings.
    if (auto* stage = state.getParameter(P::driveStage.id))
    {
        const auto texts = stage->getAllValueStrings();
        for (int j = 0; j < 3; ++j)
        {
            auto& b = stageButtons[(size_t) j];
            b.setClickingTogglesState(true);
            b.setMouseClickGrabsKeyboardFocus(false);
            b.setTitle("Stage " + texts[j]);
            b.setDescription("Drive stage: " + texts[j]);
            b.setHelpText("Which circuit is driven. 1: the input transformer, soft and warm, lows first. 2: the line "
                          "amp run hot, harder and brighter. 3: the console breaks.");
            b.setMouseCursor(juce::MouseCursor::PointingHandCursor);
            // The three buttons share one radio group, so turning one on turns the others off.
            b.setRadioGroupId(17235);
            b.addKeyListener(&stageKeys);
            b.onClick = [this, j]
            {
                // Only the button that turns on sends a value; the button the radio group turns
                // off fails the toggle check. The value sent is the index, so clicking Stage 3
                // sends 2.0f as one whole gesture.
                if (stageButtons[(size_t) j].getToggleState() && stageAttachment != nullptr)
                    stageAttachment->setValueAsCompleteGesture((float) j);
            };
        }
        // Parameter to buttons: the value is rounded half-even and only that index is lit, without
        // notification, so onClick doesn't send the value back. For example, 1.0 lights
        // stageButtons[1]; a value rounding outside 0 to 2 lights none.
        stageAttachment = std::make_unique<juce::ParameterAttachment>(
            *stage,
            [this](float v)
            {
                const int lit = tarnwick::roundHalfEven(v);
                for (int j = 0; j < 3; ++j)
                    stageButtons[(size_t) j].setToggleState(j == lit, juce::dontSendNotification);
            },
            state.undoManager);
        // Shows the parameter's current value on the buttons before anything changes.
        stageAttachment->sendInitialUpdate();
    }

    // Plates: layers, pieces, pressables and logos.
    auto& drive = *plates[0];
    // The scorch, lamp and gate LED layer indices are kept so step() can set their levels. The
    // other lit layers follow their parameters, and stage j's lamp is given driveStage with index
    // j.
    scorchLayer = drive.addLayer(artLayer::s3Scorch);
    drive.addLitLayer(artLayer::driveInLit, P::driveIn.id);
    for (int j = 0; j < 3; ++j)
        drive.addLitLayer(stageLitArt[j], P::driveStage.id, j);
    lampLayer = drive.addLayer(artLayer::s3Lamp);
    drive.addPiece(driveKnob, artLayer::knobDrive, true);
    for (int j = 0; j < 3; ++j)
        drive.addPiece(stageButtons[(size_t) j], stageLitArt[j], false);

    auto& filters = *plates[1];
    filters.addLitLayer(artLayer::filtersInLit, P::filtIn.id);
    filters.addPiece(hpfKnob, artLayer::knobHpf, true);
    filters.addPiece(lpfKnob, artLayer::knobLpf, true);

    auto& gate = *plates[2];
    gate.addLitLayer(artLayer::gateInLit, P::gateIn.id);
    gateLedLayer = gate.addLayer(artLayer::gateLedLit);
    gate.addPiece(gateThreshKnob, artLayer::knobGateThresh, true);
    gate.addPiece(gateRangeKnob, artLayer::knobGateRange, true);
    gate.addPiece(gateAttackKnob, artLayer::knobGateAttack, true);
    gate.addPiece(gateHoldKnob, artLayer::knobGateHold, true);
    gate.addPiece(gateReleaseKnob, artLayer::knobGateRelease, true);

    auto& eq = *plates[3];
    eq.addLitLayer(artLayer::eqInLit, P::eqIn.id);
    eq.addLitLayer(artLayer::loBellOn, P::eqLfBell.id);
    eq.addLitLayer(artLayer::hiBellOn, P::eqHfBell.id);
    eq.addPiece(loBellButton, artRect::loBellHit, false);
    for (int k = 0; k < 4; ++k)
    {
        eq.addPiece(*eqKnobs[(size_t) k], eqGainArt[k], true);
        eq.addPiece(*eqKnobs[(size_t) k + 4], eqFreqArt[k], true);
    }
    eq.addPiece(hiBellButton, artRect::hiBellHit, false);

    // A bell's pressable area runs from the top of its held-down art to the
    // bottom of its hit area.
    auto pressArea = [this](const char* hitName, const char* downName)
    {
        // Example: hit at y 100 with height 20 (bottom 120) and down art at y 90 gives y 90,
        // height 30. If the down art starts below the hit bottom, the height clamps to 0.
        const auto hit = rect(hitName), down = rect(downName);
        return juce::Rectangle<float>(hit.getX(), down.getY(), hit.getWidth(),
                                      juce::jmax(0.0f, hit.getBottom() - down.getY()));
    };
    eq.addPressable(loBellButton, pressArea(artRect::loBellHit, artLayer::loBellDown), artLayer::loBellDown);
    eq.addPressable(hiBellButton, pressArea(artRect::hiBellHit, artLayer::hiBellDown), artLayer::hiBellDown);

    plates[0]->setLogo(SectionPlate::Logo::potLid, artRect::logoBrazzleHit, { artLayer::logoBrazzleLid });
    plates[2]->setLogo(SectionPlate::Logo::tollArm, artRect::logoTollHit, { artLayer::logoTollArm });
    plates[1]->setLogo(SectionPlate::Logo::sieve, artRect::logoSieveHit, { artLayer::logoSieve });
    plates[3]->setLogo(SectionPlate::Logo::tilt, artRect::logoTiltHit, { artLayer::logoTiltFigure });
    plates[4]->setLogo(SectionPlate::Logo::vice, artRect::logoViceHit,
                       { artLayer::logoViceBody, artLayer::logoViceHandle, artLayer::logoViceKnob,
                         artLayer::logoViceHub });

    auto& comp = *plates[4];
    comp.addLitLayer(artLayer::compInLit, P::compIn.id);
    comp.addLitLayer(artLayer::autoLit, P::compAuto.id);
    comp.addPiece(compThreshKnob, artLayer::knobCompThresh, true);
    comp.addPiece(compRatioKnob, artLayer::knobCompRatio, true);
    comp.addPiece(compAttackKnob, artLayer::knobCompAttack, true);
    comp.addPiece(compReleaseKnob, artLayer::knobCompRelease, true);
    comp.addPiece(compMakeupKnob, artLayer::knobCompMakeup, true);
    comp.addPiece(autoButton, artLayer::autoLit, false);

    addAndMakeVisible(inputKnob);

    addAndMakeVisible(outputFader.getSlider());

    // Each row pairs a component with the parameter it shows, and lcd.find() in lcdMouse() looks
    // rows up by these pointers. The three stage buttons share driveStage, and each plate's In
    // button gets its own row.
    lcd.setEntries({
        lcdRow(&inputKnob, P::input),
        lcdRow(&driveKnob, P::drive),
        lcdRow(&stageButtons[0], P::driveStage),
        lcdRow(&stageButtons[1], P::driveStage),
        lcdRow(&stageButtons[2], P::driveStage),
        lcdRow(&plates[0]->getInButton(), P::driveIn),
        lcdRow(&hpfKnob, P::hpf),
        lcdRow(&lpfKnob, P::lpf),
        lcdRow(&plates[1]->getInButton(), P::filtIn),
        lcdRow(&gateThreshKnob, P::gateThr),
        lcdRow(&gateRangeKnob, P::gateRange),
        lcdRow(&gateAttackKnob, P::gateAtt),
        lcdRow(&gateHoldKnob, P::gateHold),
        lcdRow(&gateReleaseKnob, P::gateRel),
        lcdRow(&plates[2]->getInButton(), P::gateIn),
        lcdRow(eqKnobs[0].get(), P::eqLfGain),
        lcdRow(eqKnobs[1].get(), P::eqLmfGain),
        lcdRow(eqKnobs[2].get(), P::eqHmfGain),
        lcdRow(eqKnobs[3].get(), P::eqHfGain),
        lcdRow(eqKnobs[4].get(), P::eqLfFreq),
        lcdRow(eqKnobs[5].get(), P::eqLmfFreq),
        lcdRow(eqKnobs[6].get(), P::eqHmfFreq),
        lcdRow(eqKnobs[7].get(), P::eqHfFreq),
        lcdRow(&loBellButton, P::eqLfBell),
        lcdRow(&hiBellButton, P::eqHfBell),
        lcdRow(&plates[3]->getInButton(), P::eqIn),
        lcdRow(&compThreshKnob, P::compThr),
        lcdRow(&compRatioKnob, P::compRatio),
        lcdRow(&compAttackKnob, P::compAtt),
        lcdRow(&compReleaseKnob, P::compRel),
        lcdRow(&compMakeupKnob, P::compMakeup),
        lcdRow(&autoButton, P::compAuto),
        lcdRow(&plates[4]->getInButton(), P::compIn),
        lcdRow(&outputFader.getSlider(), P::fader),
    });

    // The editor listens to every descendant's mouse events, so a drag on a knob reaches mouseDrag
    // here. The listener is removed in the destructor.
    addMouseListener(this, true);
    // The drag shadow starts hidden. Adding the overlay after it keeps the overlay above both the
    // shadow and the plates.
    addChildComponent(dragShadow);
    addAndMakeVisible(overlay);

    // The rack is attached only once all five plates, the shadow and the overlay exist and are
    // children.
    rack.attach({ plates[0].get(), plates[1].get(), plates[2].get(), plates[3].get(), plates[4].get() }, dragShadow,
                overlay);
    inputKnob.setExplicitFocusOrder(1);
    outputFader.getSlider().setExplicitFocusOrder(7);

    // Syncs lamps and the LCD before the clock starts, so the first paint shows the current state.
    updateLitLayers();
    updateLcd();

    clock.onTick = [this] { tick(); };
    clock.start();

    setDefaultSize();

    // Whatever the format that loads this module adds: the editor does not ask
    // which format it is in.
    formatAddOn = vy::plugin::makeEditorAddOn(*this);
}

TarnwickEditor::~TarnwickEditor()
{
    // The clock stops first so no tick runs while members are being torn down. The self mouse
    // listener and the stage key listeners are removed afterwards.
    clock.stop();
    removeMouseListener(this);
    for (auto& b : stageButtons)
        b.removeKeyListener(&stageKeys);
}

//==============================================================================
float TarnwickEditor::param(const char* id) const
{
    // Reads the parameter's atomic raw value.
    return processor.apvts.getRawParameterValue(id)->load();
}

void TarnwickEditor::replaceManifestLayers(std::vector<juce::var> layers)
{
    skin.manifest.layers = std::move(layers);
    // New layers can move any rect, so the canvas's cached rects are cleared and rect() looks them
    // up again.
    canvas.forgetRects();
}

//==============================================================================
void TarnwickEditor::layoutContent(juce::Rectangle<int>)
{
    // The overlay covers the whole editor so it can paint smoke, needles and sparks anywhere.
    overlay.setBounds(getLocalBounds());

    // The input knob sits on its art rect in screen units, grown by knobMargin on every side and
    // rounded to whole pixels.
    inputKnob.setBounds(toScreen(rect(artLayer::knobInput)).expanded((float) csface::knobMargin).toNearestInt());

    outputFader.place();

    rack.place();
}

void TarnwickEditor::paint(juce::Graphics& g)
{
    vy::EditorBase::paint(g);
    alien.paint(g);

    // The LCD is painted only when the repainted area meets its rect, so repaints elsewhere skip
    // it.
    if (canvas.clipMeets(g, rect(artRect::lcd)))
        lcd.paint(g);
}

//==============================================================================
bool TarnwickEditor::stage3() const
{
    // Stage 3 counts only when driveStage rounds to index 2 and the drive section is in. For
    // example, a value of 2.4 with driveIn at 1.0 gives true; with driveIn at 0 it gives false.
    return tarnwick::roundHalfEven(param(P::driveStage.id)) == 2 && param(P::driveIn.id) > 0.5f;
}

float TarnwickEditor::driveOffsetY() const
{
    // This is 0 when the drive plate is at its design position. Smoke and sparks use it to follow
    // the plate while the rack moves it.
    return plates[0]->getCurrentY() - plates[0]->getDesignRect().getY();
}

void TarnwickEditor::paintOverlay(juce::Graphics& g)
{
    // Paint order: fader, then smoke under the meters, then sparks over the needles.
    outputFader.paint(g);

    const float off = driveOffsetY();
    stage3Effects.paintSmoke(g, clock.getTotal(), off);

    meters.paint(g);

    stage3Effects.paintSparks(g, off);
}

void TarnwickEditor::lcdTouch(int row, bool held)
{
    // The time is passed in seconds; the LCD is updated only when touch() reports a change.
    if (lcd.touch(row, held, juce::Time::getMillisecondCounterHiRes() * 0.001))
        updateLcd();
}

void TarnwickEditor::lcdMouse(const juce::MouseEvent& e, bool held)
{
    // Events on the editor itself, or with no component, match no LCD row.
    if (e.eventComponent == nullptr || e.eventComponent == this)
        return;
    lcdTouch(lcd.find(e.eventComponent), held);
}

void TarnwickEditor::updateLcd()
{
    // The LCD gets the time in seconds, whether any mouse button is down, the focused component
    // and the stage-3 flag, because it reads none of these itself.
    lcd.update({ juce::Time::getMillisecondCounterHiRes() * 0.001,
                 juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown(),
                 juce::Component::getCurrentlyFocusedComponent(), stage3() });
}

void TarnwickEditor::mouseDown(const juce::MouseEvent& e)
{
    lcdMouse(e, true);
}

void TarnwickEditor::mouseDrag(const juce::MouseEvent& e)
{
    lcdMouse(e, true);
}

void TarnwickEditor::mouseUp(const juce::MouseEvent& e)
{
    lcdMouse(e, false);
}

void TarnwickEditor::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails&)
{
    // A wheel move counts as a touch that isn't held, like a mouse-up.
    lcdMouse(e, false);
}

void TarnwickEditor::updateLitLayers()
{
    for (auto& plate : plates)
        plate->updateLitLayers();
}

//==============================================================================
// The clock: each tick steps the parts in turn and re-chooses its own rate
// from what is still moving.
void TarnwickEditor::updateAnimation()
{
    // The clock's rate depends on whether the editor is showing, whether the alien is active,
    // whether a logo is running and the busy flag from the last step.
    clock.reschedule(isShowing(), alien.active(), logoRunning, busy);
}

void TarnwickEditor::visibilityChanged()
{
    updateAnimation();
}

void TarnwickEditor::parentHierarchyChanged()
{
    // The base class goes first. Being added to or removed from a window changes isShowing(), so
    // the clock is rescheduled afterwards.
    vy::EditorBase::parentHierarchyChanged();
    updateAnimation();
}

void TarnwickEditor::tick()
{
    // The clock is rescheduled before the visibility check, so even a hidden editor keeps getting
    // its rate recalculated.
    updateAnimation();
    if (!isShowing())
        return; // hidden: nothing advances, polls or repaints
    step(juce::Time::getMillisecondCounterHiRes());
}

void TarnwickEditor::step(double nowMs)
{
    const float dt = clock.advance(nowMs);
    // The processor raises blockCounter once per block in publishMeters(). BlockWatch compares it
    // with the last count to tell whether audio is flowing.
    const bool live = blocks.live(processor.blockCounter.load());

    // The rack picks up the order parameter first, then glides the plates. Its result says whether
    // a plate is still moving.
    rack.followParameter();
    const bool rackBusy = rack.glide(dt);

    // Lamps are refreshed before stage3() and the meters read the same parameter state.
    updateLitLayers();
    const bool s3 = stage3();

    const bool compIn = param(P::compIn.id) > 0.5f;
    // The meters get the gate and compressor reduction and the output power that the processor
    // stored. The gate lamp level they work out then drives plate 2's LED layer.
    const bool metersBusy = meters.step(dt, { live, compIn, s3, processor.gateGrDb.load(), processor.compGrDb.load(),
                                              processor.outputPower.load() });
    plates[2]->setLevel(gateLedLayer, meters.getGateLamp());
    outputFader.follow();
    updateLcd();

    if (logoRunning)
    {
        // logoRunning stays true only while at least one plate's logoTick() returns true. Once all
        // logos finish, they stop keeping the clock fast.
        logoRunning = false;
        const double now = nowMs * 0.001;
        for (auto& plate : plates)
            if (plate->logoTick(now))
                logoRunning = true;
    }

    const bool alienRunning = alien.step(dt, clock.getTotal());

    // While the stage-3 effects are running, the scorch is fully on, the lamp follows the effects
    // and busy is forced on. The early return skips the general busy check below.
    if (stage3Effects.step(dt, s3, driveOffsetY()))
    {
        plates[0]->setLevel(scorchLayer, 1.0f);
        plates[0]->setLevel(lampLayer, stage3Effects.getLampLevel());
        busy = true;
        return;
    }
    plates[0]->setLevel(scorchLayer, 0.0f);
    plates[0]->setLevel(lampLayer, 0.0f);

    // busy is true while anything is still moving or the LCD shows a lit row; updateAnimation()
    // reads it on the next tick.
    busy = rackBusy || alienRunning || metersBusy || lcd.shownLit();
}
