#pragma once

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#define TARNWICK_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARNWICK_LEAK_CHECKED 1
#endif
#endif
#if TARNWICK_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

#include "FilterWindow.h"
#include "PluginHolder.h"
#include "Settings.h"
#include "TestSupport.h"

namespace vy::standalone::test
{
// libX11 keeps memory for good when a message box's window is built, in
// frames that cannot be named once the library is unloaded; the leak checker
// looks away while a box is built. (The tests check themselves that every box
// is deleted.)
struct BoxLeaksIgnored
{
    BoxLeaksIgnored()
    {
#if TARNWICK_LEAK_CHECKED
        __lsan_disable();
#endif
    }

    ~BoxLeaksIgnored()
    {
#if TARNWICK_LEAK_CHECKED
        __lsan_enable();
#endif
    }
};

// Real windows on the display the tests were given, a private home with its
// own settings file, and holders whose only sound card is a fake one.
class WindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
            GTEST_SKIP() << "needs a display (run under Xvfb)";
    }

    std::unique_ptr<PluginHolder> makeHolder()
    {
        auto holder = std::make_unique<PluginHolder>(file.get());
        holder->deviceManager.addAudioDeviceType(std::make_unique<FakeDeviceType>());
        return holder;
    }

    juce::Rectangle<int> userArea() const
    {
        return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    }

    TestHome home;
    std::unique_ptr<juce::PropertiesFile> file = settings::open(settings::makeOptions());
};

// The holder a test's window shows: made before the window and gone after it,
// as the application keeps them.
struct HolderOf
{
    std::unique_ptr<PluginHolder> holder;
};

class TestWindow : public HolderOf, public FilterWindow
{
public:
    TestWindow(const juce::String& title, std::unique_ptr<PluginHolder> holderToShow)
        : HolderOf { std::move(holderToShow) }, FilterWindow(title, *holder)
    {
    }
};
} // namespace vy::standalone::test
