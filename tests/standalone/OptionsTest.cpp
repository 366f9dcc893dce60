/*
 * Tests the standalone holder's state-file dialogs and its settings dialog in a private home with
 * a fake audio device type. The tests check where the load and save dialogs start, that a saved
 * file holds exactly the processor's state blob and is remembered in the settings, and that an
 * empty file choice changes nothing. They also check that the settings dialog places its mute
 * toggle and MIDI inputs and binds the toggle to the holder's mute choice in both directions.
 */
#include <gtest/gtest.h>

#include "PluginHolder.h"
#include "PluginProcessor.h"
#include "Settings.h"
#include "SettingsComponent.h"
#include "TestSupport.h"

namespace settings = vy::standalone::settings;
using vy::standalone::PluginHolder;
using vy::standalone::test::FakeDevice;
using vy::standalone::test::FakeDeviceType;
using vy::standalone::test::pumpUntil;
using vy::standalone::test::TestHome;

namespace
{
class OptionsTest : public ::testing::Test
{
protected:
    // The fake device type is registered before any test calls openDevices.
    OptionsTest() { holder->deviceManager.addAudioDeviceType(std::make_unique<FakeDeviceType>()); }

    TarnwickProcessor& processor() { return static_cast<TarnwickProcessor&>(*holder->processor); }

    // setValueNotifyingHost takes a normalised 0 to 1 value, so the plain order is converted
    // through the parameter's own range first.
    void setOrder(juce::AudioProcessor& p, float order)
    {
        auto* parameter = static_cast<TarnwickProcessor&>(p).apvts.getParameter("order");
        parameter->setValueNotifyingHost(parameter->convertTo0to1(order));
    }

    // Reads the plain value back, so a restored 42.0f compares exactly.
    float order(juce::AudioProcessor& p) { return static_cast<TarnwickProcessor&>(p).apvts.getRawParameterValue("order")->load(); }

    // Declaration order matters: the home exists before the settings file is opened inside it, and
    // the holder, which keeps a raw pointer to the file, is destroyed before the file.
    TestHome home;
    std::unique_ptr<juce::PropertiesFile> file = settings::open(settings::makeOptions());
    std::unique_ptr<PluginHolder> holder = std::make_unique<PluginHolder>(file.get());
};

TEST_F(OptionsTest, theFirstDialogOpensInTheDocumentsFolderThenAtTheLastFile)
{
    home.folder().getChildFile("Documents").createDirectory();
    EXPECT_EQ(holder->stateFiles.getLastFile(), juce::File::getSpecialLocation(juce::File::userDocumentsDirectory));

    const auto chosen = home.folder().getChildFile("strip.state");
    holder->stateFiles.saveTo(chosen);
    EXPECT_EQ(holder->stateFiles.getLastFile(), chosen);

    // Without a settings file there is no remembered file, so the dialog still starts in
    // Documents.
    PluginHolder withoutSettings(nullptr);
    EXPECT_EQ(withoutSettings.stateFiles.getLastFile(), juce::File::getSpecialLocation(juce::File::userDocumentsDirectory));
}

TEST_F(OptionsTest, aStateFileHoldsExactlyTheStateBlob)
{
    setOrder(*holder->processor, 42.0f);
    const auto chosen = home.folder().getChildFile("strip.state");
    holder->stateFiles.saveTo(chosen);

    juce::MemoryBlock blob, stored;
    holder->processor->getStateInformation(blob);
    ASSERT_TRUE(chosen.loadFileAsData(stored));
    EXPECT_EQ(stored, blob);
    EXPECT_EQ(file->getValue(settings::lastStateFile), chosen.getFullPathName());
    // A save that succeeds shows no warning.
    EXPECT_EQ(holder->stateFiles.shownWarning(), nullptr);

    // Setting order to 5 first shows that loading really restores 42.
    setOrder(*holder->processor, 5.0f);
    holder->stateFiles.loadFrom(chosen);
    EXPECT_EQ(order(*holder->processor), 42.0f);
}

TEST_F(OptionsTest, aCancelledDialogChangesNothing)
{
    setOrder(*holder->processor, 42.0f);
    // An empty file stands for a dialog the user cancelled.
    holder->stateFiles.saveTo({});
    holder->stateFiles.loadFrom({});
    EXPECT_FALSE(file->containsKey(settings::lastStateFile));
    EXPECT_EQ(order(*holder->processor), 42.0f);
}

TEST_F(OptionsTest, withoutADocumentsFolderTheDialogsOfferAFolderThatExists)
{
    // Precondition: the test home has no Documents folder yet.
    ASSERT_FALSE(juce::File::getSpecialLocation(juce::File::userDocumentsDirectory).exists());
    EXPECT_EQ(holder->stateFiles.getLastFile(), home.folder());

    // A last file whose folder was removed since.
    file->setValue(settings::lastStateFile, home.folder().getChildFile("gone/deeper/strip.state").getFullPathName());
    // A remembered file in a folder that no longer exists falls back to the home, not to a missing
    // folder.
    EXPECT_EQ(holder->stateFiles.getLastFile(), home.folder());

    home.folder().getChildFile("Documents").createDirectory();
    file->removeValue(settings::lastStateFile);
    EXPECT_EQ(holder->stateFiles.getLastFile(), home.folder().getChildFile("Documents"));
}

TEST_F(OptionsTest, settingsDialogHasTheMuteToggleBoundToTheMuteChoice)
{
    holder->openDevices();
    vy::standalone::SettingsComponent content(*holder, 2, 2);
    content.setSize(500, 550);
    content.setToRecommendedSize();

    // The selector's item height is the unit of the whole layout.
    const int item = content.deviceSelector.getItemHeight();
    EXPECT_EQ(content.getWidth(), 500);
    // The MIDI inputs sit below the selector's audio part, in its column.
    EXPECT_EQ(content.midiInputs.getBounds(),
              juce::Rectangle<int>(175, content.deviceSelector.getBottom() - item + item / 4, 300,
                                   content.midiInputs.getBestHeight(item * 8)));
    EXPECT_EQ(content.getHeight(), content.midiInputs.getBottom() + item);
    EXPECT_TRUE(content.muteToggle.isVisible());
    EXPECT_EQ(content.muteToggle.getY(), item / 2);
    // The toggle sits at 35% of the width (0.35 × 500 = 175), the same x as the MIDI inputs'
    // column.
    EXPECT_EQ(content.muteToggle.getX(), (int) (0.35f * 500.0f));
    EXPECT_EQ(content.deviceSelector.getY(), item + item / 2);
    EXPECT_TRUE(content.muteToggle.getToggleState());

    content.muteToggle.setToggleState(false, juce::sendNotificationSync);
    EXPECT_FALSE((bool) holder->shouldMuteInput.getValue());
    // muteInput follows the value asynchronously, so the test waits up to 2000 ms.
    ASSERT_TRUE(pumpUntil([&] { return ! holder->muteInput.load(); }, 2000));

    holder->shouldMuteInput = true;
    EXPECT_TRUE(content.muteToggle.getToggleState());
}
} // namespace
