#pragma once

#include "ParameterTable.h"
#include "PluginProcessor.h"
#include "EditorAddOn.h"
#include "VyCommon.h"
#include "editor/AlienFigure.h"
#include "editor/CapKnob.h"
#include "editor/DesignCanvas.h"
#include "editor/DragShadow.h"
#include "editor/AnimationClock.h"
#include "editor/EditorMath.h"
#include "editor/HitButton.h"
#include "editor/LcdReadout.h"
#include "editor/NeedleMeters.h"
#include "editor/OutputFader.h"
#include "editor/RackOrder.h"
#include "editor/Stage3Effects.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class SectionPlate;

// The product's editor: a bitmap rack of five re-orderable section plates on
// the kit's 634 x 840 design canvas, with the fader, two needle meters, the
// LCD readout and the idle animations, all driven by one timer.
class TarnwickEditor : public vy::EditorBase
{
public:
    explicit TarnwickEditor(TarnwickProcessor& processor);
    ~TarnwickEditor() override;

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    void paint(juce::Graphics& g) override;
    void layoutContent(juce::Rectangle<int> contentArea) override;

    // Click-through child above all others that paints cap, smoke, needles, sparks.
    struct Overlay : juce::Component
    {
        explicit Overlay(TarnwickEditor& owner) : editor(owner) {}
        void paint(juce::Graphics& g) override { editor.paintOverlay(g); }
        TarnwickEditor& editor;
    };

    using LcdEntry = LcdReadout::Entry;
    using Step = AlienFigure::Step;

    // The design space shared with the plates, grips and parts, as the
    // editor's own code and its tests read it.
    juce::Rectangle<float> rect(const juce::String& name) const { return canvas.rect(name); }
    const vy::ArtImage* layer(const juce::String& name) const { return canvas.layer(name); }
    float param(const char* id) const;
    juce::Rectangle<float> toScreen(juce::Rectangle<float> design) const { return canvas.toScreen(design); }
    juce::Rectangle<int> toScreenInt(juce::Rectangle<float> design) const { return canvas.toScreenInt(design); }
    const vy::Skin& getSkin() const { return skin; }

    // The rack's order and the plates' motion (driven by the plates' grips).
    RackOrder& getRack() { return rack; }
    const RackOrder& getRack() const { return rack; }
    void updateAnimation();

    // The parts and pieces as tests and tools see them.
    SectionPlate& getPlate(int section) const { return *plates[(size_t) section]; }
    const AlienFigure& getAlien() const { return alien; }
    AlienFigure& getAlien() { return alien; }
    const NeedleMeters& getMeters() const { return meters; }
    const Stage3Effects& getStage3Effects() const { return stage3Effects; }
    const LcdReadout& getLcd() const { return lcd; }
    LcdReadout& getLcd() { return lcd; }
    OutputFader& getOutputFader() { return outputFader; }

    // The LCD's glue to the clock, the mouse and the focus.
    void lcdTouch(int row, bool held);
    void updateLcd();

    // The clock: what the timer calls, and one step at a time (ms) as a visible tick takes it.
    void tick();
    void step(double nowMs);
    double getTotal() const { return clock.getTotal(); }
    bool isBusy() const { return busy; }
    int getStaleTicks() const { return blocks.staleTicks(); }
    int getClockInterval() const { return clock.getInterval(); }
    void stopClock() { clock.stop(); }

    // Swaps the manifest's layers (art tools, tests); rects are looked up afresh.
    void replaceManifestLayers(std::vector<juce::var> layers);

private:
    void paintOverlay(juce::Graphics& g);
    // Each plate's lit layers follow their parameters.
    void updateLitLayers();
    // The LCD readout itself reads no clock, mouse or focus; the editor does.
    void lcdMouse(const juce::MouseEvent& e, bool held);
    bool stage3() const;
    // How far the drive plate sits below its home (design pixels).
    float driveOffsetY() const;

    bool logoRunning = false;

    TarnwickProcessor& processor;
    DesignCanvas canvas { *this, skin }; // holds `rectCache`

    csface::CapKnob inputKnob;
    OutputFader outputFader { canvas, processor.apvts };
    csface::CapKnob driveKnob;
    std::array<csface::HitButton, 3> stageButtons;
    vy::RadioKeys stageKeys { { &stageButtons[0], &stageButtons[1], &stageButtons[2] } };
    std::unique_ptr<juce::ParameterAttachment> stageAttachment;
    csface::CapKnob hpfKnob, lpfKnob, gateThreshKnob, gateRangeKnob, gateAttackKnob, gateHoldKnob, gateReleaseKnob;
    std::array<std::unique_ptr<csface::CapKnob>, 8> eqKnobs;
    csface::HitButton loBellButton, hiBellButton;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> loBellAttachment, hiBellAttachment;
    csface::CapKnob compThreshKnob, compRatioKnob, compAttackKnob, compReleaseKnob, compMakeupKnob;
    csface::HitButton autoButton;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> autoAttachment;
    RackOrder rack { canvas, *this, processor.apvts.getParameter(tarnwick::params::order.id) };
    std::array<std::unique_ptr<SectionPlate>, 5> plates;
    csface::DragShadow dragShadow;
    Overlay overlay { *this };

    // The layers the clock drives; the switch lamps follow their parameters on the plates.
    int scorchLayer = -1, lampLayer = -1, gateLedLayer = -1;

    bool busy = true;
    BlockWatch blocks { processor.blockCounter.load() };

    // The animated parts; they step on the clock's tick in its order.
    juce::Random animRandom;
    AlienFigure alien { canvas, animRandom };
    NeedleMeters meters { canvas };
    Stage3Effects stage3Effects { canvas, animRandom };
    LcdReadout lcd { canvas, processor.apvts, *this };
    AnimationClock clock;

    // What the plug-in format adds (the VST3's embedding rules). Last: gone
    // before any control it routes the pointer or the focus to.
    std::unique_ptr<vy::plugin::EditorAddOn> formatAddOn;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TarnwickEditor)
};
