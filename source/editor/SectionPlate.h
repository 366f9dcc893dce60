#pragma once

#include "DesignSpace.h"
#include "DragHandle.h"
#include "HitButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

// One hardware-like unit of the rack. Everything on it is placed in design
// pixels at its home position and shifted with the plate when it moves.
class SectionPlate : public juce::Component
{
public:
    enum class Logo
    {
        none = 0,
        potLid = 1,
        tollArm = 2,
        sieve = 3,
        vice = 4,
        tilt = 5
    };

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
    juce::AffineTransform designToLocal() const;

    void setLogo(Logo kind, const juce::String& hitName, const juce::StringArray& names);
    double logoLength() const;
    bool logoTick(double now);

    DragHandle& getHandle() { return handle; }
    juce::Button& getInButton() { return inButton; }
    juce::Rectangle<float> getDesignRect() const { return designRect; }
    float getCurrentY() const { return currentY; }
    void setCurrentY(float y) { currentY = y; }
    bool logoIsRunning() const { return logoStart >= 0.0; }

    static double viceTurn(double t);

    // Called when a click starts the logo's run, so the clock speeds up.
    std::function<void()> onLogoStart;

    // For tests: the run's start in seconds (negative: at rest), and its logo
    // painted alone.
    double getLogoStart() const { return logoStart; }
    void setLogoStart(double start) { logoStart = start; }
    void paintLogoOnly(juce::Graphics& g) { paintLogo(g, 1.0f); }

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

    // One pose of the tilt figure: its art, the point it turns about and its angle.
    struct TiltPose
    {
        const char* poseName;
        float pivotX, pivotY;
        double degrees;
    };

    juce::Rectangle<int> localEnclosing(juce::Rectangle<float> design) const;
    juce::Rectangle<float> logoReach() const;
    juce::AffineTransform layerMotion(int layerIndex, bool running, double t) const;
    TiltPose tiltPose(int pose, double t) const;
    juce::AffineTransform tiltMotion(const TiltPose& pose) const;
    void repaintPressable(const Pressable& p);
    void repaintWhenPressEnds(size_t index, int delayMs);
    void paintPlate(juce::Graphics& g, float pixelScale);
    void paintLogo(juce::Graphics& g, float pixelScale);
    void paintLogoLayers(juce::Graphics& g, float pixelScale, bool running, double t);
    juce::AffineTransform logoMotion(int layerIndex, double t, juce::Point<float> pivot) const;
    void paintTilt(juce::Graphics& g, float pixelScale, double t, juce::AffineTransform designToPlate);
    void paintViceBody(juce::Graphics& g, float pixelScale, double t, juce::AffineTransform designToPlate);
    void paintDroplets(juce::Graphics& g, double t, juce::AffineTransform designToPlate);
    bool drawArt(juce::Graphics& g, const juce::String& name, juce::Rectangle<float> local, float pixelScale) const;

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

    Logo logoKind = Logo::none;
    juce::Rectangle<float> logoHit;
    juce::Rectangle<float> logoArea;
    juce::StringArray logoNames;
    double logoStart = -1.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SectionPlate)
};
