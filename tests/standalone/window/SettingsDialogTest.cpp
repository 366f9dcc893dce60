// The audio and MIDI settings dialog as it first shows.

#include <gtest/gtest.h>

#include "SettingsComponent.h"
#include "SettingsDialog.h"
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
    vy::standalone::SettingsDialog dialog(*holder);
    {
        BoxLeaksIgnored ignored;
        dialog.show();
    }
    auto* window = dialog.getWindow();
    ASSERT_NE(window, nullptr);
    auto* content = dynamic_cast<vy::standalone::SettingsComponent*>(window->getContentComponent());
    ASSERT_NE(content, nullptr);
    // Below the last control, the one item of room the layout keeps: as the
    // dialog is put on the screen, before any message is handled, and later.
    const int item = content->deviceSelector.getItemHeight();
    const auto fits = [&]
    {
        EXPECT_EQ(content->getHeight(), content->midiInputs.getBottom() + item);
        EXPECT_EQ(window->getHeight(), content->getHeight());
        EXPECT_EQ(content->getWidth(), window->getWidth());
    };
    EXPECT_TRUE(window->isVisible());
    fits();
    pumpMessages(300);
    fits();
}
} // namespace
