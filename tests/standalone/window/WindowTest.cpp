/*
 * Checks the standalone window and its holder. Failing state saves and loads show a modal warning
 * box; a newer box closes the one before it, and the last one closes with the holder. Files that
 * are not a state of the program are refused, and the processor's "order" parameter keeps its
 * value. The window takes its position from the saved settings only when both keys are set, pulled
 * onto the user area. Other tests check the editor and options button shown at start, the position
 * stored on destruction, and the menu callback's reset and ignored choices.
 */
#include <gtest/gtest.h>

#include "FilterWindow.h"
#include "MainContent.h"
#include "PluginEditor.h"
#include "PluginProcessor.h"
#include "Settings.h"
#include "TestSupport.h"
#include "WindowFixture.h"

namespace settings = vy::standalone::settings;
using vy::standalone::test::TestWindow;
using vy::standalone::FilterWindow;
using vy::standalone::PluginHolder;
using vy::standalone::test::BoxLeaksIgnored;
using vy::standalone::test::WindowTest;

namespace
{
// Sets the parameter through its normalised value, so that the host is notified as it would be on
// a real change.
void setOrder(juce::AudioProcessor& p, float order)
{
    auto* parameter = static_cast<TarnwickProcessor&>(p).apvts.getParameter("order");
    parameter->setValueNotifyingHost(parameter->convertTo0to1(order));
}

// Reads the parameter's plain value back, for comparison with what setOrder was given.
float order(juce::AudioProcessor& p) { return static_cast<TarnwickProcessor&>(p).apvts.getRawParameterValue("order")->load(); }

// The framework describes a box to assistive technology as its title, ". "
// and its message.
bool showsMessage(juce::AlertWindow* box, const juce::String& message)
{
    return box->getDescription() == box->getName() + ". " + message;
}

// A save into a folder that does not exist fails. The path chosen is still kept as the last state
// file.
TEST_F(WindowTest, stateFileFailuresShowTheirWarningAndKeepTheChosenPath)
{
    auto holder = makeHolder();
    const auto unwritable = home.folder().getChildFile("no such folder/strip.state");
    {
        BoxLeaksIgnored ignored;
        holder->stateFiles.saveTo(unwritable);
    }
    ASSERT_NE(holder->stateFiles.shownWarning(), nullptr);
    EXPECT_EQ(holder->stateFiles.shownWarning()->getName(), "Error whilst saving");
    EXPECT_TRUE(showsMessage(holder->stateFiles.shownWarning(), "Couldn't write to the specified file!"));
    EXPECT_TRUE(holder->stateFiles.shownWarning()->isCurrentlyModal());
    EXPECT_EQ(file->getValue(settings::lastStateFile), unwritable.getFullPathName());

    juce::Component::SafePointer<juce::AlertWindow> first(holder->stateFiles.shownWarning());
    // Setting order before the failing load shows that the load left the processor untouched.
    setOrder(*holder->processor, 42.0f);
    {
        BoxLeaksIgnored ignored;
        holder->stateFiles.loadFrom(home.folder().getChildFile("missing.state"));
    }
    // The first box is gone once the second one is shown.
    EXPECT_EQ(first, nullptr); // a new box closes the previous one
    ASSERT_NE(holder->stateFiles.shownWarning(), nullptr);
    EXPECT_EQ(holder->stateFiles.shownWarning()->getName(), "Error whilst loading");
    EXPECT_TRUE(showsMessage(holder->stateFiles.shownWarning(), "Couldn't read from the specified file!"));
    EXPECT_EQ(order(*holder->processor), 42.0f);

    juce::Component::SafePointer<juce::AlertWindow> second(holder->stateFiles.shownWarning());
    // Destroying the holder closes its box and leaves no modal component behind.
    holder = nullptr;
    EXPECT_EQ(second, nullptr); // closed with the holder
    EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

// Readable files that are not a state of this program: each is refused with
// a warning that names it, and the processor stays as it was.
struct NotAStateCase
{
    const char* name;
    // write gets the processor's real state, so a case can build a file that starts out valid.
    std::function<void(const juce::File&, const juce::MemoryBlock& state)> write;
};

void PrintTo(const NotAStateCase& c, std::ostream* os) { *os << c.name; }

class NotAState : public WindowTest, public ::testing::WithParamInterface<NotAStateCase>
{
};

TEST_P(NotAState, isRefusedWithAWarningNamingTheFile)
{
    auto holder = makeHolder();
    juce::MemoryBlock state;
    holder->processor->getStateInformation(state);
    // order is changed after the state was taken, so a wrongly accepted load would bring it back
    // to its old value.
    setOrder(*holder->processor, 42.0f);

    const auto chosen = home.folder().getChildFile("picked by mistake.bin");
    GetParam().write(chosen, state);
    {
        BoxLeaksIgnored ignored;
        holder->stateFiles.loadFrom(chosen);
    }
    ASSERT_NE(holder->stateFiles.shownWarning(), nullptr);
    EXPECT_EQ(holder->stateFiles.shownWarning()->getName(), "Error whilst loading");
    EXPECT_TRUE(showsMessage(holder->stateFiles.shownWarning(), "\"picked by mistake.bin\" is not a saved state of Tarnwick."));
    EXPECT_EQ(order(*holder->processor), 42.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Files, NotAState,
    ::testing::Values(
        NotAStateCase { "empty", [](const juce::File& f, const juce::MemoryBlock&) { f.create(); } },
        NotAStateCase { "text", [](const juce::File& f, const juce::MemoryBlock&) { f.replaceWithText("shopping list\n"); } },
        NotAStateCase { "truncated", [](const juce::File& f, const juce::MemoryBlock& s)
                        { f.replaceWithData(s.getData(), s.getSize() / 2); } },
        NotAStateCase { "otherRoot", [](const juce::File& f, const juce::MemoryBlock&)
                        {
                            juce::MemoryBlock blob;
                            // A valid binary XML blob whose root element is not the state's.
                            juce::AudioProcessor::copyXmlToBinary(juce::XmlElement("OTHER"), blob);
                            f.replaceWithData(blob.getData(), blob.getSize());
                        } },
        // A video picked by mistake: refused by its size, never read.
        NotAStateCase { "huge", [](const juce::File& f, const juce::MemoryBlock& s)
                        {
                            juce::FileOutputStream out(f);
                            out.write(s.getData(), s.getSize());
                            // Seeking past maxBytes and writing one byte makes the file larger
                            // than the limit, while its start is still a real state.
                            out.setPosition(vy::standalone::StateFiles::maxBytes + 1);
                            out.writeByte(0);
                        } }),
    [](const auto& info) { return std::string(info.param.name); });

struct PlacementCase
{
    const char* name;
    std::optional<int> x, y; // saved; nothing: key absent
    bool centred;
};

void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class Placement : public WindowTest, public ::testing::WithParamInterface<PlacementCase>
{
};

// The saved keys are written before the window is built, because the window reads them only as it
// is placed.
TEST_P(Placement, usesTheSavedPositionOnlyWhenBothKeysAreSet)
{
    if (GetParam().x)
        file->setValue(settings::windowX, *GetParam().x);
    if (GetParam().y)
        file->setValue(settings::windowY, *GetParam().y);

    TestWindow window("Tarnwick", makeHolder());
    const auto area = userArea();
    // Placed with its final size, resizable border included.
    const int w = window.getWidth(), h = window.getHeight();
    EXPECT_TRUE(area.contains(window.getBounds())) << window.getBounds().toString();

    // Cases with a key absent, or with a saved value of -100 as in "xUnset" and "yUnset", are
    // expected to be centred.
    if (GetParam().centred)
    {
        // Equal margins, or the right (bottom) one a pixel wider.
        EXPECT_EQ(window.getX() - area.getX(), (area.getWidth() - w) / 2);
        EXPECT_EQ(window.getY() - area.getY(), (area.getHeight() - h) / 2);
    }
    else
    {
        // Clamps a saved position onto the area; a window larger than the area goes to the area's
        // start. With an area at x 0, 1920 wide, and a window 800 wide, a saved 100000 becomes
        // 1120 and a saved -3000 becomes 0.
        const auto pull = [](int saved, int start, int length, int size)
        { return saved < start ? start : std::min(saved, std::max(start, start + length - size)); };
        EXPECT_EQ(window.getX(), pull(*GetParam().x, area.getX(), area.getWidth(), w));
        EXPECT_EQ(window.getY(), pull(*GetParam().y, area.getY(), area.getHeight(), h));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Saved, Placement,
    ::testing::Values(PlacementCase { "absent", {}, {}, true }, PlacementCase { "xUnset", -100, 40, true },
                      PlacementCase { "yUnset", 40, -100, true }, PlacementCase { "onlyX", 40, {}, true },
                      PlacementCase { "inside", 30, 20, false }, PlacementCase { "halfOffRight", 100000, 20, false },
                      PlacementCase { "offRightAndBottom", 1270, 1000, false },
                      PlacementCase { "offLeftAndTop", -3000, -50, false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, showsTheEditorWithTheOptionsButtonInTheTitleBar)
{
    TestWindow window("Tarnwick", makeHolder());
    window.setVisible(true);
    auto* content = window.getMainContent();
    ASSERT_NE(content, nullptr);
    auto* editor = dynamic_cast<TarnwickEditor*>(content->editor.get());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->getAudioProcessor(), window.holder->processor.get());
    EXPECT_EQ(window.holder->processor->getActiveEditor(), editor);
    EXPECT_TRUE(editor->isShowing());
    EXPECT_EQ(window.getName(), "Tarnwick");
    EXPECT_EQ(window.optionsButton.getButtonText(), "Options");
    // The button sits inside the title bar, 8 pixels shorter than the bar.
    EXPECT_EQ(window.optionsButton.getBounds(), juce::Rectangle<int>(8, 6, 60, window.getTitleBarHeight() - 8));
    // The window can be resized just when the editor can.
    EXPECT_EQ(window.isResizable(), editor->isResizable());
}

TEST_F(WindowTest, destructionStoresThePosition)
{
    {
        TestWindow window("Tarnwick", makeHolder());
        // The window is destroyed at the end of this scope, and the position is read back from the
        // settings file after that.
        window.setTopLeftPosition(123, 77);
    }
    EXPECT_EQ(file->getIntValue(settings::windowX), 123);
    EXPECT_EQ(file->getIntValue(settings::windowY), 77);
}

TEST_F(WindowTest, resetMakesAFreshProcessorAndEditorAndForgetsTheSavedState)
{
    TestWindow window("Tarnwick", makeHolder());
    auto& holder = *window.holder;
    holder.openDevices();
    setOrder(*holder.processor, 42.0f);
    holder.savePluginState();
    ASSERT_TRUE(file->containsKey(settings::filterState));

    // Choice 4 resets: a fresh processor with default parameters, the saved filter state removed,
    // and a new editor and content.
    FilterWindow::menuCallback(4, &window);

    EXPECT_EQ(order(*holder.processor), 0.0f);
    EXPECT_FALSE(file->containsKey(settings::filterState));
    auto* content = window.getMainContent();
    ASSERT_NE(content, nullptr);
    // The window's constrainer must follow the new content and wrap the new editor's constrainer;
    // otherwise it would keep pointing at the old ones.
    EXPECT_EQ(window.constrainer.content, content);
    EXPECT_EQ(content->editor->getAudioProcessor(), holder.processor.get());
    EXPECT_EQ(window.constrainer.getWrappedConstrainer(), content->editor->getConstrainer());
    EXPECT_EQ(holder.player.getCurrentProcessor(), holder.processor.get());
    // The new processor is prepared at the rate of the fake device that openDevices opened.
    EXPECT_EQ(holder.processor->getSampleRate(), 48000.0);
    EXPECT_EQ(holder.processor->wrapperType, juce::AudioProcessor::wrapperType_Standalone);
}

TEST_F(WindowTest, resetBeforeTheDevicesOpenedLeavesThePlayerEmpty)
{
    TestWindow window("Tarnwick", makeHolder());
    FilterWindow::menuCallback(4, &window);
    EXPECT_EQ(window.holder->player.getCurrentProcessor(), nullptr);
    // With no devices opened, the player gets no processor and the new processor is left at 44100.
    EXPECT_EQ(window.holder->processor->getSampleRate(), 44100.0);
}

TEST_F(WindowTest, menuCallbackIgnoresDismissalAndUnknownChoices)
{
    TestWindow window("Tarnwick", makeHolder());
    auto* processor = window.holder->processor.get();
    auto* content = window.getContentComponent();
    // 0 is a dismissed menu; 5 and -1 match no item.
    for (int result : { 0, 5, -1 })
        FilterWindow::menuCallback(result, &window);
    // A null window is ignored as well.
    FilterWindow::menuCallback(4, nullptr);
    EXPECT_EQ(window.holder->processor.get(), processor);
    EXPECT_EQ(window.getContentComponent(), content);
}
} // namespace
