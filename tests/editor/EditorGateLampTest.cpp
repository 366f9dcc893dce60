#include "EditorTestSupport.h"

namespace
{
struct EditorGateLamp : EditorFixture
{
};
} // namespace

// The gate plate's lamp (engraved "SHUT") lights while the gate closes: switched
// in from its plate, with 6 dB of reduction, the lens as drawn is lit at 1x and
// 2x. Set TARNWICK_GATE_PNG_DIR to keep the renders (the LCD shows the switch's
// "On" beside the lit lamp).
TEST_F(EditorGateLamp, LampLightsAsDrawnWhileTheGateCloses)
{
    auto p = probe();
    p.step(1000.0);
    const auto lens = editor->toScreen(editor->rect("gateLedLit")).getCentre();
    const auto open1 = render(1.0f);
    const auto open2 = render(2.0f);

    auto& gateIn = *processor.apvts.getParameter("gate_in");
    gateIn.setValueNotifyingHost(1.0f);
    p.lcdTouch(14, false); // the gate plate's In switch
    processor.gateGrDb.store(-6.0f);
    processor.blockCounter.fetch_add(1);
    p.step(1020.0);
    ASSERT_FLOAT_EQ(p.gateLamp(), 1.0f);
    EXPECT_EQ(p.lcdText(), "On");

    const auto shut1 = render(1.0f);
    const auto shut2 = render(2.0f);
    for (const auto& [open, shut, scale] : { std::tuple { open1, shut1, 1 }, std::tuple { open2, shut2, 2 } })
    {
        const auto at = (lens * (float) scale).roundToInt();
        EXPECT_GT(shut.getPixelAt(at.x, at.y).getBrightness(), open.getPixelAt(at.x, at.y).getBrightness() + 0.2f)
            << scale << "x";
        if (const char* dir = std::getenv("TARNWICK_GATE_PNG_DIR"))
            writePng(shut, juce::File(dir).getChildFile("gate-closing@" + juce::String(scale) + "x.png"));
    }
}
