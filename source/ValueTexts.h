#pragma once

#include <juce_core/juce_core.h>

// Value texts and typed-text parsers of the processor's parameters. Hosts,
// the editor's LCD and the automation lanes all show these through the
// parameters' own text functions.
namespace valuetext
{

// Logarithmic range: value = min x (max/min)^p, both directions in single
// precision, clamped to the range; the middle of the travel is the
// geometric mean.
juce::NormalisableRange<float> logRange(float min, float max);

// Square-law range (the framework's skew of 0.5): value = min + (max - min) x
// p^2 and p = sqrt((value - min) / (max - min)), each worked in double and
// rounded once, so that a position's round trip through its value gives the
// position back.
juce::NormalisableRange<float> squareLawRange(float min, float max);

// The range a parameter actually uses: the given one, with two promises added.
// The default is a value of the range exactly (a round trip through the
// normalised position in single precision would land an ulp or two away),
// and every value the range gives back is a fixed point of its round trip,
// so a value saved and loaded again plays, and saves, exactly as before.
juce::NormalisableRange<float> settledRange(juce::NormalisableRange<float> range, float defaultValue);

juce::String dbText(float value, int maxLength = 0);
juce::String driveText(float value);
juce::String msText(float value, int maxLength = 0);
juce::String hzText(float value);
juce::String highPassText(float value);
juce::String lowPassText(float value);
juce::String ratioText(float value);
juce::String faderText(float position);

// Parsers return NaN when the text gives no finite number; the parameter
// makers replace that with the parameter's default.
float leadingNumber(const juce::String& text);
float msFromText(const juce::String& text);
float hzFromText(const juce::String& text);
float highPassFromText(const juce::String& text);
float lowPassFromText(const juce::String& text);
float faderFromText(const juce::String& text);

// Fader law shared by the fader's text and the processor's gain: the raw
// position 0..1 in dB, or -infinity for silence (below -80 dB or at 0).
double faderDb(double position);

// Integer text with an exact half going to the even neighbour.
juce::String integerText(double value);

} // namespace valuetext
