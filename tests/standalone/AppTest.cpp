/*
 * Tests start-up, quitting and shutdown of the standalone application using Google Test fixtures
 * whose TestHome holds the settings file, with a fake sound card added to the device manager.
 * Start-up cases check that the saved filter state and the input-mute choice are restored only
 * when the stored text is sound, and that devices open after the restore. Other cases cover the
 * state saved on a system quit request, on shutdown and on quit signals, and what happens to a
 * damaged settings file. TestApp records quit requests and process ends instead of acting on them.
 */
#include <gtest/gtest.h>

#include <csignal>

#include "App.h"
#include "PluginProcessor.h"
#include "Settings.h"
#include "TestSupport.h"

namespace settings = vy::standalone::settings;
using vy::standalone::PluginHolder;
using vy::standalone::test::FakeDevice;
using vy::standalone::test::FakeDeviceType;
using vy::standalone::test::pumpUntil;
using vy::standalone::test::TestHome;

namespace
{
// The application with its ways out recorded instead of taken, and a fake
// sound card in its device manager.
class TestApp : public vy::standalone::App
{
public:
    int quitRequests = 0;
    bool endedProcess = false;
    // Called from inside the fake device's open, so a test can read the application's state at the
    // moment audio starts.
    std::function<void()> atDeviceOpen;

protected:
    std::unique_ptr<PluginHolder> createHolder() override
    {
        auto holder = App::createHolder();
        // Two inputs, two outputs, 48000 Hz and 256-sample blocks, matching the rate and block
        // size checked after start-up.
        auto type = std::make_unique<FakeDeviceType>(2, 2, 48000.0, 256);
        // Captures this rather than the current hook, so a hook set after construction but before
        // initialise still runs.
        type->onOpen = [this] { if (atDeviceOpen) atDeviceOpen(); };
        holder->deviceManager.addAudioDeviceType(std::move(type));
        return holder;
    }

    void requestQuit() override { ++quitRequests; }

    void endProcessNow() override { endedProcess = true; }
};

float rawValue(juce::AudioProcessor& processor, const char* id)
{
    return static_cast<TarnwickProcessor&>(processor).apvts.getRawParameterValue(id)->load();
}

void setValue(juce::AudioProcessor& processor, const char* id, float value)
{
    auto* parameter = static_cast<TarnwickProcessor&>(processor).apvts.getParameter(id);
    // Converts to the 0..1 range the host-facing setter takes, the same path a host edit follows.
    parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
}

// The settings text of a state with the order reversed and the gate's
// threshold moved; neither changes audio while every section is out.
juce::String savedStateText()
{
    TarnwickProcessor processor;
    setValue(processor, "order", 119.0f);
    setValue(processor, "gate_thr", -20.0f);
    juce::MemoryBlock blob;
    processor.getStateInformation(blob);
    // JUCE writes this as a decimal byte count, a dot, then the data; the size cases below damage
    // that count on purpose.
    return blob.toBase64Encoding();
}

void storeSettings(const std::vector<std::pair<const char*, juce::String>>& values)
{
    // Writes through the application's own settings options, so a later start-up reads exactly
    // these keys.
    auto file = settings::open(settings::makeOptions());
    for (const auto& [key, value] : values)
        file->setValue(key, value);
}

std::vector<std::vector<float>> ramp(int samples)
{
    std::vector<std::vector<float>> block(2, std::vector<float>((size_t) samples));
    for (int i = 0; i < samples; ++i)
        block[0][(size_t) i] = block[1][(size_t) i] = 0.001f * (float) (i + 1);
    return block;
}

class AppTest : public ::testing::Test
{
protected:
    TestHome home;
};

struct StateCase
{
    const char* name;
    std::function<juce::String()> text; // empty: key absent
    bool restored;
};

void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

class StartUpState : public AppTest, public ::testing::WithParamInterface<StateCase>
{
};

TEST_P(StartUpState, restoresOnlyAValidSavedState)
{
    if (GetParam().text)
        storeSettings({ { settings::filterState, GetParam().text() } });

    TestApp app;
    app.initialise({});
    ASSERT_NE(app.holder, nullptr);
    auto& processor = *app.holder->processor;
    // A restored state gives 119 and -20; a rejected one leaves the defaults of 0 and -50
    // untouched.
    EXPECT_EQ(rawValue(processor, "order"), GetParam().restored ? 119.0f : 0.0f);
    // Near rather than equal because the threshold passes through a 0..1 conversion and back.
    EXPECT_NEAR(rawValue(processor, "gate_thr"), GetParam().restored ? -20.0f : -50.0f, 1e-4f);
    app.shutdown();
}

// Every damaged case must fall back to defaults without crashing: a negative size, a size too big
// to accept, one beyond int range, cut-off data, text that is not base64, an empty block and XML
// with a foreign root.
INSTANTIATE_TEST_SUITE_P(
    FilterState, StartUpState,
    ::testing::Values(
        StateCase { "valid", savedStateText, true },
        StateCase { "absent", {}, false },
        StateCase { "negativeSize", [] { return juce::String("-1.abc"); }, false },
        StateCase { "hugeSize", [] { return juce::String("2000000000.abc"); }, false },
        StateCase { "sizeBeyondInt", [] { return juce::String("99999999999.abc"); }, false },
        StateCase { "truncated", [] { return savedStateText().dropLastCharacters(10); }, false },
        StateCase { "notBase64", [] { return juce::String("hello"); }, false },
        StateCase { "emptyBlock", [] { return juce::String("0."); }, false },
        StateCase { "foreignRoot",
                    []
                    {
                        juce::MemoryBlock blob;
                        juce::AudioProcessor::copyXmlToBinary(juce::XmlElement("OTHER"), blob);
                        return blob.toBase64Encoding();
                    },
                    false }),
    [](const auto& info) { return std::string(info.param.name); });

struct StartUpMuteCase
{
    const char* stored; // nullptr: key absent
    bool muted;
};

class StartUpMute : public AppTest, public ::testing::WithParamInterface<StartUpMuteCase>
{
};

// Only the exact text "0" unmutes; an absent key, "1", "abc", an empty string and "false" all keep
// the input muted.
TEST_P(StartUpMute, keepsTheInputMutedUnlessTheSettingsSayClearlyNo)
{
    if (GetParam().stored != nullptr)
        storeSettings({ { settings::shouldMuteInput, GetParam().stored } });

    TestApp app;
    app.initialise({});
    ASSERT_NE(app.holder, nullptr);
    EXPECT_EQ((bool) app.holder->shouldMuteInput.getValue(), GetParam().muted);
    // The atomic flag read during audio may follow the setting a little later, so messages are
    // pumped for up to 2000 ms.
    ASSERT_TRUE(pumpUntil([&] { return app.holder->muteInput.load() == GetParam().muted; }, 2000));

    ASSERT_NE(FakeDevice::current, nullptr);
    const auto input = ramp(256);
    // Runs one 256-sample callback through the fake card; unmuted, the default processor must hand
    // the input back unchanged.
    const auto output = FakeDevice::current->drive(input, 256);
    if (GetParam().muted)
        EXPECT_EQ(output, std::vector<std::vector<float>>(2, std::vector<float>(256, 0.0f)));
    else
        EXPECT_EQ(output, input);
    app.shutdown();
}

INSTANTIATE_TEST_SUITE_P(ShouldMuteInput, StartUpMute,
                         ::testing::Values(StartUpMuteCase { nullptr, true }, StartUpMuteCase { "1", true }, StartUpMuteCase { "0", false },
                                           StartUpMuteCase { "abc", true }, StartUpMuteCase { "", true }, StartUpMuteCase { "false", true }));

TEST_F(AppTest, withoutADisplayTheDevicesOpenAtOnceAfterTheStateIsRestored)
{
    storeSettings({ { settings::filterState, savedStateText() }, { settings::shouldMuteInput, "0" } });

    TestApp app;
    float orderAtOpen = -1.0f;
    bool muteChoiceAtOpen = true;
    // Runs at device open, proving the saved order and the unmute choice are in place before any
    // audio is processed.
    app.atDeviceOpen = [&]
    {
        orderAtOpen = rawValue(*app.holder->processor, "order");
        muteChoiceAtOpen = app.holder->shouldMuteInput.getValue();
    };
    app.initialise({});

    EXPECT_EQ(app.window, nullptr);
    ASSERT_NE(app.holder, nullptr);
    EXPECT_EQ(orderAtOpen, 119.0f);
    EXPECT_FALSE(muteChoiceAtOpen);
    ASSERT_NE(FakeDevice::current, nullptr);
    EXPECT_TRUE(FakeDevice::current->isPlaying());
    EXPECT_EQ(app.holder->processor->getSampleRate(), 48000.0);
    EXPECT_EQ(app.holder->processor->getBlockSize(), 256);
    EXPECT_EQ(app.getApplicationName(), "Tarnwick");
    EXPECT_EQ(app.getApplicationVersion(), "0.1.3");
    EXPECT_TRUE(app.moreThanOneInstanceAllowed());

    app.shutdown();
    // With no window shown, shutdown must not write a window position.
    EXPECT_FALSE(home.storedValue(settings::windowX).has_value());
    EXPECT_FALSE(home.storedValue(settings::windowY).has_value());
}

TEST_F(AppTest, aSystemQuitRequestSavesTheStateAndQuits)
{
    TestApp app;
    app.initialise({});
    // Changed after start-up, so the stored text can only come from the quit path.
    setValue(*app.holder->processor, "order", 7.0f);
    app.systemRequestedQuit();

    EXPECT_EQ(app.quitRequests, 1);
    juce::MemoryBlock expected, stored;
    app.holder->processor->getStateInformation(expected);
    ASSERT_TRUE(settings::decodeState(app.settings->getValue(settings::filterState), stored));
    EXPECT_EQ(stored, expected);
    app.shutdown();
}

TEST_F(AppTest, aSystemQuitRequestDismissesModalComponentsAndAsksAgain)
{
    TestApp app;
    app.initialise({});

    juce::Component dialog;
    dialog.enterModalState(false);
    ASSERT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 1);

    // While a modal component is up, the first request dismisses it and does not quit yet.
    app.systemRequestedQuit();
    EXPECT_EQ(app.quitRequests, 0);
    EXPECT_FALSE(dialog.isCurrentlyModal());

    // Set after the dismissal, so a stored 9 proves the state is taken when the retry quits, not
    // at the first request.
    setValue(*app.holder->processor, "order", 9.0f); // changed while the retry waits
    ASSERT_TRUE(pumpUntil([&] { return app.quitRequests == 1; }, 3000));
    juce::MemoryBlock stored;
    ASSERT_TRUE(settings::decodeState(app.settings->getValue(settings::filterState), stored));
    TarnwickProcessor check;
    check.setStateInformation(stored.getData(), (int) stored.getSize());
    EXPECT_EQ(rawValue(check, "order"), 9.0f);
    app.shutdown();
}

TEST_F(AppTest, shutdownSavesTheSetupAndFlushesTheFileAtOnce)
{
    TestApp app;
    app.initialise({});
    // Turned off so the saved mute setting reads "0" rather than the default.
    app.holder->shouldMuteInput = false;
    setValue(*app.holder->processor, "order", 3.0f);
    app.systemRequestedQuit();
    app.shutdown();

    EXPECT_EQ(app.holder, nullptr);
    // Shutdown alone must not end the process.
    EXPECT_FALSE(app.endedProcess);
    // On disk now, not 3 s later.
    EXPECT_TRUE(home.storedValue(settings::filterState).has_value());
    EXPECT_EQ(home.storedValue(settings::audioSetup), juce::String("<DEVICESETUP/>"));
    EXPECT_EQ(home.storedValue(settings::shouldMuteInput), juce::String("0"));
}

TEST_F(AppTest, aDamagedSettingsFileIsKeptAsideAndTheProgramStartsFromDefaults)
{
    // An unfinished element, so the settings file cannot be parsed.
    home.writeSettings("<PROPERTIES><VALUE name=\"filterState\"");

    {
        TestApp app;
        app.initialise({});
        EXPECT_EQ(rawValue(*app.holder->processor, "order"), 0.0f);
        EXPECT_TRUE(app.holder->shouldMuteInput.getValue());
        app.systemRequestedQuit();
        app.shutdown();
    }

    // The unreadable file is kept beside the settings file under a new name with its text intact,
    // while the new file receives the state saved on quit.
    EXPECT_EQ(home.settingsFile().getSiblingFile("Tarnwick.settings.unreadable").loadFileAsString(),
              "<PROPERTIES><VALUE name=\"filterState\"");
    EXPECT_TRUE(home.storedValue(settings::filterState).has_value());
}

class QuitSignal : public AppTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(QuitSignal, takesTheOrderlyQuit)
{
    // Whatever the test program was started with, the program sees the
    // signal's default action, as when started from a terminal.
    struct sigaction before {}, defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    // The old disposition goes into before so it can be put back once the test ends.
    sigaction(GetParam(), &defaultAction, &before);

    {
        TestApp app;
        app.initialise({});
        setValue(*app.holder->processor, "order", 11.0f);

        std::raise(GetParam());
        // Handling the signal must lead to exactly one quit request, made through the message
        // loop, so messages are pumped until it arrives.
        ASSERT_TRUE(pumpUntil([&] { return app.quitRequests > 0; }, 3000));
        EXPECT_EQ(app.quitRequests, 1);

        juce::MemoryBlock stored;
        ASSERT_TRUE(settings::decodeState(app.settings->getValue(settings::filterState), stored));
        TarnwickProcessor check;
        check.setStateInformation(stored.getData(), (int) stored.getSize());
        EXPECT_EQ(rawValue(check, "order"), 11.0f);
        app.shutdown();
    }

    struct sigaction now {};
    // Restoring the old disposition also reads back the current one, which must be the default
    // again once the application is gone.
    sigaction(GetParam(), &before, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL); // handed back when the application goes
}

TEST_F(AppTest, aSignalTheProgramWasStartedWithIgnoredStaysIgnored)
{
    struct sigaction before {}, ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGHUP, &ignore, &before);

    {
        TestApp app;
        app.initialise({});
        std::raise(SIGHUP);
        // Gives any wrongly installed handler a chance to request a quit.
        vy::standalone::test::pumpMessages(100);
        EXPECT_EQ(app.quitRequests, 0);
        app.shutdown();
    }

    struct sigaction now {};
    sigaction(SIGHUP, &before, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignal, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });
} // namespace
