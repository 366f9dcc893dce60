// The window's content and its holder go while dialogs that use them may still
// be open: nothing may be left pointing at what is gone.

#include <gtest/gtest.h>

#include "FilterWindow.h"
#include "MainContent.h"
#include "WindowFixture.h"

using vy::standalone::test::TestWindow;
using vy::standalone::FilterWindow;
using vy::standalone::PluginHolder;
using vy::standalone::test::BoxLeaksIgnored;
using vy::standalone::test::pumpMessages;
using vy::standalone::test::WindowTest;

namespace
{
// Clearing the content must leave the constrainer with no content, no wrapped constrainer and an
// empty border, so that a later resize reaches nothing that was cleared.
TEST_F(WindowTest, aClearedContentIsNeverReachedThroughTheConstrainer)
{
    TestWindow window("Tarnwick", makeHolder());
    ASSERT_NE(window.constrainer.content, nullptr);

    window.clearContentComponent();
    EXPECT_EQ(window.constrainer.content, nullptr);
    EXPECT_EQ(window.constrainer.getWrappedConstrainer(), nullptr);
    EXPECT_EQ(window.constrainer.getAdditionalBorder(), juce::BorderSize<int>());

    // With no editor to ask, any size passes.
    const auto wanted = window.getBounds().withSize(200, 150);
    window.setBoundsConstrained(wanted);
    EXPECT_EQ(window.getBounds(), wanted);
}

// Each way a test leaves a dialog open over the window: the settings dialog, the warning from a
// failed save, and the save and load choosers.
enum class Dialog
{
    settings,
    warning,
    saveChooser,
    loadChooser
};

struct DialogCase
{
    const char* name;
    Dialog dialog;
};

// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }

class OpenDialog : public WindowTest, public ::testing::WithParamInterface<DialogCase>
{
protected:
    // Opens the case's dialog, then pumps messages so that it has appeared before the test counts
    // modal components.
    void open(TestWindow& window)
    {
        BoxLeaksIgnored ignored;
        auto& holder = *window.holder;
        switch (GetParam().dialog)
        {
            case Dialog::settings: window.getSettingsDialog().show(); break;
            // The folder does not exist, so the save fails and its warning opens.
            case Dialog::warning: holder.stateFiles.saveTo(home.folder().getChildFile("no such folder/strip.state")); break;
            case Dialog::saveChooser: holder.stateFiles.askUserToSave(); break;
            case Dialog::loadChooser: holder.stateFiles.askUserToLoad(); break;
        }
        pumpMessages(50);
    }
};

TEST_P(OpenDialog, closingTheWindowClosesItBeforeTheHolderGoes)
{
    auto window = std::make_unique<TestWindow>("Tarnwick", makeHolder());
    window->setVisible(true);
    window->holder->openDevices();
    open(*window);

    // (Without zenity or kdialog, the file dialogs are the framework's own
    // modal boxes; with either, a separate program.)
    auto* modals = juce::ModalComponentManager::getInstance();
    // A SafePointer goes null when its component is deleted, so the check after the window goes
    // shows whether the dialog went with it.
    juce::Component::SafePointer<juce::Component> dialog(modals->getNumModalComponents() > 0 ? modals->getModalComponent(0)
                                                                                             : nullptr);
    // Only these two must be modal boxes here; a file chooser may be a separate program.
    if (GetParam().dialog == Dialog::settings || GetParam().dialog == Dialog::warning)
    {
        ASSERT_NE(dialog, nullptr);
    }

    // Deleting the window must close the dialog and leave no modal component behind.
    window = nullptr;
    EXPECT_EQ(dialog, nullptr);
    EXPECT_EQ(modals->getNumModalComponents(), 0);
    // Whatever the dialogs had queued runs now, with nothing of theirs left.
    pumpMessages(150);
    EXPECT_EQ(juce::TopLevelWindow::getNumTopLevelWindows(), 0);
}

TEST_P(OpenDialog, aResetUnderItLeavesTheConstrainerOnTheNewContent)
{
    auto window = std::make_unique<TestWindow>("Tarnwick", makeHolder());
    window->holder->openDevices();
    open(*window);
    const int modal = juce::ModalComponentManager::getInstance()->getNumModalComponents();
    juce::Component::SafePointer<juce::Component> oldContent(window->getMainContent());

    // The menu callback replaces the content while the dialog stays open; the old content's
    // SafePointer turning null confirms the replacement.
    FilterWindow::menuCallback(4, window.get());
    pumpMessages(50);
    EXPECT_EQ(oldContent, nullptr);
    // The constrainer must now wrap the new editor's constrainer, and that editor must use the
    // holder's current processor.
    EXPECT_EQ(window->constrainer.content, window->getMainContent());
    EXPECT_EQ(window->constrainer.getWrappedConstrainer(), window->getMainContent()->editor->getConstrainer());
    EXPECT_EQ(window->getMainContent()->editor->getAudioProcessor(), window->holder->processor.get());
    // The reset must neither close the dialog nor open another one.
    EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), modal); // still open

    window = nullptr;
    EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

// The last argument names each instance by its case, for example
// Dialogs/OpenDialog.closingTheWindowClosesItBeforeTheHolderGoes/settings.
INSTANTIATE_TEST_SUITE_P(Dialogs, OpenDialog,
                         ::testing::Values(DialogCase { "settings", Dialog::settings },
                                           DialogCase { "warning", Dialog::warning },
                                           DialogCase { "saveChooser", Dialog::saveChooser },
                                           DialogCase { "loadChooser", Dialog::loadChooser }),
                         [](const auto& info) { return std::string(info.param.name); });
} // namespace
