// The 33 parameters: ids, names, ranges, defaults, units and value texts.

#include "PluginProcessor.h"
#include "ValueTexts.h"
#include "cstrip/Order.h"

#include <cmath>
#include <functional>

using namespace valuetext;

const char* const TarnwickProcessor::eqFreqIDs[4] = { "eq_lf_freq", "eq_lmf_freq", "eq_hmf_freq", "eq_hf_freq" };
const char* const TarnwickProcessor::eqGainIDs[4] = { "eq_lf_gain", "eq_lmf_gain", "eq_hmf_gain", "eq_hf_gain" };
const char* const TarnwickProcessor::sectionInIDs[5] = { "drive_in", "filt_in", "gate_in", "eq_in", "comp_in" };

namespace
{
using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;
using Parse = std::function<float(const juce::String&)>;
using Show = std::function<juce::String(float, int)>;

juce::ParameterID pid(const char* id)
{
    return { id, 1 };
}

// A text that gives no finite number falls back to the parameter's default,
// so a typed "nan" or "inf" can never reach the audio.
Parse orDefault(Parse parse, float defaultValue)
{
    return [parse = std::move(parse), defaultValue](const juce::String& text)
    {
        const float v = parse(text);
        return std::isfinite(v) ? v : defaultValue;
    };
}

std::unique_ptr<juce::AudioParameterFloat> makeFloat(const char* id, const juce::String& name,
                                                     juce::NormalisableRange<float> range, float defaultValue,
                                                     const juce::String& label, Show show, Parse parse)
{
    return std::make_unique<juce::AudioParameterFloat>(
        pid(id), name, settledRange(std::move(range), defaultValue), defaultValue,
        juce::AudioParameterFloatAttributes()
            .withLabel(label)
            .withStringFromValueFunction(std::move(show))
            .withValueFromStringFunction(orDefault(std::move(parse), defaultValue)));
}

std::unique_ptr<juce::AudioParameterFloat> makeDb(const char* id, const juce::String& name, float min, float max, float def)
{
    return makeFloat(id, name, { min, max, 0.1f }, def, "dB",
                     [](float v, int n) { return dbText(v, n); }, leadingNumber);
}

std::unique_ptr<juce::AudioParameterFloat> makeTime(const char* id, const juce::String& name, float min, float max,
                                                    float def, bool logarithmic)
{
    auto range = logarithmic ? logRange(min, max) : squareLawRange(min, max);
    return makeFloat(id, name, range, def, "ms", [](float v, int n) { return msText(v, n); }, msFromText);
}

std::unique_ptr<juce::AudioParameterBool> makeSwitch(const char* id, const juce::String& name)
{
    return std::make_unique<juce::AudioParameterBool>(pid(id), name, false);
}

std::unique_ptr<juce::AudioParameterFloat> makeFrequency(const char* id, const juce::String& name, float min,
                                                         float max, float def)
{
    return makeFloat(id, name, logRange(min, max), def, "Hz", [](float v, int) { return hzText(v); }, hzFromText);
}
} // namespace

juce::String TarnwickProcessor::orderText(int index)
{
    const int row = juce::jlimit(0, cstrip::numOrders - 1, index);
    juce::StringArray names;
    for (const int id : cstrip::orderTable[row])
        names.add(cstrip::sectionNames[id]);
    return names.joinIntoString(" > ");
}

int TarnwickProcessor::orderFromText(const juce::String& text)
{
    juce::StringArray tokens;
    tokens.addTokens(text, ">", "");

    int sections[cstrip::numSections] {};
    int found = 0;
    for (const auto& token : tokens)
    {
        if (found == cstrip::numSections)
            break;

        const auto name = token.trim();
        for (int id = 0; id < cstrip::numSections; ++id)
            if (name.equalsIgnoreCase(cstrip::sectionNames[id]))
                sections[found++] = id;
    }

    if (found == cstrip::numSections)
        if (const int index = cstrip::orderIndexOf(sections); index >= 0)
            return index;

    return juce::jlimit(0, cstrip::numOrders - 1, text.getIntValue());
}

juce::AudioProcessorValueTreeState::ParameterLayout TarnwickProcessor::createParameterLayout()
{
    Layout layout;

    layout.add(makeDb("input", "Input Gain", -20.0f, 20.0f, 0.0f));
    layout.add(makeSwitch("drive_in", "Drive In"));
    layout.add(makeFloat("drive", "Drive", { 0.0f, 100.0f, 0.1f }, 0.0f, {},
                         [](float v, int) { return driveText(v); }, leadingNumber));
    layout.add(std::make_unique<juce::AudioParameterChoice>(pid("drive_stage"), "Drive Stage",
                                                            juce::StringArray { "1", "2", "3" }, 0));

    layout.add(makeSwitch("filt_in", "Filters In"));
    layout.add(makeFloat("hpf", "High-pass", logRange(20.0f, 3150.0f), 20.0f, "Hz",
                         [](float v, int) { return highPassText(v); }, highPassFromText));
    layout.add(makeFloat("lpf", "Low-pass", logRange(160.0f, 25000.0f), 25000.0f, "Hz",
                         [](float v, int) { return lowPassText(v); }, lowPassFromText));

    layout.add(makeSwitch("gate_in", "Gate In"));
    layout.add(makeDb("gate_thr", "Gate Threshold", -80.0f, 0.0f, -50.0f));
    layout.add(makeDb("gate_range", "Gate Range", 0.0f, 80.0f, 30.0f));
    layout.add(makeTime("gate_att", "Gate Attack", 0.1f, 50.0f, 0.5f, true));
    layout.add(makeTime("gate_hold", "Gate Hold", 0.0f, 500.0f, 50.0f, false));
    layout.add(makeTime("gate_rel", "Gate Release", 5.0f, 2000.0f, 150.0f, true));

    layout.add(makeSwitch("eq_in", "EQ In"));
    static constexpr const char* bandWords[4] = { "Low", "Low-mid", "High-mid", "High" };
    static constexpr float freqMin[4] = { 40.0f, 200.0f, 400.0f, 900.0f };
    static constexpr float freqMax[4] = { 600.0f, 3000.0f, 6000.0f, 13000.0f };
    static constexpr float freqDefault[4] = { 100.0f, 500.0f, 2500.0f, 8000.0f };
    for (int band = 0; band < 4; ++band)
    {
        const juce::String word = juce::String("EQ ") + bandWords[band];
        layout.add(makeFrequency(eqFreqIDs[band], word + " Frequency", freqMin[band], freqMax[band], freqDefault[band]));
        layout.add(makeDb(eqGainIDs[band], word + " Gain", -15.0f, 15.0f, 0.0f));
    }
    layout.add(makeSwitch("eq_lf_bell", "EQ Low Bell"));
    layout.add(makeSwitch("eq_hf_bell", "EQ High Bell"));

    layout.add(makeSwitch("comp_in", "Comp In"));
    layout.add(makeDb("comp_thr", "Comp Threshold", -60.0f, 0.0f, -20.0f));
    layout.add(makeFloat("comp_ratio", "Comp Ratio", logRange(1.0f, 20.0f), 4.0f, {},
                         [](float v, int) { return ratioText(v); }, leadingNumber));
    layout.add(makeTime("comp_att", "Comp Attack", 0.1f, 100.0f, 10.0f, true));
    layout.add(makeTime("comp_rel", "Comp Release", 10.0f, 2000.0f, 150.0f, true));
    layout.add(makeDb("comp_makeup", "Comp Makeup", -12.0f, 24.0f, 0.0f));
    layout.add(makeSwitch("comp_auto", "Comp Auto Makeup"));

    layout.add(makeFloat("fader", "Fader", { 0.0f, 1.0f }, 0.75f, "dB",
                         [](float v, int) { return faderText(v); }, faderFromText));
    layout.add(std::make_unique<juce::AudioParameterInt>(
        pid("order"), "Order", 0, cstrip::numOrders - 1, 0,
        juce::AudioParameterIntAttributes()
            .withStringFromValueFunction([](int v, int) { return orderText(v); })
            .withValueFromStringFunction([](const juce::String& t) { return orderFromText(t); })));

    return layout;
}
