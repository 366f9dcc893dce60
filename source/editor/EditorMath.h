#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// The editor's arithmetic that needs no component: order encoding, the
// design-to-screen mapping, meter ballistics and the clock's rules. Kept apart
// so that every number can be checked without building an editor.
namespace tarnwick
{

using Order = std::array<int, 5>; // section ids, top to bottom

// Section order index (0..119, clamped) to the sections top to bottom, in the
// processor's factorial numbering.
Order decodeOrder(int index);
// The index of an order (a permutation of 0..4).
int encodeOrder(const Order& order);
// Nearest integer with an exact half going to the even neighbour.
int roundHalfEven(float value);

// Design pixels of the canvas shown at `scale` inside `area` (component pixels).
struct DesignMap
{
    juce::Rectangle<int> area;
    float scale = 1.0f;

    juce::Rectangle<float> toScreen(juce::Rectangle<float> design) const;
    juce::Rectangle<int> toScreenInt(juce::Rectangle<float> design) const;
    float toDesignY(int y) const;
    // Smallest integer rectangle holding the design rect grown by the margin.
    juce::Rectangle<int> enclosing(juce::Rectangle<float> design, float margin = 0.0f) const;
    juce::AffineTransform transform() const;
};

// Level needle: the target angle for a mean-square output power, with the
// calibration angles a[0..3] (rest, -20 dB, 0 dB, +3 dB marks).
float vuTarget(float power, bool live, bool stage3, const float (&a)[4]);
// Critically damped spring towards the target, in 2 ms sub-steps.
void vuSpring(float& angle, float& velocity, float target, float dt);

// Gain-reduction needle target from the compressor's reduction in dB.
float grTarget(float rest, float full, bool compIn, bool live, float grDb);

// One-pole approach of `current` to `target` over dt with time constant tau.
float approach(float current, float target, float dt, float tau);

// Animation interval in ms from what moves (see the editor's tick).
int chooseInterval(bool showing, bool alienActive, bool logoRunning, bool busy);

// Time step of a tick in seconds: 1/30 on a first tick, else clamped to
// 0.001..0.1 so a stall or a backwards clock never makes anything jump.
float tickStep(double nowMs, double lastMs);

// Slot (0..4) a dragged plate at design y `dragY` drops into, with the other
// four plates' heights in their order stacked from bayTop; ties go upward.
int dropSlot(float dragY, float bayTop, const std::array<float, 4>& otherHeights);

} // namespace tarnwick
