// Black-box runs of the built program on a short screen under a window
// manager: a small laptop's 600 px, or a larger screen at 125 %.

#include <gtest/gtest.h>

#include "Colours.h"
#include "ProgramRun.h"
#include "editor/LayoutTable.h"

namespace settings = vy::standalone::settings;
using namespace vy::standalone::test;

namespace
{
struct ShortScreenCase
{
    const char* name;
    int width, height;
};

void PrintTo(const ShortScreenCase& c, std::ostream* os) { *os << c.name; }

class ShortScreen : public ::testing::TestWithParam<ShortScreenCase>
{
};

juce::Image screenshot(const std::string& display, const juce::File& file)
{
    file.deleteFile();
    if (! runOnDisplay(display, { "import", "-window", "root", file.getFullPathName() }))
        return {};
    return juce::ImageFileFormat::loadFrom(file);
}

// The strips from the top of the window's content down, each with its
// height and fill.
struct Strip
{
    const char* name;
    int height;
    juce::Colour fill;
};
const Strip everyStrip[] = { { "no audio device", 30, juce::Colours::lightgoldenrodyellow },
                             { "input muted", 30, juce::Colours::lightgoldenrodyellow },
                             { "MIDI device note", 40, vy::colours::panel },
                             { "settings note", 40, vy::colours::panel } };
// The program's own title bar and resizable border: no frame of the window
// manager's goes around them.
constexpr int titleBar = 26, border = 4;

// Names the strips that do not show at their place in the window.
juce::StringArray missingStrips(const juce::Image& shot, juce::Rectangle<int> window)
{
    juce::StringArray missing;
    int top = window.getY() + border + titleBar;
    for (const auto& strip : everyStrip)
    {
        // Inside the strip's 5 px margin, clear of its label and button.
        const juce::Point<int> at(window.getX() + border + 2, top + strip.height / 2);
        if (! shot.isValid() || ! shot.getBounds().contains(at) || shot.getPixelAt(at.x, at.y) != strip.fill)
            missing.add(strip.name);
        top += strip.height;
    }
    return missing;
}

// The share of an area's pixels that differ from the empty desktop's.
float drawnShare(const juce::Image& shot, juce::Rectangle<int> area, juce::Colour desktop)
{
    area = area.getIntersection(shot.getBounds());
    int drawn = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            drawn += shot.getPixelAt(x, y) != desktop ? 1 : 0;
    return area.isEmpty() ? 0.0f : (float) drawn / (float) (area.getWidth() * area.getHeight());
}

// Every strip at once: no sound card, the input muted, a saved MIDI input
// that never answers and a settings file the user may not write. The whole
// window stays on the screen, the editor giving up what height the strips
// need down to its bottom row: the output fader, the LCD and the maker's
// badge show, at a scale where the controls can still be used.
TEST_P(ShortScreen, keepsTheWholeWindowAndTheEditorsBottomOnTheScreenWithEveryStrip)
{
    const auto& c = GetParam();
    PrivateDisplay screen(juce::String(c.width).toStdString() + "x" + juce::String(c.height).toStdString());
    if (screen.name().empty())
        GTEST_SKIP() << "needs Xvfb";
    if (! runOnDisplay(screen.name(), { "which", "xdotool", "xprop", "openbox", "import" }))
        GTEST_SKIP() << "needs xdotool, xprop, openbox and import";

    TestHome home;
    {
        auto file = settings::open(settings::makeOptions());
        file->setValue(settings::audioSetup, "<DEVICESETUP><MIDIINPUT name=\"Dead Pads\" identifier=\"20-0\"/></DEVICESETUP>");
    }
    ::chmod(home.settingsFile().getFullPathName().toRawUTF8(), 0444);

    WindowManager windowManager(screen.name(), home);
    ASSERT_TRUE(windowManager.waitUntilManaging());

    const auto log = home.folder().getChildFile("seq.log");
    Program program(home, screen.name(),
                    { "LD_PRELOAD=" TARNWICK_SEQ_SHIM, "TARNWICK_SEQ_LOG=" + log.getFullPathName().toStdString(),
                      "TARNWICK_SEQ_DEVICES=Dead Pads=hang" },
                    false, true);
    ASSERT_TRUE(program.started());
    auto shown = settledWindow(program, screen.name());
    ASSERT_TRUE(shown.has_value()) << programLog(home);

    // The device note comes after a second without an answer.
    const auto shotFile = home.folder().getChildFile("screen.png");
    juce::Image shot;
    std::optional<juce::Rectangle<int>> window;
    ASSERT_TRUE(pumpUntilTrue([&]
                              {
                                  window = windowGeometry(screen.name(), shown->id);
                                  shot = screenshot(screen.name(), shotFile);
                                  return window && missingStrips(shot, *window).isEmpty();
                              }))
        << (window ? window->toString() + ": missing " + missingStrips(shot, *window).joinIntoString(", ") : "no window");

    // Looked at once the window has settled with them.
    shown = settledWindow(program, screen.name());
    ASSERT_TRUE(shown.has_value());
    window = windowGeometry(screen.name(), shown->id);
    ASSERT_TRUE(window.has_value());
    shot = screenshot(screen.name(), shotFile);
    ASSERT_TRUE(shot.isValid());
    EXPECT_EQ(missingStrips(shot, *window), juce::StringArray());

    const juce::Rectangle<int> area(0, 0, c.width, c.height);
    EXPECT_TRUE(area.contains(*window)) << window->toString();

    // The editor fills the window inside its border, below the strips, at the
    // scale its width gives the design canvas.
    const float scale = (float) (window->getWidth() - 2 * border) / 634.0f;
    const float top = (float) (window->getBottom() - border) - 840.0f * scale;
    EXPECT_GE(scale, 0.5f - 0.5f / 634.0f);
    const auto onScreen = [&](juce::Rectangle<float> design)
    {
        return juce::Rectangle<float>((float) (window->getX() + border) + design.getX() * scale, top + design.getY() * scale,
                                      design.getWidth() * scale, design.getHeight() * scale)
            .getSmallestIntegerContainer();
    };
    const auto desktop = shot.getPixelAt(0, c.height - 1);
    const std::pair<const char*, juce::Rectangle<float>> bottomRow[] = {
        { "fader", tarnwick::tableRect("faderSlot") },
        { "LCD", tarnwick::tableRect("lcd") },
        { "badge", { 584.0f, 790.0f, 44.0f, 44.0f } }, // where the product's manifest puts the logo
    };
    for (const auto& [name, design] : bottomRow)
    {
        const auto r = onScreen(design);
        EXPECT_TRUE(area.contains(r)) << name << " at " << r.toString();
        EXPECT_GT(drawnShare(shot, r, desktop), 0.9f) << name << " at " << r.toString();
    }

    EXPECT_EQ(program.stop(SIGTERM), 0) << programLog(home);
}

INSTANTIATE_TEST_SUITE_P(Laptop, ShortScreen,
                         ::testing::Values(ShortScreenCase { "size1024x600", 1024, 600 },
                                           ShortScreenCase { "size800x600", 800, 600 }),
                         [](const auto& info) { return std::string(info.param.name); });

// The desktop at scale 2, as GNOME sets it (GSETTINGS_BACKEND=keyfile with
// "scaling-factor=uint32 2"; the screen's 192 dpi gives the framework the same
// scale should gsettings answer late). The window's smallest usable size is
// half the editor's full size under the title bar and the input-muted strip:
// 325 x 484 px at scale 1, twice that here.
struct ScaledScreenCase
{
    const char* name;
    int width, height;
    bool wholeWindowFits;
};

void PrintTo(const ScaledScreenCase& c, std::ostream* os) { *os << c.name; }

class ScaledScreen : public ::testing::TestWithParam<ScaledScreenCase>
{
};

constexpr int scale2 = 2;

TEST_P(ScaledScreen, keepsTheTitleBarOnTheScreenAndTheWindowUsable)
{
    const auto& c = GetParam();
    PrivateDisplay screen(juce::String(c.width).toStdString() + "x" + juce::String(c.height).toStdString(), 96 * scale2);
    if (screen.name().empty())
        GTEST_SKIP() << "needs Xvfb";
    if (! runOnDisplay(screen.name(), { "which", "xdotool", "xprop", "openbox", "import", "gsettings" }))
        GTEST_SKIP() << "needs xdotool, xprop, openbox, import and gsettings";

    TestHome home;
    const auto keyfile = home.folder().getChildFile(".config/glib-2.0/settings/keyfile");
    keyfile.getParentDirectory().createDirectory();
    keyfile.replaceWithText("[org/gnome/desktop/interface]\nscaling-factor=uint32 2\n", false, false, "\n");
    SettledProgram run(home, screen.name(), { "GSETTINGS_BACKEND=keyfile" });
    const auto& shown = run.window;
    ASSERT_TRUE(shown.has_value()) << programLog(home);
    auto& program = *run.program;
    const auto window = windowGeometry(screen.name(), shown->id);
    ASSERT_TRUE(window.has_value());

    // The title bar with Options, minimise and close is on the screen. On a
    // screen narrower than the window its right end is, with minimise and
    // close, and enough of Options to click it.
    const juce::Rectangle<int> area(0, 0, c.width, c.height);
    const auto wholeTop = window->withHeight(titleBar * scale2);
    const auto top = window->getWidth() > c.width ? wholeTop.withLeft(window->getX() + 30 * scale2) : wholeTop;
    EXPECT_TRUE(area.contains(top)) << window->toString();
    EXPECT_EQ(area.contains(*window), c.wholeWindowFits) << window->toString();
    // The editor at a usable size: at least half its full size.
    EXPECT_GE(window->getWidth(), (634 / 2 + 2 * border) * scale2) << window->toString();

    const auto shotFile = home.folder().getChildFile("screen.png");
    const auto shot = screenshot(screen.name(), shotFile);
    ASSERT_TRUE(shot.isValid());
    const auto desktop = shot.getPixelAt(0, c.height - 1);
    EXPECT_GT(drawnShare(shot, top, desktop), 0.9f);

    // What shows is usable: Options opens its menu.
    const auto windows = [&]
    {
        const auto found = runOnDisplay(screen.name(), { "xdotool", "search", "--all", "--onlyvisible", "--pid",
                                                         juce::String(program.id()) });
        return found ? juce::StringArray::fromLines(*found).size() : 0;
    };
    const int before = windows();
    ASSERT_TRUE(runOnDisplay(screen.name(), { "xdotool", "mousemove", juce::String(window->getX() + 30 * scale2),
                                              juce::String(window->getY() + 13 * scale2), "click", "1" }));
    EXPECT_TRUE(pumpUntilTrue([&] { return windows() > before; })) << "no menu";
    runOnDisplay(screen.name(), { "xdotool", "key", "Escape" });

    EXPECT_EQ(program.stop(SIGTERM), 0) << programLog(home);
}

INSTANTIATE_TEST_SUITE_P(Scale2, ScaledScreen,
                         ::testing::Values(ScaledScreenCase { "size1024x600", 1024, 600, false },
                                           ScaledScreenCase { "portrait600x1024", 600, 1024, false },
                                           ScaledScreenCase { "size1920x1080", 1920, 1080, true }),
                         [](const auto& info) { return std::string(info.param.name); });

// Narrowing the window by its border: the window follows the editor's shape
// at once (its height goes with its width), so no dark bands show above and
// below the editor.
TEST(NarrowedWindow, followsTheEditorsShape)
{
    PrivateDisplay screen("1024x600");
    if (screen.name().empty())
        GTEST_SKIP() << "needs Xvfb";
    if (! runOnDisplay(screen.name(), { "which", "xdotool", "openbox" }))
        GTEST_SKIP() << "needs xdotool and openbox";

    TestHome home;
    SettledProgram run(home, screen.name());
    const auto& shown = run.window;
    ASSERT_TRUE(shown.has_value()) << programLog(home);
    auto& program = *run.program;
    const auto before = windowGeometry(screen.name(), shown->id);
    ASSERT_TRUE(before.has_value());

    // A drag of the right border 100 px to the left, in steps.
    const int y = before->getCentreY(), from = before->getRight() - 2;
    ASSERT_TRUE(runOnDisplay(screen.name(), { "xdotool", "mousemove", juce::String(from), juce::String(y), "sleep", "0.2",
                                              "mousedown", "1" }));
    for (int step = 1; step <= 10; ++step)
        ASSERT_TRUE(runOnDisplay(screen.name(), { "xdotool", "mousemove", juce::String(from - 10 * step), juce::String(y),
                                                  "sleep", "0.05" }));
    ASSERT_TRUE(runOnDisplay(screen.name(), { "xdotool", "mouseup", "1" }));
    juce::Thread::sleep(500);

    const auto after = windowGeometry(screen.name(), shown->id);
    ASSERT_TRUE(after.has_value());
    // (Down to the editor's smallest size, 0.6 of its full size.)
    EXPECT_LT(after->getWidth(), before->getWidth()) << after->toString();
    // The editor's area (inside the border, below the title bar and the
    // input-muted strip) has the canvas's shape, 634 x 840, to a pixel.
    const int editorWidth = after->getWidth() - 2 * border;
    const int editorHeight = after->getHeight() - 2 * border - titleBar - 30;
    EXPECT_NEAR((double) editorHeight, editorWidth * 840.0 / 634.0, 1.5) << after->toString();

    EXPECT_EQ(program.stop(SIGTERM), 0) << programLog(home);
}
} // namespace
