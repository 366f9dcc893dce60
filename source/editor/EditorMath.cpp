/*
 * Stateless helpers for the editor, apart from the three mark amplitudes cached inside vuTarget.
 * They rank and unrank the five-section order as an index from 0 to 119, and map design rects to
 * screen pixels. They also compute needle targets and motion for the meters, the clock's interval
 * and step, and the drop slot for a dragged plate.
 */
#include "EditorMath.h"

#include "ScaleLaws.h"

#include <cmath>

namespace tarnwick
{

namespace
{
// The weights are 4!, 3!, 2!, 1! and a last 1 so the fifth step divides safely; the digit at
// position i picks among 5 - i sections.
constexpr int orderWeights[5] = { 24, 6, 2, 1, 1 };
}

Order decodeOrder(int index)
{
    // Indices outside 0 to 119 are clamped. Example: 7 gives places 0, 1, 0, 1, 0, so the order is
    // 0, 2, 1, 4, 3.
    int rest = juce::jlimit(0, 119, index);
    int remaining[5] = { 0, 1, 2, 3, 4 };
    int left = 5;
    Order order {};
    for (int pos = 0; pos < 5; ++pos)
    {
        const int place = rest / orderWeights[pos];
        rest %= orderWeights[pos];
        order[(size_t) pos] = remaining[place];
        // Closing the gap keeps remaining in ascending order for the next digit.
        for (int k = place; k < left - 1; ++k)
            remaining[k] = remaining[k + 1];
        --left;
    }
    return order;
}

int encodeOrder(const Order& order)
{
    int remaining[5] = { 0, 1, 2, 3, 4 };
    int left = 5;
    int index = 0;
    // The fifth section is forced by the first four, so four digits suffice; 0, 2, 1, 4, 3 encodes
    // back to 0 + 6 + 0 + 1 = 7.
    for (int pos = 0; pos < 4; ++pos)
    {
        int place = 0;
        while (place < left && remaining[place] != order[(size_t) pos])
            ++place;
        if (place == left)
            return 0; // not a permutation: never produced by drags or moves
        index += place * orderWeights[pos];
        for (int k = place; k < left - 1; ++k)
            remaining[k] = remaining[k + 1];
        --left;
    }
    return index;
}

int roundHalfEven(float value)
{
    return (int) std::nearbyint(value); // default rounding mode: to nearest, ties to even
}

juce::Rectangle<float> DesignMap::toScreen(juce::Rectangle<float> d) const
{
    return { (float) area.getX() + d.getX() * scale, (float) area.getY() + d.getY() * scale, d.getWidth() * scale,
             d.getHeight() * scale };
}

juce::Rectangle<int> DesignMap::toScreenInt(juce::Rectangle<float> d) const
{
    const float x = (float) area.getX() + d.getX() * scale;
    const float y = (float) area.getY() + d.getY() * scale;
    // Edges are rounded before subtracting, so rects that meet in design space also meet on
    // screen.
    const int left = roundHalfEven(x), top = roundHalfEven(y);
    const int right = roundHalfEven(x + d.getWidth() * scale), bottom = roundHalfEven(y + d.getHeight() * scale);
    return { left, top, right - left, bottom - top };
}

float DesignMap::toDesignY(int y) const
{
    // Inverts toScreen in y only and expects a nonzero scale.
    return (float) (y - area.getY()) / scale;
}

juce::Rectangle<int> DesignMap::enclosing(juce::Rectangle<float> d, float margin) const
{
    // The margin is in design pixels and applies before scaling; a negative margin can shrink a
    // side to 0 but no further.
    const juce::Rectangle<float> grown(d.getX() - margin, d.getY() - margin,
                                       juce::jmax(0.0f, d.getWidth() + 2.0f * margin),
                                       juce::jmax(0.0f, d.getHeight() + 2.0f * margin));
    const auto s = toScreen(grown);
    // Floor and ceil round outward, so the area covers every pixel the rect partly touches.
    const int left = (int) std::floor(s.getX()), top = (int) std::floor(s.getY());
    const int right = (int) std::ceil(s.getRight()), bottom = (int) std::ceil(s.getBottom());
    return { left, top, right - left, bottom - top };
}

juce::AffineTransform DesignMap::transform() const
{
    // Scaling comes before the offset, matching toScreen.
    return juce::AffineTransform::scale(scale).translated((float) area.getX(), (float) area.getY());
}

float vuTarget(float power, bool live, bool stage3, const float (&a)[4])
{
    if (stage3)
        return a[3] + 9.0f; // pinned past the end of the scale
    float u = 7.943284e-6f; // -102 dB: silence or a stale meter
    // Example: power 0.01 is -20 dB, plus 18 gives -2 dB, an amplitude of about 0.794.
    if (live && power >= 1.0e-12f)
    {
        // -18 dB RMS reads 0 on the meter; the scale ends at +6.
        const float db = juce::jmin(10.0f * std::log10(power) + 18.0f, 6.0f);
        u = std::pow(10.0f, db / 20.0f);
    }
    // Linear in amplitude between the marks, as the scale is drawn.
    static const float low = std::pow(10.0f, laws::levelNeedleLowMarkDb / 20.0f);
    static const float unity = std::pow(10.0f, laws::levelNeedleUnityMarkDb / 20.0f);
    static const float end = std::pow(10.0f, laws::levelNeedleEndMarkDb / 20.0f);
    // a holds the needle angles at zero amplitude, the low mark, the unity mark and the end mark.
    if (u <= low)
        return a[0] + (a[1] - a[0]) * u / low;
    if (u <= unity)
        return a[1] + (a[2] - a[1]) * (u - low) / (unity - low);
    return a[2] + (a[3] - a[2]) * (u - unity) / (end - unity);
}

void vuSpring(float& angle, float& velocity, float target, float dt)
{
    // omega^2 = 488.41 (22.1 rad/s) with damping 2 omega: critically damped.
    float left = dt;
    while (left > 0.0f)
    {
        // Sub-steps of at most 2 ms stay short beside the spring's 22.1 rad/s: 0.0165 s runs as
        // eight steps of 2 ms and one of 0.5 ms, and a dt of zero or less changes nothing.
        const float h = juce::jmin(0.002f, left);
        velocity += ((target - angle) * 488.41f - velocity * 44.2f) * h;
        angle += velocity * h;
        left -= h;
        if (left < 1.0e-7f) // float residue of the sub-step sum
            break;
    }
}

float grTarget(float rest, float full, bool compIn, bool live, float grDb)
{
    if (!compIn || !live)
        return rest;
    const float fullScaleDb = laws::grNeedleFullScaleDb;
    // Positive reduction reads as none and reduction past full scale pins at full. The square root
    // widens small amounts: were full scale 20 dB, -5 dB would move sqrt(0.25) = 0.5 of the
    // travel.
    const float f = grDb > 0.0f ? 0.0f : (grDb < -fullScaleDb ? 1.0f : std::sqrt(-grDb / fullScaleDb));
    return rest + (full - rest) * f;
}

float approach(float current, float target, float dt, float tau)
{
    // Exponential smoothing that stays consistent whatever the tick length: a step of dt = tau
    // closes about 63% of the gap.
    return current + (target - current) * (1.0f - std::exp(-dt / tau));
}

int chooseInterval(bool showing, bool alienActive, bool logoRunning, bool busy)
{
    // An active alien outranks everything, hidden or not; otherwise hidden gives 500, a running
    // logo 16, busy 33 and idle 66.
    if (alienActive)
        return showing ? 16 : 500;
    if (!showing)
        return 500;
    if (logoRunning)
        return 16;
    return busy ? 33 : 66;
}

float tickStep(double nowMs, double lastMs)
{
    // Without a previous tick (lastMs 0) the step is 1/30 s; later steps are clamped to 1 to 100
    // ms, so a stall does not jump animations.
    if (lastMs > 0.0)
        return (float) juce::jlimit(0.001, 0.1, (nowMs - lastMs) / 1000.0);
    return 1.0f / 30.0f;
}

int dropSlot(float dragY, float bayTop, const std::array<float, 4>& otherHeights)
{
    int best = 0;
    float slotTop = bayTop;
    // Slot k's top is bayTop plus the first k other heights, and the nearest top wins. Example:
    // bayTop 0, heights of 100, dragY 140 is 40 from 100 and 60 from 200, so slot 1.
    float bestDistance = std::abs(dragY - slotTop);
    for (int slot = 1; slot < 5; ++slot)
    {
        slotTop += otherHeights[(size_t) slot - 1];
        const float distance = std::abs(dragY - slotTop);
        if (distance < bestDistance) // equal distance keeps the upper slot
        {
            best = slot;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace tarnwick
