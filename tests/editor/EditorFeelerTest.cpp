#include "EditorTestSupport.h"

namespace
{
struct EditorFeelers : EditorFixture
{
    // Runs the clock in 20 ms ticks until its total time reaches `seconds`.
    void runClockTo(double seconds)
    {
        auto p = probe();
        double now = 1000.0;
        while (p.total() < seconds)
        {
            now += 20.0;
            p.step(now);
        }
    }

    static bool sameRows(const juce::Image& a, const juce::Image& b, int rows)
    {
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                    return false;
        return true;
    }
};

struct SwayCase
{
    const char* name;
    double seconds; // a time at which one feeler turns (nearly) its furthest
    bool left;
    float degrees;
};
} // namespace

// At the sway's extremes (5.8 degrees either way) the feelers' balls stay below
// the editor's top edge: nothing of them reaches the top row, so no ball is
// cut flat by the edge. Set TARNWICK_FEELER_PNG_DIR to keep the renders.
TEST_F(EditorFeelers, BallsStayBelowTheTopEdgeAtTheSwaysExtremes)
{
    const SwayCase cases[] = {
        // In order of time: the clock only runs forward.
        { "left-up", 11.966, true, 5.79f },
        { "right-down", 36.086, false, 5.79f },
        { "right-up", 51.362, false, -5.79f },
        { "left-down", 56.963, true, -5.79f },
    };
    const auto restAt1 = render(1.0f);
    const auto restAt2 = render(2.0f);
    for (const auto& c : cases)
    {
        runClockTo(c.seconds);
        const float angle = c.left ? probe().feelerL() : probe().feelerR();
        ASSERT_NEAR(angle, c.degrees, 0.05f) << c.name;

        const auto at1 = render(1.0f);
        const auto at2 = render(2.0f);
        EXPECT_TRUE(sameRows(at1, restAt1, 1)) << c.name;
        EXPECT_TRUE(sameRows(at2, restAt2, 2)) << c.name;

        if (const char* dir = std::getenv("TARNWICK_FEELER_PNG_DIR"))
            for (const auto& [image, scale] : { std::pair { at1, 1 }, std::pair { at2, 2 } })
                writePng(image.getClippedImage({ 0, 0, image.getWidth(), 60 * scale }),
                         juce::File(dir).getChildFile("feelers-" + juce::String(c.name) + "@" + juce::String(scale)
                                                      + "x.png"));
    }
}
