// The 33 parameters: ids, names, ranges, defaults, units and value texts.

#include "ParameterTable.h"
#include "PluginProcessor.h"
#include "ValueTexts.h"
#include "cstrip/Order.h"

#include <cmath>
#include <functional>

using namespace valuetext;

// The named id lists are views into the parameter table: the EQ rows run band
// by band, frequency before gain.
namespace
{
// Row of the low-band frequency; the assert checks that the high-band gain sits seven rows on, so
// the eight EQ rows can be addressed by offset from here.
constexpr int eqRows = tarnwick::parameterIndex(tarnwick::params::eqLfFreq.id);
static_assert(eqRows >= 0 && tarnwick::parameterIndex(tarnwick::params::eqHfGain.id) == eqRows + 7);
constexpr const char* eqId(int band, bool gain)
{
    // Band 0..3, frequency before gain: band 2's gain is row eqRows + 5. eqRows is 14, so this is
    // row 19, eq_hmf_gain.
    return tarnwick::parameterTable[eqRows + 2 * band + (gain ? 1 : 0)].id;
}
} // namespace

// Filled at static initialisation from the constexpr table, so these lists follow the table's
// rows.
const char* const TarnwickProcessor::eqFreqIDs[4] = { eqId(0, false), eqId(1, false), eqId(2, false), eqId(3, false) };
const char* const TarnwickProcessor::eqGainIDs[4] = { eqId(0, true), eqId(1, true), eqId(2, true), eqId(3, true) };
const char* const TarnwickProcessor::sectionInIDs[5] = {
    tarnwick::params::sectionIn[0]->id, tarnwick::params::sectionIn[1]->id, tarnwick::params::sectionIn[2]->id,
    tarnwick::params::sectionIn[3]->id, tarnwick::params::sectionIn[4]->id
};

namespace
{
using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;
using Parse = std::function<float(const juce::String&)>;
using Show = std::function<juce::String(float, int)>;

juce::ParameterID pid(const char* id)
{
    // The 1 is the framework's parameter version hint, the same for every parameter.
    return { id, 1 };
}

// A text that gives no finite number falls back to the parameter's default,
// so a typed "nan" or "inf" can never reach the audio.
Parse orDefault(Parse parse, float defaultValue)
{
    return [parse = std::move(parse), defaultValue](const juce::String& text)
    {
        // For example, a parse that gives NaN for the gate threshold yields -50, its default from
        // the table.
        const float v = parse(text);
        return std::isfinite(v) ? v : defaultValue;
    };
}

std::unique_ptr<juce::AudioParameterFloat> makeFloat(const char* id, const juce::String& name,
                                                     juce::NormalisableRange<float> range, float defaultValue,
                                                     const juce::String& label, Show show, Parse parse)
{
    // The range goes through settledRange with the default before the parameter is built; the
    // parser is wrapped by orDefault before it is attached.
    return std::make_unique<juce::AudioParameterFloat>(
        pid(id), name, settledRange(std::move(range), defaultValue), defaultValue,
        juce::AudioParameterFloatAttributes()
            .withLabel(label)
            .withStringFromValueFunction(std::move(show))
            .withValueFromStringFunction(orDefault(std::move(parse), defaultValue)));
}

std::unique_ptr<juce::AudioParameterFloat> makeDb(const char* id, const juce::String& name, float min, float max, float def)
{
    // The three-argument range is linear with an interval of 0.1, so values snap to tenths of a
    // dB.
    return makeFloat(id, name, { min, max, 0.1f }, def, "dB",
                     [](float v, int n) { return dbText(v, n); }, leadingNumber);
}

std::unique_ptr<juce::AudioParameterFloat> makeTime(const char* id, const juce::String& name, float min, float max,
                                                    float def, bool logarithmic)
{
    // timeLog rows take a logarithmic range, timeSquare rows (gate hold) a square-law one.
    auto range = logarithmic ? logRange(min, max) : squareLawRange(min, max);
    return makeFloat(id, name, range, def, "ms", [](float v, int n) { return msText(v, n); }, msFromText);
}

std::unique_ptr<juce::AudioParameterBool> makeSwitch(const char* id, const juce::String& name)
{
    // Every switch starts off: the table's default for toggles is not read here.
    return std::make_unique<juce::AudioParameterBool>(pid(id), name, false);
}

std::unique_ptr<juce::AudioParameterFloat> makeFrequency(const char* id, const juce::String& name, float min,
                                                         float max, float def)
{
    // The frequency text ignores the number of characters it is offered.
    return makeFloat(id, name, logRange(min, max), def, "Hz", [](float v, int) { return hzText(v); }, hzFromText);
}
} // namespace

juce::String TarnwickProcessor::orderText(int index)
{
    // Out-of-range indices are clamped: -3 shows row 0, and 500 shows the last row.
    const int row = juce::jlimit(0, cstrip::numOrders - 1, index);
    juce::StringArray names;
    for (const int id : cstrip::orderTable[row])
        names.add(cstrip::sectionNames[id]);
    return names.joinIntoString(" > ");
}

int TarnwickProcessor::orderFromText(const juce::String& text)
{
    juce::StringArray tokens;
    // Splits on '>' with no quote characters; each token is then trimmed and compared to the
    // section names, ignoring case.
    tokens.addTokens(text, ">", "");

    int sections[cstrip::numSections] {};
    int found = 0;
    for (const auto& token : tokens)
    {
        // Tokens after numSections matches are ignored.
        if (found == cstrip::numSections)
            break;

        const auto name = token.trim();
        for (int id = 0; id < cstrip::numSections; ++id)
            if (name.equalsIgnoreCase(cstrip::sectionNames[id]))
                sections[found++] = id;
    }

    // Only a full list of names that forms a known order is taken; otherwise the text is read as a
    // number and clamped, so "7" gives 7, and text with no leading digits gives 0.
    if (found == cstrip::numSections)
        if (const int index = cstrip::orderIndexOf(sections); index >= 0)
            return index;

    return juce::jlimit(0, cstrip::numOrders - 1, text.getIntValue());
}

namespace
{
std::unique_ptr<juce::RangedAudioParameter> makeParameter(const tarnwick::ParamSpec& p)
{
    using tarnwick::ParamKind;
    switch (p.kind)
    {
        case ParamKind::decibels: return makeDb(p.id, p.name, p.min, p.max, p.defaultValue);
        case ParamKind::drive:
            return makeFloat(p.id, p.name, { p.min, p.max, 0.1f }, p.defaultValue, {},
                             [](float v, int) { return driveText(v); }, leadingNumber);
        case ParamKind::stage:
            // The table's min and max are not read for a stage; its default becomes the choice
            // index, 0 for "1".
            return std::make_unique<juce::AudioParameterChoice>(pid(p.id), p.name, juce::StringArray { "1", "2", "3" },
                                                                (int) p.defaultValue);
        case ParamKind::toggle: return makeSwitch(p.id, p.name);
        case ParamKind::highPass:
            // Both filter kinds use the same logarithmic range and differ only in their text
            // functions.
            return makeFloat(p.id, p.name, logRange(p.min, p.max), p.defaultValue, "Hz",
                             [](float v, int) { return highPassText(v); }, highPassFromText);
        case ParamKind::lowPass:
            return makeFloat(p.id, p.name, logRange(p.min, p.max), p.defaultValue, "Hz",
                             [](float v, int) { return lowPassText(v); }, lowPassFromText);
        case ParamKind::timeLog: return makeTime(p.id, p.name, p.min, p.max, p.defaultValue, true);
        case ParamKind::timeSquare: return makeTime(p.id, p.name, p.min, p.max, p.defaultValue, false);
        case ParamKind::frequency: return makeFrequency(p.id, p.name, p.min, p.max, p.defaultValue);
        case ParamKind::ratio:
            return makeFloat(p.id, p.name, logRange(p.min, p.max), p.defaultValue, {},
                             [](float v, int) { return ratioText(v); }, leadingNumber);
        case ParamKind::fader:
            // Two-argument range: linear on 0..1 with no interval; the dB law lives only in the
            // text functions.
            return makeFloat(p.id, p.name, { p.min, p.max }, p.defaultValue, "dB",
                             [](float v, int) { return faderText(v); }, faderFromText);
        case ParamKind::order:
            // The table's float bounds become 0..119; the value texts are the section lists that
            // orderText and orderFromText convert.
            return std::make_unique<juce::AudioParameterInt>(
                pid(p.id), p.name, (int) p.min, (int) p.max, (int) p.defaultValue,
                juce::AudioParameterIntAttributes()
                    .withStringFromValueFunction([](int v, int) { return TarnwickProcessor::orderText(v); })
                    .withValueFromStringFunction([](const juce::String& t) { return TarnwickProcessor::orderFromText(t); }));
    }
    return nullptr;
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout TarnwickProcessor::createParameterLayout()
{
    // The order parameter's top must equal the last order index, or the build fails.
    static_assert((int) tarnwick::params::order.max == cstrip::numOrders - 1);
    Layout layout;
    // Added in table order, so each parameter's framework index equals its table row.
    for (const auto& p : tarnwick::parameterTable)
        layout.add(makeParameter(p));
    return layout;
}
