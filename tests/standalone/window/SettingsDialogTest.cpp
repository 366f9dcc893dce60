// The audio and MIDI settings dialog as it first shows.

#include <gtest/gtest.h>

#include "SettingsComponent.h"
#include "WindowFixture.h"

using vy::standalone::PluginHolder;
using vy::standalone::test::BoxLeaksIgnored;
using vy::standalone::test::pumpMessages;
using vy::standalone::test::WindowTest;

namespace
{
TEST_F(WindowTest, theSettingsDialogFitsItsContentFromTheFirstFrame)
{
    auto holder = makeHolder();
    holder->openDevices();
    {
        BoxLeaksIgnored ignored;
        holder->showAudioSettingsDialog();
    }
    ASSERT_NE(holder->settingsDialog, nullptr);
    auto* content = dynamic_cast<PluginHolder::SettingsComponent*>(holder->settingsDialog->getContentComponent());
    ASSERT_NE(content, nullptr);
    // Below the last control, the one item of room the layout keeps: as the
    // dialog is put on the screen, before any message is handled, and later.
    const int item = content->deviceSelector.getItemHeight();
    const auto fits = [&]
    {
        EXPECT_EQ(content->getHeight(), content->midiInputs.getBottom() + item);
        EXPECT_EQ(holder->settingsDialog->getHeight(), content->getHeight());
        EXPECT_EQ(content->getWidth(), holder->settingsDialog->getWidth());
    };
    EXPECT_TRUE(holder->settingsDialog->isVisible());
    fits();
    pumpMessages(300);
    fits();
}
} // namespace
