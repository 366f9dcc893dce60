/*
 * Checks the parameter list the plug-in reports: ids, names, flags, ranges, defaults, the text
 * forms of values and how inactive flushes land in the saved state. A ClapParams fixture builds
 * one rig per test and copies its parameter list once. Every check reaches the plug-in through the
 * rig's instance, and byId lets a test name a parameter by its string id. Several tests pair
 * params[i] with parameterIds[i], so both lists must stay in the same order.
 */
#include "ClapTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

using claptest::paramId;

namespace
{
// Must stay in the plug-in's reporting order: tests index this array and params with the same i.
const char* const parameterIds[] = {
    "input",       "drive_in",    "drive",       "drive_stage", "filt_in",    "hpf",        "lpf",
    "gate_in",     "gate_thr",    "gate_range",  "gate_att",    "gate_hold",  "gate_rel",   "eq_in",
    "eq_lf_freq",  "eq_lf_gain",  "eq_lmf_freq", "eq_lmf_gain", "eq_hmf_freq", "eq_hmf_gain", "eq_hf_freq",
    "eq_hf_gain",  "eq_lf_bell",  "eq_hf_bell",  "comp_in",     "comp_thr",   "comp_ratio", "comp_att",
    "comp_rel",    "comp_makeup", "comp_auto",   "fader",       "order",
};

class ClapParams : public ::testing::Test
{
protected:
    claptest::Rig rig;
    // Relies on declaration order: rig is declared above and so constructed before this
    // initialiser calls into it; swapping the two members would read an unbuilt rig.
    std::vector<claphost::Instance::Param> params = rig.instance.params();

    // A linear search by derived id; a handful of lookups over 33 entries costs nothing.
    const claphost::Instance::Param& byId(const char* id)
    {
        for (const auto& p : params)
            if (p.id == paramId(id))
                return p;
        ADD_FAILURE() << "no parameter " << id;
        // Records a failure but still returns a valid reference so the calling expectation can
        // run; this needs params to be non-empty.
        return params.front();
    }
};
} // namespace

TEST_F(ClapParams, AllThirtyThreeWithIdsDerivedFromTheParameterIds)
{
    ASSERT_EQ(params.size(), 33u);
    std::set<clap_id> ids;
    for (size_t i = 0; i < params.size(); ++i)
    {
        // Fails if the plug-in reorders its parameters even when the set of ids is the same.
        EXPECT_EQ(params[i].id, paramId(parameterIds[i])) << parameterIds[i];
        EXPECT_NE(params[i].id, CLAP_INVALID_ID);
        EXPECT_NE(params[i].flags & CLAP_PARAM_IS_AUTOMATABLE, 0u);
        EXPECT_EQ(params[i].flags & (CLAP_PARAM_IS_HIDDEN | CLAP_PARAM_IS_READONLY | CLAP_PARAM_IS_MODULATABLE), 0u);
        ids.insert(params[i].id);
    }
    // A set smaller than 33 would mean two string ids derived the same clap_id.
    EXPECT_EQ(ids.size(), 33u);
    EXPECT_EQ(byId("input").name, "Input Gain");
    EXPECT_EQ(byId("eq_lmf_freq").name, "EQ Low-mid Frequency");
    EXPECT_EQ(byId("order").name, "Order");
    // findParam looks a parameter up by its display name, not by its string id.
    EXPECT_EQ(rig.instance.findParam("Comp Auto Makeup"), paramId("comp_auto"));
    EXPECT_FALSE(rig.instance.findParam("No such control").has_value());
}

TEST_F(ClapParams, SwitchesAndChoicesAreSteppedOthersNormalised)
{
    // Maps each stepped parameter to its expected maximum; every parameter missing from this map
    // must be continuous over 0 to 1.
    const std::map<std::string, double> stepped = {
        { "drive_in", 1 }, { "filt_in", 1 }, { "gate_in", 1 },    { "eq_in", 1 },   { "eq_lf_bell", 1 },
        { "eq_hf_bell", 1 }, { "comp_in", 1 }, { "comp_auto", 1 }, { "drive_stage", 2 }, { "order", 119 },
    };
    for (size_t i = 0; i < params.size(); ++i)
    {
        const auto& p = params[i];
        const auto it = stepped.find(parameterIds[i]);
        EXPECT_EQ(p.min, 0.0);
        if (it != stepped.end())
        {
            EXPECT_NE(p.flags & CLAP_PARAM_IS_STEPPED, 0u) << parameterIds[i];
            EXPECT_EQ(p.max, it->second) << parameterIds[i];
            EXPECT_EQ(p.def, std::round(p.def));
            // Each stepped parameter except order must carry the enum flag; order is stepped but
            // not an enum.
            EXPECT_EQ((p.flags & CLAP_PARAM_IS_ENUM) != 0, it->first != "order") << parameterIds[i];
        }
        else
        {
            EXPECT_EQ(p.flags & CLAP_PARAM_IS_STEPPED, 0u) << parameterIds[i];
            EXPECT_EQ(p.max, 1.0) << parameterIds[i];
        }
    }
}

TEST_F(ClapParams, DefaultsAndTaperFollowTheControls)
{
    EXPECT_FLOAT_EQ(static_cast<float>(byId("fader").def), 0.75f);
    EXPECT_FLOAT_EQ(static_cast<float>(byId("input").def), 0.5f);
    EXPECT_EQ(byId("order").def, 0.0);
    EXPECT_EQ(byId("drive_stage").def, 0.0);
    // A fresh instance must report each parameter at its declared default.
    for (const auto& p : params)
        EXPECT_EQ(rig.instance.paramValue(p.id).value(), p.def) << p.name;

    // Logarithmic controls: the middle of the travel is the geometric mean.
    EXPECT_EQ(rig.instance.valueToText(paramId("hpf"), 0.5).value(), "251 Hz");
    EXPECT_EQ(rig.instance.valueToText(paramId("gate_hold"), 0.5).value(), "125 ms");
    EXPECT_EQ(rig.instance.valueToText(paramId("fader"), 1.0).value(), "+10.0 dB");
    EXPECT_EQ(rig.instance.valueToText(paramId("fader"), 0.0).value(), "-inf dB");
    EXPECT_EQ(rig.instance.valueToText(paramId("order"), 119).value(), "Comp > EQ > Gate > Filters > Drive");
    EXPECT_EQ(rig.instance.valueToText(paramId("drive_stage"), 2).value(), "3");
    EXPECT_EQ(rig.instance.valueToText(paramId("comp_in"), 1).value(), "On");
    // The expected value is the logarithmic position of 8 kHz between 900 Hz and 13 kHz:
    // ln(8000/900)/ln(13000/900) = 2.1848/2.6703, about 0.818.
    EXPECT_NEAR(rig.instance.textToValue(paramId("eq_hf_freq"), "8 kHz").value(),
                std::log(8000.0 / 900.0) / std::log(13000.0 / 900.0), 1e-6);
}

// For every parameter, at eleven points of its travel: the text of a value
// parses to a value that reads as the same text.
TEST_F(ClapParams, ValueTextRoundTripsForEveryParameter)
{
    for (const auto& p : params)
    {
        for (int k = 0; k <= 10; ++k)
        {
            // Eleven evenly spaced points from min to max; for order (0 to 119), k = 3 gives 35.7,
            // which rounds to 36.
            double v = p.min + (p.max - p.min) * k / 10.0;
            if (p.flags & CLAP_PARAM_IS_STEPPED)
                v = std::round(v);
            const auto text = rig.instance.valueToText(p.id, v);
            ASSERT_TRUE(text.has_value()) << p.name << " at " << v;
            const auto back = rig.instance.textToValue(p.id, *text);
            ASSERT_TRUE(back.has_value()) << p.name << " from " << *text;
            // Requires text, value, text to be stable. The value may drift a little through
            // rounding in the text, but its text may not.
            EXPECT_EQ(rig.instance.valueToText(p.id, *back).value(), *text) << p.name << " at " << v;
            if (p.flags & CLAP_PARAM_IS_STEPPED)
            {
                // Stepped values must come back exactly, not merely read the same.
                EXPECT_EQ(*back, v) << p.name;
            }
        }
    }
}

TEST_F(ClapParams, TextsThatAreNotNumbersAndUnknownIdsAreRefused)
{
    EXPECT_FALSE(rig.instance.textToValue(paramId("drive"), "nan").has_value());
    EXPECT_FALSE(rig.instance.textToValue(paramId("gate_att"), " NaN ms").has_value());
    // The fader's bottom text is accepted and maps to exactly 0, even though "nan" is refused.
    EXPECT_EQ(rig.instance.textToValue(paramId("fader"), "-inf dB").value(), 0.0);
    EXPECT_FALSE(rig.instance.valueToText(paramId("drive"), std::nan("")).has_value());
    // 4711 is not among the parameter ids here, so every lookup by it must fail.
    EXPECT_FALSE(rig.instance.valueToText(4711u, 0.5).has_value());
    EXPECT_FALSE(rig.instance.textToValue(4711u, "1").has_value());
    EXPECT_FALSE(rig.instance.paramValue(4711u).has_value());

    // A short buffer gets a cut, terminated text.
    const auto* ext = rig.instance.extension<clap_plugin_params_t>(CLAP_EXT_PARAMS);
    // Filled with 'x' so that a missing terminator would show in the comparison.
    char tiny[5] = { 'x', 'x', 'x', 'x', 'x' };
    ASSERT_TRUE(ext->value_to_text(rig.instance.raw(), paramId("order"), 0, tiny, sizeof(tiny)));
    // Five bytes hold four characters and the terminator, so order 0's text is cut after "Driv".
    EXPECT_STREQ(tiny, "Driv");
}

TEST_F(ClapParams, FlushWhileInactiveAppliesValuesAtOnce)
{
    claphost::EventList in, out;
    in.addParamValue(paramId("comp_ratio"), 0.5);
    in.addParamValue(paramId("eq_in"), 1.0);
    rig.instance.flush(in, out);
    EXPECT_EQ(rig.instance.paramValue(paramId("comp_ratio")).value(), 0.5);
    EXPECT_EQ(rig.instance.paramValue(paramId("eq_in")).value(), 1.0);
    // Values the host sent must not come back as output events.
    EXPECT_EQ(out.size(), 0u); // host changes are never echoed back
    std::vector<uint8_t> state;
    ASSERT_TRUE(rig.instance.saveState(state));
    // Skips the first eight bytes of the saved state and searches the rest as text.
    const std::string text(state.begin() + 8, state.end());
    EXPECT_NE(text.find("id=\"eq_in\" value=\"1"), std::string::npos);
}
