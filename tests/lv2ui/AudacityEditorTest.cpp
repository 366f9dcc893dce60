// The editor in Audacity's effect dialog, opened as a user opens it (the
// track selected, Alt-C, the menu's last entry): embedded at its size, drawn,
// and what its keys set is what Apply and Ctrl-R process, as lv2apply does.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "EditorGeometry.h"
#include "HostRun.h"

// Last: it brings in Xlib, whose macros (None, Bool, Status) clash with others.
#include "AudacityRun.h"

namespace
{
using lv2test::AudacityRun;

bool audacityAvailable()
{
    return juce::File("/usr/bin/audacity").existsAsFile() && juce::File("/usr/bin/openbox").existsAsFile()
        && juce::File("/usr/bin/Xvfb").existsAsFile() && juce::File("/usr/bin/xdotool").existsAsFile()
        && juce::File("/usr/bin/lv2apply").existsAsFile();
}

// Gain of out over in, in dB, by RMS of the first channel after a tenth of a second.
double gainDb(const std::vector<float>& in, const std::vector<float>& out)
{
    double a = 0.0, b = 0.0;
    for (size_t i = in.size() / 20; i < std::min(in.size(), out.size()); ++i)
    {
        a += (double) in[i] * in[i];
        b += (double) out[i] * out[i];
    }
    return 10.0 * std::log10(b / a);
}

float largestDifference(const std::vector<float>& a, const std::vector<float>& b)
{
    float d = a.size() == b.size() ? 0.0f : 1.0f;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        d = std::max(d, std::abs(a[i] - b[i]));
    return d;
}

std::vector<float> firstChannel(const std::string& path)
{
    std::vector<std::vector<float>> channels;
    EXPECT_TRUE(lv2test::readWav(path, channels)) << path;
    return channels.empty() ? std::vector<float>() : channels[0];
}

TEST(AudacityEditor, ShowsInTheEffectDialogAndItsKeysSetWhatApplyAndRepeatProcess)
{
#ifdef TARNWICK_INSTRUMENTED
    GTEST_SKIP() << "Audacity's process holds no sanitizer runtime for an instrumented module";
#endif
    if (!audacityAvailable())
        GTEST_SKIP() << "audacity, openbox, Xvfb, xdotool or lv2apply is not installed";
    AudacityRun run;
    ASSERT_TRUE(run.ready()) << run.hostLog();
    for (const char* line : { "NewMonoTrack:", "SelectTime: Start=0 End=2", "Tone: Frequency=1000 Amplitude=0.25", "SelectAll:" })
        ASSERT_NE(run.command(line).find("finished: OK"), std::string::npos) << line;
    const auto in = run.path("in.wav");
    ASSERT_NE(run.command("Export2: Filename=" + in + " NumChannels=2").find("finished: OK"), std::string::npos);

    // The user opens the effect: Effect menu, its last entry.
    run.keysToMainWindow({ "alt+c", "End", "Return" });
    Window dialog = 0, editor = 0;
    ASSERT_TRUE(AudacityRun::waitFor([&] { return (dialog = run.shownWindow("Tarnwick")) != 0 && (editor = run.editorIn(dialog)) != 0; }, 20000))
        << "no editor in the dialog\n" << run.hostLog();
    const auto dialogArea = run.area(dialog);
    AudacityRun::waitFor([&] { return run.area(editor).getWidth() == 634; }, 5000);
    const auto editorArea = run.area(editor);
    // At its opening size on this screen, whole inside the dialog.
    EXPECT_EQ(editorArea.withZeroOrigin(), juce::Rectangle<int>(634, 840));
    EXPECT_TRUE(dialogArea.contains(editorArea)) << dialogArea.toString() << " " << editorArea.toString();

    // Drawn: thousands of colours, the alien green on its rest.
    const auto colours = [&]
    {
        const auto shown = run.pixels(editor);
        return std::set<uint32_t>(shown.begin(), shown.end()).size();
    };
    ASSERT_TRUE(AudacityRun::waitFor([&] { return colours() > 2000; }, 5000));
    const auto picture = run.pixels(editor);
    const auto alienRest = lv2test::layoutRect("alienRest");
    const auto alienTopLeft = lv2test::designToScreen(editorArea.withZeroOrigin(), alienRest.getTopLeft());
    const auto alienBottomRight = lv2test::designToScreen(editorArea.withZeroOrigin(), alienRest.getBottomRight());
    int green = 0, count = 0;
    for (int y = alienTopLeft.y; y < alienBottomRight.y; ++y)
        for (int x = alienTopLeft.x; x < alienBottomRight.x; ++x, ++count)
        {
            const uint32_t c = picture[(size_t) (y * editorArea.getWidth() + x)];
            const int r = (int) (c >> 16) & 0xff, g = (int) (c >> 8) & 0xff, b = (int) c & 0xff;
            green += g > r + 15 && g > b ? 1 : 0;
        }
    EXPECT_GT(green, count / 4);

    // A click on the compressor's plate gives the editor the keyboard; Tab
    // focuses Input and fifteen steps up set it to +6 dB.
    const auto plate = lv2test::layoutRect("plateComp");
    const auto face = lv2test::designToScreen(editorArea, { plate.getX() + 4.0f, plate.getCentreY() });
    run.xdotool({ "mousemove", std::to_string(face.x), std::to_string(face.y), "click", "1", "sleep", "0.5", "key", "Tab", "sleep", "0.3" });
    run.xdotool({ "key", "--delay", "60", "Up", "Up", "Up", "Up", "Up", "Up", "Up", "Up", "Up", "Up", "Up", "Up", "Up", "Up", "Up", "sleep", "0.5" });
    // Apply, at the top right of the dialog.
    run.xdotool({ "mousemove", std::to_string(dialogArea.getRight() - 50), std::to_string(dialogArea.getY() + 20), "click", "1" });
    ASSERT_TRUE(AudacityRun::waitFor([&] { return run.shownWindow("Tarnwick") == 0; }, 20000)) << "the dialog stayed open";

    const auto out = run.path("out.wav");
    ASSERT_NE(run.command("Export2: Filename=" + out + " NumChannels=2").find("finished: OK"), std::string::npos);
    const auto input = firstChannel(in), applied = firstChannel(out);
    EXPECT_NEAR(gainDb(input, applied), 6.0, 0.05);

    // lv2apply computes the same from the same input with Input at +6 dB.
    const auto reference = run.path("reference.wav");
    const auto tool = lv2test::run(run.toolCommand("lv2apply -i " + in + " -o " + reference + " -c input 6 " TARNWICK_LV2_URI, 60));
    ASSERT_EQ(tool.status, 0) << tool.output;
    EXPECT_LT(largestDifference(applied, firstChannel(reference)), 2e-3f);

    // Undone, then "Repeat Tarnwick" (Ctrl-R) processes with the same settings.
    ASSERT_NE(run.command("Undo:").find("finished: OK"), std::string::npos);
    ASSERT_NE(run.command("SelectAll:").find("finished: OK"), std::string::npos);
    run.keysToMainWindow({ "ctrl+r" });
    // Nothing is sent while Audacity's progress window is open.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    AudacityRun::waitFor([&] { return run.shownWindow("Tarnwick") == 0; }, 20000);
    const auto repeated = run.path("repeated.wav");
    ASSERT_NE(run.command("Export2: Filename=" + repeated + " NumChannels=2").find("finished: OK"), std::string::npos);
    EXPECT_LT(largestDifference(applied, firstChannel(repeated)), 2e-3f);
}
} // namespace
