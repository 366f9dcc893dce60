/*
 * Turns parameter values into display texts and typed texts back into values, and builds the
 * normalised ranges the parameters map through. settledRange wraps a raw range so that a value's
 * trip through its position returns the same float and the default stays exact. faderDb and
 * faderFromText share the law in ScaleLaws.h, one the inverse of the other.
 */
#include "ValueTexts.h"

#include "ScaleLaws.h"

#include <cmath>
#include <limits>

namespace valuetext
{

juce::NormalisableRange<float> logRange(float min, float max)
{
    // At p = 0.5, min 20 and max 20000 give 20 x sqrt(1000), about 632. No snap function is
    // passed, so the range's own snapping applies.
    return { min, max,
             [](float start, float end, float p) { return start * std::pow(end / start, p); },
             [](float start, float end, float v)
             {
                 // Below the range (or NaN, or not positive) is the bottom;
                 // the logarithm would give NaN there.
                 if (! (v > start))
                     return 0.0f;
                 return std::log(v / start) / std::log(end / start);
             },
             nullptr };
}

juce::NormalisableRange<float> squareLawRange(float min, float max)
{
    juce::NormalisableRange<float> range {
        min, max,
        [](float start, float end, float p)
        { return static_cast<float>(start + (static_cast<double>(end) - start) * p * static_cast<double>(p)); },
        [](float start, float end, float v)
        {
            // Example: min 0, max 100 and p = 0.5 give 25, and 25 gives back sqrt(0.25) = 0.5; a
            // value at or below min, or NaN, makes share not positive and gives 0.
            const double share = (static_cast<double>(v) - start) / (static_cast<double>(end) - start);
            return ! (share > 0.0) ? 0.0f : static_cast<float>(std::sqrt(share));
        },
        nullptr
    };
    range.skew = 0.5f;
    return range;
}

juce::NormalisableRange<float> settledRange(juce::NormalisableRange<float> range, float defaultValue)
{
    // The range as a parameter drives it: snapped to its steps both ways.
    const auto toPosition = [range](float v) { return range.convertTo0to1(range.snapToLegalValue(v)); };
    const auto fromPosition = [range](float p) { return range.snapToLegalValue(range.convertFrom0to1(p)); };
    const float defaultPosition = toPosition(defaultValue);

    // Only the exact default position returns the default itself; every other position goes
    // through the snapped mapping.
    const auto from = [fromPosition, defaultPosition, defaultValue](float, float, float p)
    { return p == defaultPosition ? defaultValue : fromPosition(p); };
    const auto to = [toPosition](float, float, float v) { return toPosition(v); };

    // Single precision holds more values than positions in some parts of a
    // logarithmic range, and more positions than values in others, so a
    // value's round trip can land on a neighbour. A value is settled when its
    // round trip gives it back; the snap picks the settled value nearest to
    // the one asked for (they lie a few ulps apart at most).
    const auto settled = [from, to](float v) { return from(0.0f, 0.0f, to(0.0f, 0.0f, v)) == v; };
    const auto snap = [range, settled](float start, float end, float v)
    {
        // Out-of-range and NaN values are clamped to the ends first, so the search starts inside
        // the range.
        v = ! (v > start) ? start : (v >= end ? end : range.snapToLegalValue(v));
        if (settled(v))
            return v;
        float below = v, above = v;
        // Each pass looks one ulp further out on both sides, above before below, so at equal
        // distance the larger neighbour wins; after 64 passes without a settled value, the clamped
        // value is kept.
        for (int i = 0; i < 64; ++i)
        {
            below = std::nextafter(below, start);
            above = std::nextafter(above, end);
            if (above <= end && settled(above))
                return above;
            if (below >= start && settled(below))
                return below;
        }
        return v;
    };
    juce::NormalisableRange<float> result { range.start, range.end, from, to, snap };
    result.interval = range.interval; // hosts read the steps from it
    return result;
}

juce::String integerText(double value)
{
    return juce::String(juce::roundToInt(value));
}

juce::String dbText(float value, int)
{
    // Tiny values print as plain 0.0, so -0.04 cannot show a signed zero; positives get a plus
    // sign, so 2.34 reads +2.3 dB.
    if (std::abs(value) < 0.05f)
        return "0.0 dB";
    return (value > 0.0f ? "+" : "") + juce::String(value, 1) + " dB";
}

juce::String driveText(float value)
{
    return juce::String(value, 1);
}

juce::String msText(float value, int)
{
    if (value >= 1000.0f)
        return juce::String(value / 1000.0f, 2) + " s";
    if (value < 10.0f)
        return juce::String(value, 1) + " ms";
    return integerText(value) + " ms";
}

juce::String hzText(float value)
{
    if (value >= 1000.0f)
        return juce::String(value / 1000.0f, value >= 10000.0f ? 1 : 2) + " kHz";
    return integerText(value) + " Hz";
}

juce::String highPassText(float value)
{
    // Off below 25 Hz; highPassFromText returns 20 for Off, which lands back below 25.
    return value < 25.0f ? juce::String("Off") : hzText(value);
}

juce::String lowPassText(float value)
{
    return value > 20000.0f ? juce::String("Off") : hzText(value);
}

juce::String ratioText(float value)
{
    if (value >= 10.0f)
        return integerText(value) + ":1";

    // Rounded to tenths first: 2.5 gives 2.5:1, while 3.96 rounds to 40 tenths and prints as 4:1.
    const int tenths = juce::roundToInt(10.0f * value);
    if (tenths % 10 != 0)
        return juce::String(tenths / 10) + "." + juce::String(tenths % 10) + ":1";
    return integerText(value) + ":1";
}

double faderDb(double position)
{
    using namespace tarnwick::laws;
    // With unity at 0.75 and the top at +10 dB, position 1 gives +10 dB and 0.875 gives +5 dB.
    if (position >= faderUnityPosition)
        return (position - faderUnityPosition) * faderTopDb * (1.0 / (1.0 - faderUnityPosition));
    if (position <= 0.0)
        return -std::numeric_limits<double>::infinity();

    // 60 dB per decade: 0.075 gives -60 dB, and positions under about 0.0348, where the law passes
    // -80 dB, read as silence.
    const double db = faderDbPerDecadeBelow * std::log10(position / faderUnityPosition);
    return db < faderFloorDb ? -std::numeric_limits<double>::infinity() : db;
}

juce::String faderText(float position)
{
    const double db = faderDb(position);
    return std::isinf(db) ? juce::String("-inf dB") : dbText(static_cast<float>(db));
}

namespace
{
float finiteOrNaN(float v)
{
    return std::isfinite(v) ? v : std::numeric_limits<float>::quiet_NaN();
}
} // namespace

float leadingNumber(const juce::String& text)
{
    return finiteOrNaN(text.getFloatValue());
}

float msFromText(const juce::String& text)
{
    const float n = text.getFloatValue();
    const auto t = text.trim().toLowerCase();
    // A trailing s that is not ms means seconds, so 1.5 s gives 1500.
    const bool seconds = t.endsWith("s") && ! t.endsWith("ms");
    return finiteOrNaN(seconds ? n * 1000.0f : n);
}

float hzFromText(const juce::String& text)
{
    const float n = text.getFloatValue();
    // A k anywhere scales by 1000: 2.5k and 2.5 kHz both give 2500.
    return finiteOrNaN(text.containsIgnoreCase("k") ? n * 1000.0f : n);
}

float highPassFromText(const juce::String& text)
{
    return text.containsIgnoreCase("off") ? 20.0f : hzFromText(text);
}

float lowPassFromText(const juce::String& text)
{
    // 25000 lies above the 20000 over which lowPassText shows Off.
    return text.containsIgnoreCase("off") ? 25000.0f : hzFromText(text);
}

float faderFromText(const juce::String& text)
{
    if (text.containsIgnoreCase("inf"))
        return 0.0f;

    const float n = text.getFloatValue();
    if (! std::isfinite(n))
        return std::numeric_limits<float>::quiet_NaN();
    using namespace tarnwick::laws;
    constexpr auto unity = (float) faderUnityPosition, topDb = (float) faderTopDb;
    // Inverse of faderDb: -60 gives 0.075, 0 gives 0.75, 5 gives 0.875, and anything over +10
    // gives the top; below -80 it lands where faderDb reads silence.
    if (n < 0.0f)
        return unity * std::pow(10.0f, n / (float) faderDbPerDecadeBelow);
    if (n > topDb)
        return 1.0f;
    return unity + n * (1.0f - unity) / topDb;
}

} // namespace valuetext
