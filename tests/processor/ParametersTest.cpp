/*
 * Pins down the processor's 33 parameters as hosts see them and as the audio side reads them. The
 * rows table fixes each parameter's index, id, name, range, default and unit label. Other tests
 * check the tapers of the normalised range, the text each value shows, the value each typed text
 * gives, and that every value reachable from a host position survives a trip through its position.
 * The last tests read the parameters into a cstrip::Params record through readParams and check
 * defaults, rounding of switches and indices, and non-finite raw values.
 */
#include <gtest/gtest.h>

#include "ParameterTable.h"
#include "ProcessorProbe.h"
#include "ValueTexts.h"

#include <cmath>

namespace
{
// Fixture with a fresh processor and a probe over it; text and parse go through a parameter's
// normalised position exactly as a host does.
class Parameters : public ::testing::Test
{
protected:
    std::unique_ptr<TarnwickProcessor> proc = makeProcessor();
    TarnwickProcessorProbe probe { *proc };

    // Shows a plain value by converting it to its 0 to 1 position and asking the parameter for the
    // text at that position.
    juce::String text(const char* id, float value) const
    {
        auto& p = probe.param(id);
        return p.getText(p.convertTo0to1(value), 0);
    }

    // Reads typed text as a host does: the parameter turns the text into a position, which is then
    // mapped back to a plain value, so clamping and quantising both apply.
    float parse(const char* id, const juce::String& t) const
    {
        auto& p = probe.param(id);
        return p.convertFrom0to1(p.getValueForText(t));
    }
};

// One expected parameter: id, display name, plain range, default and unit label; the switches run
// 0 to 1 with an empty label.
struct Row
{
    const char* id;
    const char* name;
    float min, max, def;
    const char* label;
};

// Table order is the framework's parameter index.
const Row rows[] = {
    { "input", "Input Gain", -20, 20, 0, "dB" },
    { "drive_in", "Drive In", 0, 1, 0, "" },
    { "drive", "Drive", 0, 100, 0, "" },
    { "drive_stage", "Drive Stage", 0, 2, 0, "" },
    { "filt_in", "Filters In", 0, 1, 0, "" },
    { "hpf", "High-pass", 20, 3150, 20, "Hz" },
    { "lpf", "Low-pass", 160, 25000, 25000, "Hz" },
    { "gate_in", "Gate In", 0, 1, 0, "" },
    { "gate_thr", "Gate Threshold", -80, 0, -50, "dB" },
    { "gate_range", "Gate Range", 0, 80, 30, "dB" },
    { "gate_att", "Gate Attack", 0.1f, 50, 0.5f, "ms" },
    { "gate_hold", "Gate Hold", 0, 500, 50, "ms" },
    { "gate_rel", "Gate Release", 5, 2000, 150, "ms" },
    { "eq_in", "EQ In", 0, 1, 0, "" },
    { "eq_lf_freq", "EQ Low Frequency", 40, 600, 100, "Hz" },
    { "eq_lf_gain", "EQ Low Gain", -15, 15, 0, "dB" },
    { "eq_lmf_freq", "EQ Low-mid Frequency", 200, 3000, 500, "Hz" },
    { "eq_lmf_gain", "EQ Low-mid Gain", -15, 15, 0, "dB" },
    { "eq_hmf_freq", "EQ High-mid Frequency", 400, 6000, 2500, "Hz" },
    { "eq_hmf_gain", "EQ High-mid Gain", -15, 15, 0, "dB" },
    { "eq_hf_freq", "EQ High Frequency", 900, 13000, 8000, "Hz" },
    { "eq_hf_gain", "EQ High Gain", -15, 15, 0, "dB" },
    { "eq_lf_bell", "EQ Low Bell", 0, 1, 0, "" },
    { "eq_hf_bell", "EQ High Bell", 0, 1, 0, "" },
    { "comp_in", "Comp In", 0, 1, 0, "" },
    { "comp_thr", "Comp Threshold", -60, 0, -20, "dB" },
    { "comp_ratio", "Comp Ratio", 1, 20, 4, "" },
    { "comp_att", "Comp Attack", 0.1f, 100, 10, "ms" },
    { "comp_rel", "Comp Release", 10, 2000, 150, "ms" },
    { "comp_makeup", "Comp Makeup", -12, 24, 0, "dB" },
    { "comp_auto", "Comp Auto Makeup", 0, 1, 0, "" },
    { "fader", "Fader", 0, 1, 0.75f, "dB" },
    { "order", "Order", 0, 119, 0, "" },
};

TEST_F(Parameters, TableOrderIdsNamesRangesDefaultsAndLabels)
{
    const auto& all = proc->getParameters();
    // ASSERT ends the test here on a wrong count, so the loop below never indexes past the
    // processor's list.
    ASSERT_EQ(all.size(), 33);

    for (int i = 0; i < 33; ++i)
    {
        const auto& row = rows[i];
        // Each parameter must be a ranged one, because the checks below need its range and
        // conversions.
        auto* p = dynamic_cast<juce::RangedAudioParameter*>(all[i]);
        ASSERT_NE(p, nullptr) << i;
        SCOPED_TRACE(row.id);

        EXPECT_EQ(p->getParameterID(), row.id);
        // Every parameter is declared with version hint 1, is automatable and is not a meta
        // parameter.
        EXPECT_EQ(p->getVersionHint(), 1);
        EXPECT_EQ(p->getName(100), row.name);
        EXPECT_EQ(p->getLabel(), row.label);
        EXPECT_TRUE(p->isAutomatable());
        EXPECT_FALSE(p->isMetaParameter());

        const auto& range = p->getNormalisableRange();
        EXPECT_FLOAT_EQ(range.start, row.min);
        EXPECT_FLOAT_EQ(range.end, row.max);
        // Exactly the table's default, not a round trip an ulp away from it.
        EXPECT_EQ(p->convertFrom0to1(p->getDefaultValue()), row.def);
        // The raw value the processor holds at start must also equal the default bit for bit.
        EXPECT_EQ(probe.raw(row.id), row.def);
    }
}

// Checks the id arrays the processor exposes for the four EQ bands and the five section switches,
// both against literal texts and against the entries tarnwick::parameter finds in the table.
TEST(ParameterIdLists, AreViewsIntoTheTableInBandAndSectionOrder)
{
    // Texts, not addresses: a sanitized build keeps one copy of a literal
    // per translation unit.
    const char* freq[4] = { "eq_lf_freq", "eq_lmf_freq", "eq_hmf_freq", "eq_hf_freq" };
    const char* gain[4] = { "eq_lf_gain", "eq_lmf_gain", "eq_hmf_gain", "eq_hf_gain" };
    const char* in[5] = { "drive_in", "filt_in", "gate_in", "eq_in", "comp_in" };
    // Bands run from low to high, and sections run in the order that order index 0 names.
    for (int band = 0; band < 4; ++band)
    {
        EXPECT_STREQ(TarnwickProcessor::eqFreqIDs[band], freq[band]);
        EXPECT_STREQ(TarnwickProcessor::eqGainIDs[band], gain[band]);
        EXPECT_STREQ(TarnwickProcessor::eqFreqIDs[band], tarnwick::parameter(freq[band]).id);
    }
    for (int section = 0; section < 5; ++section)
    {
        EXPECT_STREQ(TarnwickProcessor::sectionInIDs[section], in[section]);
        EXPECT_STREQ(TarnwickProcessor::sectionInIDs[section], tarnwick::parameter(in[section]).id);
    }
}

TEST_F(Parameters, TapersOfEachKind)
{
    // Logarithmic: the middle of the travel is the geometric mean.
    EXPECT_NEAR(probe.param("hpf").convertFrom0to1(0.5f), std::sqrt(20.0f * 3150.0f), 0.01f);
    EXPECT_NEAR(probe.param("comp_ratio").convertFrom0to1(0.5f), std::sqrt(20.0f), 1e-4f);
    // Skewed time: value = 500 p^2.
    EXPECT_NEAR(probe.param("gate_hold").convertFrom0to1(0.5f), 125.0f, 1e-3f);
    // Inverting 500 p^2 = 50 gives p = sqrt(0.1), about 0.316.
    EXPECT_NEAR(probe.param("gate_hold").convertTo0to1(50.0f), std::sqrt(0.1f), 1e-6f);
    // dB and drive quantise to steps of 0.1; the fader is continuous.
    EXPECT_FLOAT_EQ(probe.param("input").convertFrom0to1(probe.param("input").convertTo0to1(3.04f)), 3.0f);
    EXPECT_NEAR(probe.param("drive").convertFrom0to1(0.12345f), 12.3f, 1e-4f);
    // The fader's range is 0 to 1 with no step, so a position comes back as itself.
    EXPECT_FLOAT_EQ(probe.param("fader").convertFrom0to1(0.123456f), 0.123456f);
}

struct TextCase
{
    const char* id;
    float value;
    const char* text;
};

// Parameterised over TextCase and built on the Parameters fixture, so each case gets its own fresh
// processor.
class ValueText : public Parameters, public ::testing::WithParamInterface<TextCase>
{
};

TEST_P(ValueText, Shows)
{
    const auto& c = GetParam();
    EXPECT_EQ(text(c.id, c.value), c.text) << c.id << " " << c.value;
}

// Cases sit at the edges of each rule. Times under 10 ms show one decimal, whole ms up to 999, and
// from 1000 ms seconds with two decimals. Frequencies under 1000 Hz show whole Hz, then kHz with
// two decimals below 10 kHz and one decimal above. The rule is chosen on the value before
// rounding, so 9.96 ms reads 10.0 ms and 999.6 Hz reads 1000 Hz. Fader 0.375 is 60*log10(0.5) =
// -18.06 dB, shown as -18.1. drive_stage shows one more than its value.
INSTANTIATE_TEST_SUITE_P(
    Texts, ValueText,
    ::testing::Values(
        TextCase { "input", 3.0f, "+3.0 dB" }, TextCase { "comp_makeup", -12.0f, "-12.0 dB" },
        TextCase { "input", 0.0f, "0.0 dB" }, TextCase { "gate_thr", -12.5f, "-12.5 dB" },
        TextCase { "drive", 37.5f, "37.5" }, TextCase { "drive", 0.0f, "0.0" },
        TextCase { "gate_rel", 1500.0f, "1.50 s" }, TextCase { "gate_att", 0.5f, "0.5 ms" },
        TextCase { "gate_rel", 150.0f, "150 ms" }, TextCase { "gate_att", 9.96f, "10.0 ms" },
        TextCase { "gate_att", 10.0f, "10 ms" }, TextCase { "gate_rel", 999.0f, "999 ms" },
        TextCase { "gate_rel", 1000.0f, "1.00 s" }, TextCase { "gate_hold", 0.0f, "0.0 ms" },
        TextCase { "eq_hmf_freq", 2500.0f, "2.50 kHz" }, TextCase { "eq_hf_freq", 13000.0f, "13.0 kHz" },
        TextCase { "eq_lf_freq", 100.0f, "100 Hz" }, TextCase { "eq_hmf_freq", 999.6f, "1000 Hz" },
        TextCase { "eq_hmf_freq", 1000.0f, "1.00 kHz" }, TextCase { "eq_hf_freq", 9999.0f, "10.00 kHz" },
        TextCase { "eq_hf_freq", 10000.0f, "10.0 kHz" },
        TextCase { "hpf", 20.0f, "Off" }, TextCase { "hpf", 24.9f, "Off" }, TextCase { "hpf", 25.0f, "25 Hz" },
        TextCase { "hpf", 3150.0f, "3.15 kHz" },
        TextCase { "lpf", 25000.0f, "Off" }, TextCase { "lpf", 20001.0f, "Off" },
        TextCase { "lpf", 19990.0f, "20.0 kHz" }, TextCase { "lpf", 160.0f, "160 Hz" },
        TextCase { "comp_ratio", 1.0f, "1:1" }, TextCase { "comp_ratio", 1.04f, "1:1" },
        TextCase { "comp_ratio", 1.46f, "1.5:1" }, TextCase { "comp_ratio", 2.5f, "2.5:1" },
        TextCase { "comp_ratio", 4.0f, "4:1" }, TextCase { "comp_ratio", 9.96f, "10:1" },
        TextCase { "comp_ratio", 20.0f, "20:1" },
        TextCase { "fader", 0.75f, "0.0 dB" }, TextCase { "fader", 1.0f, "+10.0 dB" },
        TextCase { "fader", 0.375f, "-18.1 dB" }, TextCase { "fader", 0.0f, "-inf dB" },
        TextCase { "fader", 0.0347f, "-inf dB" }, TextCase { "fader", 0.035f, "-79.9 dB" },
        TextCase { "drive_in", 1.0f, "On" }, TextCase { "drive_in", 0.0f, "Off" },
        TextCase { "drive_stage", 2.0f, "3" },
        TextCase { "order", 0.0f, "Drive > Filters > Gate > EQ > Comp" },
        TextCase { "order", 119.0f, "Comp > EQ > Gate > Filters > Drive" }));

// Exact values at the rules' thresholds, where a trip through a parameter's
// single-precision range would move the value off the threshold.
TEST(TextRules, ExactThresholds)
{
    EXPECT_EQ(valuetext::ratioText(12.5f), "12:1"); // an exact half goes to the even neighbour
    // 13.5 has 14 as its even neighbour, so it rounds up, unlike 12.5.
    EXPECT_EQ(valuetext::ratioText(13.5f), "14:1");
    // Exactly 20000 Hz is not above the low-pass's Off threshold, and exactly 25 Hz is not below
    // the high-pass's.
    EXPECT_EQ(valuetext::lowPassText(20000.0f), "20.0 kHz");
    EXPECT_EQ(valuetext::highPassText(25.0f), "25 Hz");
    // Below 0.05 dB in size the text is 0.0 dB with no sign; from 0.05 on, the sign and 0.1
    // appear.
    EXPECT_EQ(valuetext::dbText(0.049f), "0.0 dB");
    EXPECT_EQ(valuetext::dbText(-0.049f), "0.0 dB");
    EXPECT_EQ(valuetext::dbText(0.05f), "+0.1 dB");
    EXPECT_EQ(valuetext::dbText(-0.05f), "-0.1 dB");
    EXPECT_EQ(valuetext::msText(2.5f), "2.5 ms");
    // 250.5 is an exact half in binary, so it rounds to the even 250.
    EXPECT_EQ(valuetext::hzText(250.5f), "250 Hz");
}

TEST(DbText, NearZeroAndSigns)
{
    // The dB parameters quantise to 0.1, so the threshold is checked on the
    // text rule itself.
    auto proc = makeProcessor();
    // The fader is asked for text by position, so the cases place positions just either side of
    // 0.05 dB on its law.
    auto& p = *proc->apvts.getParameter("fader");
    // 0.75 + 0.05/40 is +0.05 dB on the fader's law.
    EXPECT_EQ(p.getText(0.75f + 0.049f / 40.0f, 0), "0.0 dB");
    EXPECT_EQ(p.getText(0.75f + 0.051f / 40.0f, 0), "+0.1 dB");
    // Below 0.75 the position scales as 10^(dB/60), so 0.049 dB down still shows 0.0 dB and 0.06
    // dB down shows -0.1 dB.
    EXPECT_EQ(p.getText(0.75f * std::pow(10.0f, -0.049f / 60.0f), 0), "0.0 dB");
    EXPECT_EQ(p.getText(0.75f * std::pow(10.0f, -0.06f / 60.0f), 0), "-0.1 dB");
}

struct ParseCase
{
    const char* id;
    const char* text;
    float value;
};

class TextParse : public Parameters, public ::testing::WithParamInterface<ParseCase>
{
};

TEST_P(TextParse, Gives)
{
    const auto& c = GetParam();
    // The tolerance is 1e-3 relative to the expected value, or 1e-3 absolute when the value is
    // under 1 in size.
    EXPECT_NEAR(parse(c.id, c.text), c.value, 1e-3f * std::max(1.0f, std::abs(c.value))) << c.id << " '" << c.text << "'";
}

// Units are optional and ignore case: k multiplies by 1000, s gives seconds as ms, out-of-range
// numbers clamp (input 99 gives 20), and Off gives the end of travel where the filter is out.
// Fader text inverts its law: +3 dB is 0.75 + 3/40 = 0.825, and -6 dB is 0.75*10^(-0.1), about
// 0.596.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextParse,
    ::testing::Values(
        ParseCase { "input", "-6 dB", -6.0f }, ParseCase { "comp_ratio", "4:1", 4.0f },
        ParseCase { "input", "3.04", 3.0f }, ParseCase { "input", "99", 20.0f },
        ParseCase { "gate_rel", "1.5 s", 1500.0f }, ParseCase { "gate_att", "20ms", 20.0f },
        ParseCase { "gate_att", "20", 20.0f }, ParseCase { "gate_rel", "2 S", 2000.0f },
        ParseCase { "gate_hold", "0.5s", 500.0f }, ParseCase { "gate_att", "0.5ms", 0.5f },
        ParseCase { "eq_hmf_freq", "2.5k", 2500.0f }, ParseCase { "eq_hf_freq", "8 kHz", 8000.0f },
        ParseCase { "eq_lf_freq", "100 Hz", 100.0f },
        ParseCase { "hpf", "off", 20.0f }, ParseCase { "hpf", "Off", 20.0f }, ParseCase { "hpf", "1k", 1000.0f },
        ParseCase { "lpf", "OFF", 25000.0f }, ParseCase { "lpf", "5 kHz", 5000.0f },
        ParseCase { "fader", "+3 dB", 0.825f }, ParseCase { "fader", "-6", 0.5961f },
        ParseCase { "fader", "20", 1.0f }, ParseCase { "fader", "+10.0 dB", 1.0f },
        ParseCase { "fader", "0.0 dB", 0.75f }, ParseCase { "fader", "-inf dB", 0.0f },
        ParseCase { "order", "comp > eq > gate > filters > drive", 119.0f }, ParseCase { "order", "52", 52.0f },
        // Texts that give no finite number fall back to the default.
        ParseCase { "input", "nan", 0.0f }, ParseCase { "comp_thr", "inf dB", -20.0f },
        ParseCase { "gate_rel", "nan s", 150.0f }, ParseCase { "hpf", "inf", 20.0f },
        ParseCase { "eq_hf_freq", "nan k", 8000.0f }, ParseCase { "fader", "nan", 0.75f },
        ParseCase { "comp_ratio", "-inf", 4.0f }));

TEST_F(Parameters, FaderTextAndParseInvertEachOther)
{
    // Steps of 0.013 from 0.04 cover the fader's travel; text is compared, not value, because a
    // parsed text only recovers the value to the 0.1 dB it shows.
    for (float v = 0.04f; v <= 1.0f; v += 0.013f)
    {
        const float back = parse("fader", text("fader", v));
        EXPECT_EQ(text("fader", back), text("fader", v)) << v;
    }
}

TEST_F(Parameters, DefaultsGiveTheDefaultRecord)
{
    // A default-constructed Params record is the reference that readParams on a fresh processor
    // must match field by field.
    const cstrip::Params expected;
    const auto p = proc->readParams();
    EXPECT_EQ(p.inputDb, expected.inputDb);
    EXPECT_EQ(p.fader, expected.fader);
    EXPECT_EQ(p.order, expected.order);
    EXPECT_EQ(p.driveIn, expected.driveIn);
    EXPECT_EQ(p.drive, expected.drive);
    EXPECT_EQ(p.driveStage, expected.driveStage);
    EXPECT_EQ(p.filtIn, expected.filtIn);
    EXPECT_EQ(p.hpf, expected.hpf);
    EXPECT_EQ(p.lpf, expected.lpf);
    EXPECT_EQ(p.gateIn, expected.gateIn);
    EXPECT_EQ(p.gateThr, expected.gateThr);
    EXPECT_EQ(p.gateRange, expected.gateRange);
    EXPECT_EQ(p.gateAtt, expected.gateAtt);
    EXPECT_EQ(p.gateHold, expected.gateHold);
    EXPECT_EQ(p.gateRel, expected.gateRel);
    for (int b = 0; b < 4; ++b)
    {
        EXPECT_EQ(p.eqFreq[b], expected.eqFreq[b]);
        EXPECT_EQ(p.eqGain[b], expected.eqGain[b]);
    }
    EXPECT_EQ(p.eqIn, expected.eqIn);
    EXPECT_EQ(p.eqLfBell, expected.eqLfBell);
    EXPECT_EQ(p.eqHfBell, expected.eqHfBell);
    EXPECT_EQ(p.compIn, expected.compIn);
    EXPECT_EQ(p.compThr, expected.compThr);
    EXPECT_EQ(p.compRatio, expected.compRatio);
    EXPECT_EQ(p.compAtt, expected.compAtt);
    EXPECT_EQ(p.compRel, expected.compRel);
    EXPECT_EQ(p.compMakeup, expected.compMakeup);
    EXPECT_EQ(p.compAuto, expected.compAuto);
}

// Every value a parameter takes, from a host position or a loaded value,
// comes back unchanged from its own round trip (to the position and back),
// so a saved value loads as exactly what played. Swept over positions across
// the travel, densest near the ends where single precision is coarsest.
TEST_F(Parameters, EveryValueSurvivesItsOwnRoundTrip)
{
    for (auto* p : proc->getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(p);
        ASSERT_NE(ranged, nullptr);
        // unsettled counts the values that move; example keeps the first such value for the
        // failure message.
        int unsettled = 0;
        float example = 0.0f;
        for (int i = 0; i <= 50000; ++i)
        {
            const float t = static_cast<float>(i) / 50000.0f;
            // Plain, cubed and mirrored-cubed positions crowd the samples near 0 and near 1.
            for (const float position : { t, t * t * t, 1.0f - t * t * t })
            {
                const float value = ranged->convertFrom0to1(position);
                // A value counts as settled only when converting it to its position and back gives
                // the same float exactly.
                if (ranged->convertFrom0to1(ranged->convertTo0to1(value)) != value && unsettled++ == 0)
                    example = value;
            }
        }
        EXPECT_EQ(unsettled, 0) << ranged->getParameterID() << ", for example " << example;
    }
}

TEST_F(Parameters, RecordConversions)
{
    // Switches are on strictly above 0.5; indices round halves to even.
    probe.set("order", 52.0f);
    probe.set("drive_stage", 2.0f);
    probe.set("comp_in", 1.0f);
    auto p = proc->readParams();
    EXPECT_EQ(p.order, 52);
    EXPECT_EQ(p.driveStage, 2);
    EXPECT_TRUE(p.compIn);

    // Storing into the raw atomics skips the parameters' own snapping, so readParams' rounding
    // shows: 2.5 goes to even 2, 1.5 to even 2, and 0.5 is not above 0.5, so the switch is off.
    proc->apvts.getRawParameterValue("order")->store(2.5f);
    proc->apvts.getRawParameterValue("drive_stage")->store(1.5f);
    proc->apvts.getRawParameterValue("comp_in")->store(0.5f);
    p = proc->readParams();
    EXPECT_EQ(p.order, 2);
    EXPECT_EQ(p.driveStage, 2);
    EXPECT_FALSE(p.compIn);
}

TEST_F(Parameters, NonFiniteRawValuesReadAsDefaults)
{
    // Each non-finite value in turn is stored into every parameter's raw value, outside any range.
    const float bad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity() };
    for (const float v : bad)
    {
        for (auto* p : proc->getParameters())
            proc->apvts.getRawParameterValue(dynamic_cast<juce::RangedAudioParameter*>(p)->getParameterID())->store(v);

        const auto rec = proc->readParams();
        const cstrip::Params def;
        // The fields checked cover a switch stage, an index, dB, log-scaled and time values, and
        // each must read as its default.
        EXPECT_EQ(rec.inputDb, def.inputDb);
        EXPECT_EQ(rec.fader, def.fader);
        EXPECT_EQ(rec.order, def.order);
        EXPECT_EQ(rec.driveStage, def.driveStage);
        EXPECT_EQ(rec.hpf, def.hpf);
        EXPECT_EQ(rec.lpf, def.lpf);
        EXPECT_EQ(rec.gateRel, def.gateRel);
        EXPECT_EQ(rec.eqFreq[3], def.eqFreq[3]);
        EXPECT_EQ(rec.compRatio, def.compRatio);
        EXPECT_EQ(rec.compMakeup, def.compMakeup);
    }
}
} // namespace
