/*
 * Table-driven tests of vy::splitResourceName, which splits a resource variable name into an art
 * name, a density scale and an extension, and returns whether it could. A failed split leaves the
 * outputs alone when there is no underscore.
 */
#include <ResourceName.h>

#include <gtest/gtest.h>

namespace
{
struct SplitCase
{
    const char* variable;
    bool splits;
    const char* artName;
    int scale;
    const char* extension;
};

class SplitResourceName : public ::testing::TestWithParam<SplitCase>
{
};

TEST_P(SplitResourceName, SplitsIntoNameDensityAndExtension)
{
    const auto& c = GetParam();
    // Each output starts at a sentinel value, so a case that splits must overwrite all three.
    juce::String artName = "untouched", extension = "untouched";
    int scale = -7;
    EXPECT_EQ(vy::splitResourceName(c.variable, artName, scale, extension), c.splits) << c.variable;
    if (c.splits)
    {
        EXPECT_EQ(artName, c.artName);
        EXPECT_EQ(scale, c.scale);
        EXPECT_EQ(extension, c.extension);
    }
}

// The text after the last underscore is the extension, lower-cased. Only 1x to 3x at the end of
// the stem set the scale, so lamp4x stays whole, while a stem that is only "2x" keeps it as its
// name. A stem that is empty or leading with an underscore fails.
INSTANTIATE_TEST_SUITE_P(
    Table, SplitResourceName,
    ::testing::Values(
        SplitCase{ "knobDrive2x_png", true, "knobDrive", 2, "png" },
        SplitCase{ "knobDrive1x_png", true, "knobDrive", 1, "png" },
        SplitCase{ "knobDrive3x_png", true, "knobDrive", 3, "png" },
        SplitCase{ "alienBlink13x_png", true, "alienBlink1", 3, "png" },
        SplitCase{ "art_json", true, "art", 1, "json" }, SplitCase{ "common_json", true, "common", 1, "json" },
        SplitCase{ "knob_2x_png", true, "knob", 2, "png" }, SplitCase{ "panel_PNG", true, "panel", 1, "png" },
        SplitCase{ "panel2x_PnG", true, "panel", 2, "png" }, SplitCase{ "lamp4x_png", true, "lamp4x", 1, "png" },
        SplitCase{ "lamp9x_png", true, "lamp9x", 1, "png" }, SplitCase{ "2x_png", true, "2x", 1, "png" },
        SplitCase{ "a2x_png", true, "a", 2, "png" }, SplitCase{ "knob_png_", true, "knob_png", 1, "" },
        SplitCase{ "_2x_png", false, "", 0, "" }, SplitCase{ "png", false, "", 0, "" },
        SplitCase{ "_png", false, "", 0, "" }, SplitCase{ "", false, "", 0, "" }));

TEST(SplitResourceNameOutputs, LeftUntouchedWithoutAnUnderscore)
{
    juce::String artName = "keep", extension = "keep";
    int scale = 9;
    EXPECT_FALSE(vy::splitResourceName("nounderscore", artName, scale, extension));
    EXPECT_EQ(artName, "keep");
    EXPECT_EQ(extension, "keep");
    EXPECT_EQ(scale, 9);
}
} // namespace
