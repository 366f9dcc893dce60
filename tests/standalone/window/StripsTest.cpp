/*
 * Checks the notice strips that the standalone window stacks above the plugin editor: a strip for
 * a missing audio device, one for muted input and one for a MIDI device note. Each strip's
 * visibility follows a flag on the holder. The strips push the editor down, and they add their
 * height to the content, to the window, to its smallest size and to the top of the constrainer's
 * extra border. Changes to the holder reach the content only as messages are handled, so the tests
 * pump until the content's show flags change. The tests also check the strips' words, colours and
 * layout, and that their buttons open the settings dialog.
 */
#include <gtest/gtest.h>

#include "Colours.h"
#include "FilterWindow.h"
#include "MainContent.h"
#include "SettingsComponent.h"
#include "WindowFixture.h"

using vy::standalone::test::TestWindow;
using vy::standalone::FilterWindow;
using vy::standalone::PluginHolder;
using vy::standalone::test::BoxLeaksIgnored;
using vy::standalone::test::pumpUntil;
using vy::standalone::test::WindowTest;
using Content = FilterWindow::MainContentComponent;

namespace
{
// Used by several tests as the one note text, so that setting it a second time counts as the same
// note that was dismissed.
const juce::String note = "MIDI input \"Keys\" did not answer and was left closed.";

// The window's size and its smallest size, with the editor's own numbers.
struct Measure
{
    // Reads the editor first, because the next step resizes the window to its smallest size as a
    // side effect; callers that go on must size the window back.
    explicit Measure(FilterWindow& window)
    {
        auto& content = *window.getMainContent();
        editor = content.editor->getBounds();
        // A 1x1 box is clamped up to the minimum; stretching only the bottom and right edges keeps
        // the top-left corner where it is, as a drag of the bottom-right corner would.
        window.constrainer.setBoundsForComponent(&window, window.getBounds().withSize(1, 1), false, false, true, true);
        smallest = window.getBounds();
        smallestEditor = content.editor->getBounds();
    }

    // editor is the editor's bounds before shrinking; smallest and smallestEditor are the window's
    // and the editor's bounds at the minimum.
    juce::Rectangle<int> editor, smallest, smallestEditor;
};

class StripsTest : public WindowTest
{
protected:
    // The flags are set on the holder before the window is built, so the strips show from the
    // first layout.
    std::unique_ptr<TestWindow> makeWindow(bool muted, const juce::String& noteText)
    {
        auto holder = makeHolder();
        holder->shouldMuteInput = muted;
        holder->noteText = noteText;
        auto window = std::make_unique<TestWindow>("Tarnwick", std::move(holder));
        window->setVisible(true);
        return window;
    }

    // The window's height over its editor's, frame and title bar included.
    static int decoration(FilterWindow& window) { return window.getContentComponentBorder().getTopAndBottom(); }
};

// extra is the total height of the strips that show: 30 for the mute strip, 40 for the note strip,
// 70 for both.
struct StripCase
{
    const char* name;
    bool muted;
    bool withNote;
    int extra;
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const StripCase& c, std::ostream* os) { *os << c.name; }

class StripsShown : public StripsTest, public ::testing::WithParamInterface<StripCase>
{
};

// For each mix of strips, checks the layout, then the smallest size, then that a size the editor
// rejects is corrected.
TEST_P(StripsShown, stackAboveTheEditorAndAddTheirHeightToTheWindowAndItsLimits)
{
    const auto& c = GetParam();
    auto window = makeWindow(c.muted, c.withNote ? note : juce::String());
    auto& content = *window->getMainContent();
    auto& editor = *content.editor;

    EXPECT_EQ(content.showMuteStrip, c.muted);
    EXPECT_EQ(content.showDeviceNote, c.withNote);
    EXPECT_EQ(content.muteStrip.isVisible(), c.muted);
    EXPECT_EQ(content.noteStrip.isVisible(), c.withNote);
    // stripHeight is the sum that shifts the editor and grows the content.
    EXPECT_EQ(content.stripHeight(), c.extra);

    const int w = editor.getWidth();
    EXPECT_EQ(content.getWidth(), w);
    EXPECT_EQ(content.getHeight(), editor.getHeight() + c.extra);
    EXPECT_EQ(editor.getPosition(), juce::Point<int>(0, c.extra));
    if (c.muted)
    {
        // The mute strip sits at the top at full width and is 30 tall.
        EXPECT_EQ(content.muteStrip.getBounds(), juce::Rectangle<int>(0, 0, w, 30));
    }
    if (c.withNote)
    {
        // The note strip sits below the mute strip when both show, so at y 30 in the "both" case,
        // otherwise at y 0.
        EXPECT_EQ(content.noteStrip.getBounds(), juce::Rectangle<int>(0, c.muted ? 30 : 0, w, 40));
    }

    EXPECT_EQ(window->getHeight(), editor.getHeight() + decoration(*window) + c.extra);
    // The strips count as part of the constrainer's top border, so the limits it wraps still apply
    // to the editor alone.
    EXPECT_EQ(window->constrainer.getAdditionalBorder().getTop(), window->getContentComponentBorder().getTop() + c.extra);

    // Dragging the border smaller than the editor allows stops at the
    // editor's smallest size plus frame, title bar and strips.
    const Measure m(*window);
    const auto* limits = editor.getConstrainer();
    ASSERT_NE(limits, nullptr);
    EXPECT_EQ(m.smallestEditor.getWidth(), limits->getMinimumWidth());
    EXPECT_EQ(m.smallestEditor.getHeight(), limits->getMinimumHeight());
    // For "both", the window's smallest height is the editor's minimum height plus frame and title
    // bar plus 70.
    EXPECT_EQ(m.smallest.getHeight(), limits->getMinimumHeight() + decoration(*window) + c.extra);
    EXPECT_EQ(m.smallest.getWidth(), limits->getMinimumWidth() + window->getContentComponentBorder().getLeftAndRight());
    EXPECT_EQ(content.getHeight(), limits->getMinimumHeight() + c.extra);

    // A size given to the content that the editor rejects ends with the
    // content and the window fitted around the editor's corrected size.
    window->setSize(m.smallest.getWidth() + 100, m.smallest.getHeight() + 100);
    // The window is first made 100 larger each way so that the content's shrink to 1x1 has room to
    // show; the editor then clamps to its minimum and the window follows.
    content.setSize(1, 1);
    EXPECT_EQ(editor.getBounds(), m.smallestEditor);
    EXPECT_EQ(window->getBounds(), m.smallest);
}

// The last argument names each test instance by the case's name field.
INSTANTIATE_TEST_SUITE_P(Notices, StripsShown,
                         ::testing::Values(StripCase { "none", false, false, 0 }, StripCase { "muted", true, false, 30 },
                                           StripCase { "deviceNote", false, true, 40 },
                                           StripCase { "both", true, true, 70 }),
                         [](const auto& info) { return std::string(info.param.name); });

// Turns the notices on and off one by one and checks that the window height and its smallest
// height move by each strip's height.
TEST_F(StripsTest, theWindowGrowsAndShrinksWithTheNotices)
{
    auto window = makeWindow(false, {});
    auto& holder = *window->holder;
    auto& content = *window->getMainContent();
    // base and baseMin are taken with no strips showing.
    const int base = window->getHeight();
    const int baseMin = Measure(*window).smallest.getHeight();
    window->setSize(window->getWidth(), base); // back from the smallest size

    // Measure shrinks the window, so each check ends by setting the expected height again for the
    // next step.
    const auto expectHeights = [&](int extra)
    {
        EXPECT_EQ(window->getHeight(), base + extra);
        EXPECT_EQ(Measure(*window).smallest.getHeight(), baseMin + extra);
        window->setSize(window->getWidth(), base + extra);
    };

    holder.shouldMuteInput = true;
    // The holder's flag takes effect on a later message, so the test pumps until the strip shows,
    // with a limit of 2000.
    ASSERT_TRUE(pumpUntil([&] { return content.showMuteStrip; }, 2000));
    expectHeights(30);

    holder.noteText = note;
    ASSERT_TRUE(pumpUntil([&] { return content.showDeviceNote; }, 2000));
    expectHeights(70);

    // "OK" hides the note; the same note again stays hidden.
    content.noteStrip.hideButton.triggerClick();
    ASSERT_TRUE(pumpUntil([&] { return ! content.showDeviceNote; }, 2000));
    // The content remembers the text it hid, which is what keeps the same note hidden.
    EXPECT_EQ(content.dismissedNote, note);
    expectHeights(30);
    // The note is cleared and then set again with no message handled in between; after pumping,
    // the note still matches dismissedNote and stays hidden.
    holder.noteText = juce::String();
    holder.noteText = note;
    vy::standalone::test::pumpMessages(50);
    EXPECT_FALSE(content.showDeviceNote);

    // A note about another device shows again.
    holder.noteText = "MIDI output \"Synth\" did not answer and was left closed.";
    ASSERT_TRUE(pumpUntil([&] { return content.showDeviceNote; }, 2000));
    EXPECT_EQ(content.noteStrip.label.getText(), holder.noteText.toString());
    expectHeights(70);

    holder.shouldMuteInput = false;
    ASSERT_TRUE(pumpUntil([&] { return ! content.showMuteStrip; }, 2000));
    // With the mute strip gone, only the note strip's 40 remain.
    expectHeights(40);

    holder.noteText = juce::String();
    ASSERT_TRUE(pumpUntil([&] { return ! content.showDeviceNote; }, 2000));
    expectHeights(0);
}

// Where the window sits before every strip shows: as tall as the screen's
// user area, or at its opening size with its bottom on the area's bottom.
struct RoomCase
{
    const char* name;
    bool asTallAsTheScreen;
};

void PrintTo(const RoomCase& c, std::ostream* os) { *os << c.name; }

class StripsRoom : public StripsTest, public ::testing::WithParamInterface<RoomCase>
{
};

// All three strips add 100 to a window that has no room left below it. The window must stay on the
// screen; when the strips go, the editor must get back the size chosen before.
TEST_P(StripsRoom, theEditorGivesTheStripsRoomOnTheScreenAndTakesItBackWhenTheyGo)
{
    auto window = makeWindow(false, {});
    auto& holder = *window->holder;
    auto& content = *window->getMainContent();
    auto& editor = *content.editor;
    const auto area = userArea();

    if (GetParam().asTallAsTheScreen)
        window->setBoundsConstrained(window->getBounds().withY(area.getY()).withHeight(area.getHeight()));
    else
        window->setTopLeftPosition(window->getX(), area.getBottom() - window->getHeight());
    // chosen and before are kept so that the sizes after the strips go can be compared with them.
    const auto chosen = editor.getBounds();
    const auto before = window->getBounds();
    // Guards the starting placement: a window already off the area would make the later
    // containment checks meaningless.
    ASSERT_TRUE(area.contains(before)) << before.toString();

    holder.noAudioDevice = true;
    holder.shouldMuteInput = true;
    holder.noteText = note;
    // 100 is the audio strip's 30, the mute strip's 30 and the note strip's 40.
    ASSERT_TRUE(pumpUntil([&] { return content.stripHeight() == 100; }, 2000));
    EXPECT_TRUE(area.contains(window->getBounds())) << window->getBounds().toString();
    EXPECT_EQ(window->getHeight(), editor.getHeight() + decoration(*window) + 100);

    // For example, an area 1000 tall with a decoration of 30 leaves room for 870; a chosen editor
    // of 600x900 becomes 870 tall and about 580 wide.
    const int room = area.getHeight() - decoration(*window) - 100;
    // Only an editor taller than the room is scaled down; a shorter one keeps its size, and the
    // window moves up so its bottom stays on the area's bottom.
    if (chosen.getHeight() > room)
    {
        // Smaller in proportion, to within a pixel of rounding.
        EXPECT_EQ(editor.getHeight(), room);
        EXPECT_NEAR((double) editor.getWidth(), chosen.getWidth() * (double) room / chosen.getHeight(), 1.0);
        EXPECT_EQ(window->getY(), area.getY());
    }
    else
    {
        EXPECT_EQ(editor.getBounds().getWidth(), chosen.getWidth());
        EXPECT_EQ(editor.getBounds().getHeight(), chosen.getHeight());
        EXPECT_EQ(window->getBottom(), area.getBottom());
    }

    holder.noAudioDevice = false;
    holder.shouldMuteInput = false;
    holder.noteText = juce::String();
    ASSERT_TRUE(pumpUntil([&] { return content.stripHeight() == 0; }, 2000));
    // The chosen size comes back in full, not the scaled one.
    EXPECT_EQ(editor.getWidth(), chosen.getWidth());
    EXPECT_EQ(editor.getHeight(), chosen.getHeight());
    EXPECT_EQ(window->getHeight(), before.getHeight());
    EXPECT_TRUE(area.contains(window->getBounds())) << window->getBounds().toString();
}

INSTANTIATE_TEST_SUITE_P(Screen, StripsRoom,
                         ::testing::Values(RoomCase { "asTallAsTheScreen", true }, RoomCase { "atTheBottom", false }),
                         [](const auto& info) { return std::string(info.param.name); });

// The colour of one pixel of a strip painted on its own.
juce::Colour pixel(juce::Component& strip, int x, int y)
{
    // Paints the strip alone at scale 1, without its parent, so the pixel comes from the strip's
    // own painting.
    return strip.createComponentSnapshot(strip.getLocalBounds(), false, 1.0f).getPixelAt(x, y);
}

// With mute and note strips both showing, checks their texts, accessibility names, colours and
// layout, and how they lay out when too narrow.
TEST_F(StripsTest, stripsCarryTheirWordsButtonsColoursAndLayout)
{
    auto window = makeWindow(true, note);
    auto& content = *window->getMainContent();
    auto& mute = content.muteStrip;
    auto& device = content.noteStrip;
    const int w = content.getWidth();

    EXPECT_EQ(mute.label.getName(), "notification");
    EXPECT_EQ(mute.label.getText(), "Audio input is muted to avoid feedback loop");
    EXPECT_EQ(mute.label.findColour(juce::Label::textColourId), juce::Colours::black);
    EXPECT_EQ(mute.settingsButton.getButtonText(), "Settings...");
    EXPECT_TRUE(mute.isOpaque());
    // The button is 70 wide with a margin of 5 on the right; for w = 400 it sits at x 325, and the
    // label takes 5 to 325, that is w - 80 = 320 wide.
    EXPECT_EQ(mute.settingsButton.getBounds(), juce::Rectangle<int>(w - 75, 5, 70, 20));
    EXPECT_EQ(mute.label.getBounds(), juce::Rectangle<int>(5, 5, w - 80, 20));
    // A pixel near the top-left shows the fill; the pixel on the last row of the 30-tall strip
    // shows the edge colour.
    EXPECT_EQ(pixel(mute, 1, 1), juce::Colour(0xfffafad2));
    EXPECT_EQ(pixel(mute, 1, 29), juce::Colour(0xffb8860b));

    EXPECT_EQ(device.label.getText(), note);
    EXPECT_EQ(device.label.getDescription(), note);
    EXPECT_EQ(device.label.getTitle(), "MIDI device note");
    EXPECT_EQ(device.label.getFont().getHeight(), 13.0f);
    EXPECT_EQ(device.label.getMinimumHorizontalScale(), 0.7f);
    EXPECT_EQ(device.label.findColour(juce::Label::textColourId), vy::colours::warn);
    EXPECT_EQ(device.hideButton.getButtonText(), "OK");
    EXPECT_EQ(device.hideButton.getTitle(), "Hide note");
    EXPECT_EQ(device.hideButton.getDescription(), "Hides this note about a MIDI device that did not answer.");
    // The note strip and its button use the strip's own look-and-feel member.
    EXPECT_EQ(&device.getLookAndFeel(), &device.lookAndFeel);
    EXPECT_EQ(&device.hideButton.getLookAndFeel(), &device.lookAndFeel);
    EXPECT_TRUE(device.isOpaque());
    // The note strip's button is 50x30, and the label gets w - 60, leaving the margins of 5.
    EXPECT_EQ(device.hideButton.getBounds(), juce::Rectangle<int>(w - 55, 5, 50, 30));
    EXPECT_EQ(device.label.getBounds(), juce::Rectangle<int>(5, 5, w - 60, 30));
    EXPECT_EQ(pixel(device, 1, 1), vy::colours::panel);
    // Row 39 is the last row of the 40-tall note strip.
    EXPECT_EQ(pixel(device, 1, 39), vy::colours::outline);

    // Narrower than its button, a strip gives the button all the room.
    mute.setSize(60, 30);
    // At width 60 the button gets 60 - 10 = 50 and the label is left with nothing.
    EXPECT_EQ(mute.settingsButton.getBounds(), juce::Rectangle<int>(5, 5, 50, 20));
    EXPECT_EQ(mute.label.getWidth(), 0);
    device.setSize(8, 6);
    // At 8x6 the margins take more than the strip has, so the button's size is held at zero rather
    // than going negative.
    EXPECT_EQ(device.hideButton.getBounds(), juce::Rectangle<int>(5, 5, 0, 0));
}

TEST_F(StripsTest, theMuteStripsButtonOpensTheAudioSettings)
{
    auto window = makeWindow(true, {});
    // The dialog exists before the click; its window appears only after the click's message is
    // handled.
    auto& dialog = window->getSettingsDialog();
    {
        // Building the dialog's window may make a native window, so the leak checker looks away
        // while it is built.
        BoxLeaksIgnored ignored;
        window->getMainContent()->muteStrip.settingsButton.triggerClick();
        ASSERT_TRUE(pumpUntil([&] { return dialog.getWindow() != nullptr; }, 2000));
    }
    EXPECT_EQ(dialog.getWindow()->getName(), "Audio/MIDI Settings");
    EXPECT_NE(dynamic_cast<vy::standalone::SettingsComponent*>(dialog.getWindow()->getContentComponent()), nullptr);
    // The dialog opens as a modal window.
    EXPECT_TRUE(dialog.getWindow()->isCurrentlyModal());
}

// With feedbackPossible false, muting the input never shows the strip, neither when the window is
// built nor when the flag is turned off and on again.
TEST_F(StripsTest, withoutAnAudioInputTheMuteStripNeverShows)
{
    auto holder = makeHolder();
    holder->feedbackPossible = false;
    holder->shouldMuteInput = true;
    TestWindow window("Tarnwick", std::move(holder));
    auto& content = *window.getMainContent();
    EXPECT_FALSE(content.showMuteStrip);

    window.holder->shouldMuteInput = false;
    window.holder->shouldMuteInput = true;
    // Gives any pending message time to act on the flag changes before the check.
    vy::standalone::test::pumpMessages(50);
    EXPECT_FALSE(content.showMuteStrip);
    EXPECT_FALSE(content.muteStrip.isVisible());
    // With no strips, the content is just the editor's height.
    EXPECT_EQ(content.getHeight(), content.editor->getHeight());
}
// The audio strip goes on top of the mute and note strips, and its button opens the settings. The
// dialog is closed before the device comes back.
TEST_F(StripsTest, withoutAnAudioDeviceAStripSaysSoAboveTheOthersAndLeadsToTheSettings)
{
    auto window = makeWindow(true, note);
    auto& content = *window->getMainContent();
    auto& holder = *window->holder;
    const int editorHeight = content.editor->getHeight();
    EXPECT_FALSE(content.audioStrip.isVisible());

    holder.noAudioDevice = true;
    ASSERT_TRUE(pumpUntil([&] { return content.showAudioStrip; }, 2000));
    const int w = content.getWidth();
    EXPECT_TRUE(content.audioStrip.isVisible());
    EXPECT_EQ(content.audioStrip.label.getText(), "No audio device could be opened");
    EXPECT_EQ(content.audioStrip.settingsButton.getButtonText(), "Settings...");
    EXPECT_EQ(content.audioStrip.getBounds(), juce::Rectangle<int>(0, 0, w, 30));
    EXPECT_EQ(content.muteStrip.getBounds(), juce::Rectangle<int>(0, 30, w, 30));
    EXPECT_EQ(content.noteStrip.getBounds(), juce::Rectangle<int>(0, 60, w, 40));
    EXPECT_EQ(content.getHeight(), editorHeight + 100);

    {
        BoxLeaksIgnored ignored;
        content.audioStrip.settingsButton.triggerClick();
        ASSERT_TRUE(pumpUntil([&] { return window->getSettingsDialog().getWindow() != nullptr; }, 2000));
    }
    window->getSettingsDialog().close();

    holder.noAudioDevice = false;
    ASSERT_TRUE(pumpUntil([&] { return ! content.showAudioStrip; }, 2000));
    EXPECT_FALSE(content.audioStrip.isVisible());
    // After the audio strip goes, the mute and note strips' 70 remain.
    EXPECT_EQ(content.getHeight(), editorHeight + 70);
}
} // namespace
