#pragma once

#include "DesignSpace.h"
#include "PlatePlacement.h"

// A plate's emblem, which a click sets running for a second or two. Every frame
// is a function of the time since the click, so any repaint draws the right
// frame; the logo keeps only which emblem it is and when its run started.
class PlateLogo
{
public:
    enum class Kind
    {
        none = 0,
        potLid = 1,
        tollArm = 2,
        sieve = 3,
        vice = 4,
        tilt = 5
    };

    explicit PlateLogo(const DesignSpace& space);

    // The emblem, the layout rect that takes its clicks and its art layers
    // (the first is the one that moves, or for the vice its body).
    void setUp(Kind kind, const juce::String& hitName, const juce::StringArray& names);

    Kind getKind() const { return kind; }
    // Design rects: where a click starts the run, and everything the logo can
    // draw in any frame (what a frame's repaint must cover).
    juce::Rectangle<float> getHit() const { return hit; }
    juce::Rectangle<float> getArea() const { return area; }
    // The run's length in seconds.
    double length() const;

    // Starts a run at `now` (seconds) unless there is no emblem or a run is on;
    // whether it started.
    bool start(double now);
    // Back at rest.
    void stop() { startTime = -1.0; }
    // Ends the run once `now` is past its length; whether it still runs.
    bool tick(double now);
    bool running() const { return startTime >= 0.0; }
    // The run's start in seconds; negative at rest.
    double getStart() const { return startTime; }

    // Draws the frame for `now` in plate pixels.
    void paint(juce::Graphics& g, float pixelScale, double now, const PlatePlacement& place) const;

    // The vice handle's turn in degrees, t seconds into the run.
    static double viceTurn(double t);

private:
    // One pose of the tilt figure: its art, the point it turns about and its angle.
    struct TiltPose
    {
        const char* poseName;
        float pivotX, pivotY;
        double degrees;
    };

    juce::Rectangle<float> reach() const;
    juce::AffineTransform layerMotion(int layerIndex, bool isRunning, double t) const;
    juce::AffineTransform motion(int layerIndex, double t, juce::Point<float> pivot) const;
    TiltPose tiltPose(int pose, double t) const;
    juce::AffineTransform tiltMotion(const TiltPose& pose) const;
    void paintLayers(juce::Graphics& g, float pixelScale, bool isRunning, double t, const PlatePlacement& place) const;
    void paintTilt(juce::Graphics& g, float pixelScale, double t, const PlatePlacement& place) const;
    void paintViceBody(juce::Graphics& g, float pixelScale, double t, const PlatePlacement& place) const;
    void paintDroplets(juce::Graphics& g, double t, const PlatePlacement& place) const;

    const DesignSpace& space;
    Kind kind = Kind::none;
    juce::Rectangle<float> hit;
    juce::Rectangle<float> area;
    juce::StringArray names;
    double startTime = -1.0;

    JUCE_DECLARE_NON_COPYABLE(PlateLogo)
};
