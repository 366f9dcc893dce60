/*
 * Gives tests one object that forwards to the editor's public accessors and to those of its
 * plates, rack, meters, output fader, LCD, figure and clock. It holds only a reference to the
 * editor, so it is cheap to build per call, and it must not be used once that editor is destroyed
 * (EditorFixture::open replaces it). Nothing is cached, and each getter reads live state. A few
 * helpers do more than forward: back-dating a logo run from the high-resolution clock, finding
 * controls through the LCD's rows, and mapping short names to plate layer indices.
 */
#pragma once

#include "PluginEditor.h"
#include "editor/ArtNames.h"
#include "editor/SectionPlate.h"

#include <stdexcept>

// Test shorthand over the editor's public faces and those of its parts: no
// private access, just the paths tests take often, in one place.
struct EditorTestAccess
{
    explicit EditorTestAccess(TarnwickEditor& e) : ed(e) {}

    // Referenced, not owned: the fixture's unique_ptr owns the editor, and this object is only
    // valid while that editor lives.
    TarnwickEditor& ed;

    SectionPlate& plate(int section) const { return ed.getPlate(section); }
    // The same seconds time base the logos' start and tick values use, so a start computed here
    // can be compared with getStart().
    static double nowSeconds() { return juce::Time::getMillisecondCounterHiRes() * 0.001; }
    double logoStart(int section) const { return plate(section).getLogo().getStart(); }
    // Puts a plate's logo t seconds into its run (negative: not running).
    void setLogoTime(int section, double t) const
    {
        // The logo is stopped first because start() keeps an existing start while a run is on, so
        // restarting without stop() would leave the old time. Example: t = 0.65 starts the run at
        // now - 0.65, so a paint at now shows the frame 0.65 s in.
        auto& logo = plate(section).getLogo();
        logo.stop();
        if (t >= 0.0)
            logo.start(nowSeconds() - t);
    }
    // A plate's logo painted alone, as the plate paints it now.
    void paintLogo(int section, juce::Graphics& g) const
    {
        // Painted at full opacity, at the current clock and at the plate's current placement, so
        // after setLogoTime the frame is t seconds in, plus the few milliseconds between the two
        // calls.
        plate(section).getLogo().paint(g, 1.0f, nowSeconds(), plate(section).placement());
    }
    const RackOrder& rack() const { return ed.getRack(); }
    const tarnwick::Order& plateOrder() const { return rack().getPlateOrder(); }
    const tarnwick::Order& dragOrder() const { return rack().getDragOrder(); }
    float yNow(int s) const { return rack().getYNow(s); }
    float yTarget(int s) const { return rack().getYTarget(s); }
    int orderIndex() const { return rack().getOrderIndex(); }
    int dragSection() const { return rack().getDragSection(); }
    float dragY() const { return rack().getDragY(); }
    float bayTop() const { return rack().getBayTop(); }
    float bayBottom() const { return rack().getBayBottom(); }

    void step(double nowMs) const { ed.step(nowMs); }
    void tick() const { ed.tick(); }
    double total() const { return ed.getTotal(); }
    bool busy() const { return ed.isBusy(); }
    int staleTicks() const { return ed.getStaleTicks(); }
    float gateLamp() const { return ed.getMeters().getGateLamp(); }
    float grAngle() const { return ed.getMeters().getGrAngle(); }
    float vuAngle() const { return ed.getMeters().getVuAngle(); }
    float faderShown() const { return ed.getOutputFader().getShown(); }
    juce::Rectangle<float> capRect() const { return ed.getOutputFader().capRect(); }
    void faderMoved() const { ed.getOutputFader().follow(); }
    OutputFader::Slider& fader() const { return ed.getOutputFader().getSlider(); }

    // The controls, found through the LCD's rows (the n-th row of a parameter).
    juce::Component& control(const char* paramId, int n = 0) const
    {
        // n is counted down on each matching row, so n = 1 skips the first row of that parameter
        // and returns the second; rows of other parameters do not consume it.
        for (const auto& entry : lcdEntries())
            if (juce::String(entry.paramId) == paramId && n-- == 0)
                return *entry.component;
        // Throwing instead of returning a null reference makes a wrong id or too large an n fail
        // the test at once.
        throw std::logic_error("no LCD row for the control");
    }
    // The control a parameter's drag works: its knob, or the fader.
    juce::Component& dragged(const char* paramId) const
    {
        // The fader is special-cased as "fader" and is cast to Component so both branches of the
        // conditional have one type.
        return juce::String(paramId) == "fader" ? static_cast<juce::Component&>(fader()) : control(paramId);
    }
    // dynamic_cast on a reference throws std::bad_cast if the row's component is another kind, so
    // a mismatch surfaces as an exception.
    csface::CapKnob& inputKnob() const { return dynamic_cast<csface::CapKnob&>(control("input")); }
    csface::CapKnob& ratioKnob() const { return dynamic_cast<csface::CapKnob&>(control("comp_ratio")); }
    csface::HitButton& stageButton(int j) const { return dynamic_cast<csface::HitButton&>(control("drive_stage", j)); }
    csface::HitButton& loBell() const { return dynamic_cast<csface::HitButton&>(control("eq_lf_bell")); }
    csface::HitButton& autoButton() const { return dynamic_cast<csface::HitButton&>(control("comp_auto")); }

    const std::vector<TarnwickEditor::LcdEntry>& lcdEntries() const { return ed.getLcd().getEntries(); }
    int lcdFind(juce::Component* c) const { return ed.getLcd().find(c); }
    void lcdTouch(int row, bool held) const { ed.lcdTouch(row, held); }
    void updateLcd() const { ed.updateLcd(); }
    const juce::String& lcdText() const { return ed.getLcd().getText(); }
    const juce::String& lcdLabel() const { return ed.getLcd().getLabel(); }
    bool lcdShownLit() const { return ed.getLcd().shownLit(); }
    void setLcdTouchTime(double t) const { ed.getLcd().setTouchTime(t); }
    bool glitchOn() const { return ed.getLcd().glitching(); }
    const juce::String& glitchText() const { return ed.getLcd().getGlitchText(); }
    int glitchMode() const { return ed.getLcd().getGlitchMode(); }
    double glitchNext() const { return ed.getLcd().getGlitchNext(); }
    bool lcdLit() const { return ed.getLcd().isLit(); }
    void expireGlitch() const { ed.getLcd().expireGlitch(); }

    const AlienFigure& alien() const { return ed.getAlien(); }
    const std::vector<juce::String>& poseNames() const { return alien().getPoseNames(); }
    int blinkFrames() const { return alien().getBlinkFrames(); }
    int glanceBase() const { return alien().getGlanceBase(); }
    float nextBlink() const { return alien().getNextBlink(); }
    // Goes through the non-const editor, because alien() hands out only a const figure.
    void setNextBlink(float v) const { ed.getAlien().setNextBlink(v); }
    void setNextGlance(float v) const { ed.getAlien().setNextGlance(v); }
    int pose() const { return alien().getPose(); }
    float alienFade() const { return alien().getFade(); }
    bool alienRunning() const { return alien().running(); }
    float feelerL() const { return alien().getFeelerL(); }
    float feelerR() const { return alien().getFeelerR(); }

    bool stage3On() const { return ed.getStage3Effects().isOn(); }
    // A plate layer's index by a short name (its plate is the caller's to know).
    int layerIndex(const char* which) const
    {
        // Each short name picks the plate (section) whose layers are searched and the art layer
        // name to search for.
        struct Named
        {
            const char* which;
            int section;
            const char* art;
        };
        namespace layers = tarnwick::art::layers;
        // Built once, on first call; scorch, lamp, the drive input and the three stage lamps are
        // all looked up on section 0.
        static const Named named[] = { { "scorch", 0, layers::s3Scorch },    { "lamp", 0, layers::s3Lamp },
                                       { "gateLed", 2, layers::gateLedLit }, { "driveIn", 0, layers::driveInLit },
                                       { "loBell", 3, layers::loBellOn },    { "auto", 4, layers::autoLit },
                                       { "stage1", 0, layers::stage1Lit },   { "stage2", 0, layers::stage2Lit },
                                       { "stage3", 0, layers::stage3Lit } };
        for (const auto& n : named)
            if (juce::String(which) == n.which)
                return plate(n.section).findLayer(n.art);
        // An unknown short name gives -1 without touching any plate.
        return -1;
    }
    int interval() const { return ed.getClockInterval(); }
    void stopClock() const { ed.stopClock(); }

    void setManifestLayers(std::vector<juce::var> layers) const { ed.replaceManifestLayers(std::move(layers)); }
    // Returns a copy of the skin's layer list, so a test can edit it and hand it back through
    // setManifestLayers.
    std::vector<juce::var> manifestLayers() const { return ed.getSkin().manifest.layers; }
};
