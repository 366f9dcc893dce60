/*
 * Wraps a TarnwickEditor reference and forwards to members of the editor and of its rack, meters,
 * LCD, alien, stage-three effects and animator. Tests can read state, run steps at chosen times
 * and set clocks through it. It holds only the reference, so it must not outlive the editor it was
 * made from.
 */
#pragma once

#include "PluginEditor.h"
#include "editor/SectionPlate.h"

// Test access to the editor's private state and steps.
struct TarnwickEditorProbe
{
    explicit TarnwickEditorProbe(TarnwickEditor& e) : ed(e) {}

    TarnwickEditor& ed;

    // Indexed by section number, not by position in the current order.
    SectionPlate& plate(int section) const { return *ed.plates[(size_t) section]; }
    double logoStart(int section) const { return plate(section).getLogoStart(); }
    // Puts a plate's logo t seconds into its run (negative: not running).
    void setLogoTime(int section, double t) const
    {
        // The logo start is kept in seconds on the high-resolution counter, so being t seconds
        // into the run means starting at now minus t. -1 marks a logo that is not running.
        plate(section).setLogoStart(t < 0.0 ? -1.0 : juce::Time::getMillisecondCounterHiRes() * 0.001 - t);
    }
    void paintLogo(int section, juce::Graphics& g) const { plate(section).paintLogoOnly(g); }
    const tarnwick::Order& plateOrder() const { return ed.getRack().getPlateOrder(); }
    const tarnwick::Order& dragOrder() const { return ed.getRack().getDragOrder(); }
    float yNow(int s) const { return ed.getRack().getYNow(s); }
    float yTarget(int s) const { return ed.getRack().getYTarget(s); }
    int orderIndex() const { return ed.getRack().getOrderIndex(); }
    int dragSection() const { return ed.getRack().getDragSection(); }
    float dragY() const { return ed.getRack().getDragY(); }
    float bayTop() const { return ed.getRack().getBayTop(); }
    float bayBottom() const { return ed.getRack().getBayBottom(); }

    // Takes an explicit time in milliseconds so tests set the clock each step sees.
    void step(double nowMs) const { ed.step(nowMs); }
    void tick() const { ed.tick(); }
    double total() const { return ed.total; }
    bool busy() const { return ed.busy; }
    int staleTicks() const { return ed.staleTicks; }
    float gateLamp() const { return ed.meters.getGateLamp(); }
    float grAngle() const { return ed.meters.getGrAngle(); }
    float vuAngle() const { return ed.meters.getVuAngle(); }
    float faderShown() const { return ed.faderShown; }
    juce::Rectangle<float> capRect() const { return ed.capRect(); }
    void faderMoved() const { ed.faderMoved(); }
    TarnwickEditor::FaderSlider& fader() const { return ed.fader; }

    csface::CapKnob& inputKnob() const { return ed.inputKnob; }
    csface::CapKnob& ratioKnob() const { return ed.compRatioKnob; }
    csface::HitButton& stageButton(int j) const { return ed.stageButtons[(size_t) j]; }
    csface::HitButton& loBell() const { return ed.loBellButton; }
    csface::HitButton& autoButton() const { return ed.autoButton; }
    // Rows here are the ones lcdTouch and lcdFind use.
    const std::vector<TarnwickEditor::LcdEntry>& lcdEntries() const { return ed.lcd.getEntries(); }
    int lcdFind(juce::Component* c) const { return ed.lcd.find(c); }
    void lcdTouch(int row, bool held) const { ed.lcdTouch(row, held); }
    void updateLcd() const { ed.updateLcd(); }
    const juce::String& lcdText() const { return ed.lcd.getText(); }
    const juce::String& lcdLabel() const { return ed.lcd.getLabel(); }
    bool lcdShownLit() const { return ed.lcd.shownLit(); }
    // Seconds on the same counter as the fixtures' now(); the tests pass negative values to place
    // a touch far in the past.
    void setLcdTouchTime(double t) const { ed.lcd.setTouchTime(t); }
    bool glitchOn() const { return ed.lcd.glitching(); }
    const juce::String& glitchText() const { return ed.lcd.getGlitchText(); }
    int glitchMode() const { return ed.lcd.getGlitchMode(); }
    double glitchNext() const { return ed.lcd.getGlitchNext(); }
    bool lcdLit() const { return ed.lcd.isLit(); }
    // The LCD tests call this before updateLcd so that update starts a new glitch step.
    void expireGlitch() const { ed.lcd.expireGlitch(); }

    const std::vector<juce::String>& poseNames() const { return ed.alien.getPoseNames(); }
    int blinkFrames() const { return ed.alien.getBlinkFrames(); }
    int glanceBase() const { return ed.alien.getGlanceBase(); }
    float nextBlink() const { return ed.alien.getNextBlink(); }
    void setNextBlink(float v) const { ed.alien.setNextBlink(v); }
    void setNextGlance(float v) const { ed.alien.setNextGlance(v); }
    int pose() const { return ed.alien.getPose(); }
    float alienFade() const { return ed.alien.getFade(); }
    bool alienRunning() const { return ed.alien.running(); }
    float feelerL() const { return ed.alien.getFeelerL(); }
    float feelerR() const { return ed.alien.getFeelerR(); }

    bool stage3On() const { return ed.stage3Effects.isOn(); }
    // Maps a fixed set of names to the editor's layer indices; any other name gives -1.
    int layerIndex(const char* which) const
    {
        const juce::String w(which);
        if (w == "scorch") return ed.scorchLayer;
        if (w == "lamp") return ed.lampLayer;
        if (w == "gateLed") return ed.gateLedLayer;
        if (w == "driveIn") return ed.driveInLayer;
        if (w == "loBell") return ed.loBellLayer;
        if (w == "auto") return ed.autoLayer;
        if (w == "stage1") return ed.stageLayers[0];
        if (w == "stage2") return ed.stageLayers[1];
        if (w == "stage3") return ed.stageLayers[2];
        return -1;
    }
    // The animator's current timer period in milliseconds. stopClock halts the timer so only
    // explicit steps advance state.
    int interval() const { return ed.animator.getTimerInterval(); }
    void stopClock() const { ed.animator.stopTimer(); }

    // Swaps the product's manifest layers for a test's own; rects are looked
    // up afresh afterwards.
    void setManifestLayers(std::vector<juce::var> layers) const
    {
        ed.skin.manifest.layers = std::move(layers);
        // Components keep their bounds until resized runs again, so callers call it after
        // swapping.
        ed.rectCache.clear();
    }
    // Returns a copy, which tests keep to restore the product's layers afterwards.
    std::vector<juce::var> manifestLayers() const { return ed.skin.manifest.layers; }
};
