// The editor as jalv.gtk3 shows it: embedded in jalv's window, a drag that
// reaches the host's port, and a port the host sets that moves the knob.

#include "ParameterTable.h"

#include "JalvRun.h"
#include "../support/StateBlob.h"

namespace
{
using lv2test::JalvRun;
using lv2test::layoutRect;
using lv2test::portValue;

bool jalvAvailable()
{
    return juce::File("/usr/bin/jalv.gtk3").existsAsFile() && juce::File("/usr/bin/jackd").existsAsFile()
        && juce::File("/usr/bin/Xvfb").existsAsFile() && juce::File("/usr/bin/xdotool").existsAsFile();
}

// The screen rectangle of a layout rect in the editor's window, relative to the window.
juce::Rectangle<int> inWindow(const JalvRun& run, const char* name)
{
    const auto r = layoutRect(name);
    const auto topLeft = run.onScreen(r.getTopLeft()), bottomRight = run.onScreen(r.getBottomRight());
    const auto origin = run.editorArea().getPosition();
    return juce::Rectangle<int>(topLeft, bottomRight) - origin;
}

class JalvEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
#ifdef TARNWICK_INSTRUMENTED
        GTEST_SKIP() << "jalv's process holds no sanitizer runtime for an instrumented module";
#endif
        if (!jalvAvailable())
            GTEST_SKIP() << "jalv.gtk3, jackd, Xvfb or xdotool is not installed";
    }
};

TEST_F(JalvEditor, DrawsInsideJalvsWindow)
{
    JalvRun run;
    ASSERT_TRUE(run.editorShown()) << run.hostLog();
    EXPECT_TRUE(run.editorIsInsideHostWindow());

    // The editor opens at a size of the design's proportions.
    const auto area = run.editorArea();
    EXPECT_NEAR((double) area.getWidth() / area.getHeight(), 634.0 / 840.0, 0.01) << area.toString();

    const auto picture = run.editorPicture();
    picture.saveIfAsked("lv2-jalv");
    // Painted art shows thousands of colours; an empty or unpainted window one or two.
    EXPECT_GT(picture.distinctColours(), 2000u);
    // The rack is dark, the alien on top of it green.
    const auto rack = inWindow(run, "plateGate");
    const auto alien = inWindow(run, "alienRest");
    int dark = 0, green = 0;
    for (int y = rack.getY(); y < rack.getBottom(); ++y)
        for (int x = rack.getX(); x < rack.getRight(); ++x)
        {
            const uint32_t c = picture.at(x, y);
            dark += ((c >> 16) & 0xff) < 110 && ((c >> 8) & 0xff) < 110 && (c & 0xff) < 110 ? 1 : 0;
        }
    for (int y = alien.getY(); y < alien.getBottom(); ++y)
        for (int x = alien.getX(); x < alien.getRight(); ++x)
        {
            const uint32_t c = picture.at(x, y);
            const int r = (int) (c >> 16) & 0xff, g = (int) (c >> 8) & 0xff, b = (int) c & 0xff;
            green += g > r + 15 && g > b ? 1 : 0;
        }
    EXPECT_GT(dark, rack.getWidth() * rack.getHeight() / 2);
    EXPECT_GT(green, alien.getWidth() * alien.getHeight() / 4);
}

TEST_F(JalvEditor, FollowsJalvsWindowLargerSmallerAndBackAgain)
{
    JalvRun run;
    ASSERT_TRUE(run.editorShown()) << run.hostLog();
    const auto opened = run.editorArea();
    const auto sizeIs = [&](int width, int height)
    {
        return JalvRun::waitFor([&] { return run.editorArea().getWidth() == width && run.editorArea().getHeight() == height; });
    };
    // jalv's menu bar lies above the editor.
    run.resizeHostWindow(opened.getWidth() + 200, opened.getY() + opened.getHeight() + 260);
    EXPECT_TRUE(sizeIs(opened.getWidth() + 200, opened.getHeight() + 260)) << run.editorArea().toString();
    // Down to the editor's smallest size, below the one it opened at.
    run.resizeHostWindow(380, opened.getY() + 504);
    EXPECT_TRUE(sizeIs(380, 504)) << run.editorArea().toString();
    // Asked for less, it stays at its smallest.
    run.resizeHostWindow(300, opened.getY() + 400);
    JalvRun::settle();
    EXPECT_EQ(run.editorArea().getWidth(), 380);
    EXPECT_EQ(run.editorArea().getHeight(), 504);
    run.resizeHostWindow(opened.getWidth(), opened.getY() + opened.getHeight());
    EXPECT_TRUE(sizeIs(opened.getWidth(), opened.getHeight())) << run.editorArea().toString();
    const auto picture = run.editorPicture();
    EXPECT_GT(picture.distinctColours(), 2000u);
}

TEST_F(JalvEditor, ADragOnAKnobMovesItsPortInTheHost)
{
    JalvRun run;
    ASSERT_TRUE(run.editorShown()) << run.hostLog();
    const auto before = run.savedState("before");
    ASSERT_EQ(portValue(before, "input"), tarnwick::params::input.defaultValue) << before;

    run.dragUp(run.onScreen(layoutRect("knobInput").getCentre()), 40);
    JalvRun::settle();

    const auto after = run.savedState("after");
    const auto input = portValue(after, "input");
    ASSERT_TRUE(input.has_value()) << after;
    EXPECT_GT(*input, tarnwick::params::input.defaultValue + 2.0f);
    EXPECT_LE(*input, tarnwick::params::input.max);
    // Nothing else moved.
    EXPECT_EQ(portValue(after, "fader"), tarnwick::params::fader.defaultValue);
    EXPECT_EQ(portValue(after, "drive"), tarnwick::params::drive.defaultValue);
}

// As in the CLAP editor: Tab focuses Input and the arrow keys move it;
// Escape puts a dragged knob back where the drag began.
TEST_F(JalvEditor, KeysAndEscapeReachTheEditorThroughJalvsWindow)
{
    JalvRun run;
    ASSERT_TRUE(run.editorShown()) << run.hostLog();
    const auto plate = layoutRect("plateComp");
    const auto face = run.onScreen({ plate.getX() + 4.0f, plate.getCentreY() });
    run.xdotool({ "mousemove", std::to_string(face.x), std::to_string(face.y), "click", "1" });
    // The keys go where the click put the keyboard, also on a loaded machine.
    JalvRun::waitFor([&] { return run.editorHasKeyboard(); }, 5000);
    run.xdotool({ "key", "Tab", "sleep", "0.2", "key", "--delay", "50", "Up", "Up", "Up", "Up", "Up" });
    JalvRun::settle();
    const auto keyed = portValue(run.savedState("keyed"), "input");
    ASSERT_TRUE(keyed.has_value());
    EXPECT_GT(*keyed, tarnwick::params::input.defaultValue);

    const auto knob = run.onScreen(layoutRect("knobInput").getCentre());
    run.xdotool({ "mousemove", std::to_string(knob.x), std::to_string(knob.y), "mousedown", "1", "sleep", "0.1",
                  "mousemove", std::to_string(knob.x), std::to_string(knob.y - 15), "sleep", "0.1",
                  "mousemove", std::to_string(knob.x), std::to_string(knob.y - 30), "sleep", "0.2",
                  "key", "Escape", "sleep", "0.2", "mouseup", "1" });
    JalvRun::settle();
    EXPECT_EQ(portValue(run.savedState("escaped"), "input"), keyed);
}

TEST_F(JalvEditor, APortTheHostSetsMovesTheKnobAndStaysAsSet)
{
    JalvRun run({ { "input", -12.0f }, { "drive", 60.0f } });
    ASSERT_TRUE(run.editorShown()) << run.hostLog();
    const auto knob = inWindow(run, "knobInput").expanded(4);
    const auto drive = inWindow(run, "knobDrive");
    const auto before = run.editorPicture();

    ASSERT_TRUE(run.choosePreset());
    JalvRun::settle();
    const auto after = run.editorPicture();
    after.saveIfAsked("lv2-jalv-preset");
    EXPECT_GT(after.differences(before, knob), knob.getWidth() * knob.getHeight() / 20);
    EXPECT_GT(after.differences(before, drive), drive.getWidth() * drive.getHeight() / 20);

    // The editor sends nothing back that would move the ports off the host's values.
    const auto saved = run.savedState("preset");
    EXPECT_EQ(portValue(saved, "input"), -12.0f) << saved;
    EXPECT_EQ(portValue(saved, "drive"), 60.0f);
}
// jalv loads a state that holds Drive at 55 and no port values (the port
// stays at its default), then opens the editor and tells it every port's
// value: the editor shows what plays and changes nothing, so jalv's next save
// still holds Drive at 55.
TEST_F(JalvEditor, OpeningAfterALoadedStateKeepsTheState)
{
    JalvRun run({}, tarnwicktest::stateBlobWith("drive", 55.0));
    ASSERT_TRUE(run.editorShown()) << run.hostLog();
    const auto saved = run.savedState("opened");
    EXPECT_EQ(lv2test::blobValue(saved, "drive"), 55.0f) << run.hostLog();
    EXPECT_EQ(portValue(saved, "drive"), tarnwick::params::drive.defaultValue);
}
} // namespace
