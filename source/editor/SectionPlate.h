#pragma once

#include "DesignSpace.h"
#include "DragHandle.h"
#include "HitButton.h"
#include "PlateLogo.h"
#include "PlatePlacement.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

// One hardware-like unit of the rack. Everything on it is placed in design
// pixels at its home position and shifted with the plate when it moves.
class SectionPlate : public juce::Component
{
public:
    using Logo = PlateLogo::Kind;

    SectionPlate(DesignSpace& space, RackReorder& rack, int section, juce::AudioProcessorValueTreeState& state);
    ~SectionPlate() override;

    void mouseDown(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    void addPiece(juce::Component& component, const juce::String& name, bool padded);
    void addPressable(juce::Button& button, juce::Rectangle<float> hit, const juce::String& downName);
    int addLayer(const juce::String& name);
    // A layer lit while its parameter is on or, with `choice` >= 0, while the
    // parameter holds that choice; returns the layer's index.
    int addLitLayer(const juce::String& name, const char* paramId, int choice = -1);
    // The lit layers follow their parameters.
    void updateLitLayers();
    void setLevel(int index, float level);
    float getLevel(int index) const;
    // The index of the layer with that art name, or -1.
    int findLayer(const juce::String& name) const;

    juce::Rectangle<float> toLocal(juce::Rectangle<float> design) const;
    // Where design pixels land on the plate as it stands now.
    PlatePlacement placement() const;

    void setLogo(Logo kind, const juce::String& hitName, const juce::StringArray& names);
    // Repaints a running logo's frame and ends its run after its length; whether it still runs.
    bool logoTick(double now);
    PlateLogo& getLogo() { return logo; }
    const PlateLogo& getLogo() const { return logo; }

    DragHandle& getHandle() { return handle; }
    juce::Button& getInButton() { return inButton; }
    juce::Rectangle<float> getDesignRect() const { return designRect; }
    float getCurrentY() const { return currentY; }
    void setCurrentY(float y) { currentY = y; }

    // Called when a click starts the logo's run, so the clock speeds up.
    std::function<void()> onLogoStart;

private:
    struct Piece
    {
        juce::Component* component;
        juce::String name;
        bool padded;
    };

    struct Pressable
    {
        juce::Button* button;
        juce::Rectangle<float> area;
        double pressedUntilMs;
        juce::String downName;
    };

    struct LitSwitch
    {
        int layer;
        const std::atomic<float>* value;
        int choice;
    };

    struct Layer
    {
        juce::String name;
        juce::Rectangle<float> bounds;
        float level;
    };

    juce::Rectangle<int> localEnclosing(juce::Rectangle<float> design) const;
    void repaintPressable(const Pressable& p);
    void repaintWhenPressEnds(size_t index, double dueMs); // dueMs: the millisecond counter's time
    void paintPlate(juce::Graphics& g, float pixelScale);

    DragHandle handle;
    csface::HitButton inButton;
    int section;
    juce::Rectangle<float> designRect;
    float currentY;
    DesignSpace& space;
    juce::AudioProcessorValueTreeState& state;
    std::vector<Piece> pieces;
    std::vector<Pressable> pressables;
    std::vector<Layer> layers;
    std::vector<LitSwitch> litSwitches;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> inAttachment;
    PlateLogo logo;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SectionPlate)
};
