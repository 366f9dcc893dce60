#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    // The MIDI devices these tests see are the stand-in sequencer's, never
    // the machine's: the program starts itself again with it preloaded.
    const char* preloaded = std::getenv("LD_PRELOAD");
    if (preloaded == nullptr || std::strstr(preloaded, TARNWICK_SEQ_SHIM) == nullptr)
    {
        std::string preload = TARNWICK_SEQ_SHIM;
        if (preloaded != nullptr && *preloaded != '\0')
            preload += std::string(" ") + preloaded;
        setenv("LD_PRELOAD", preload.c_str(), 1);
        execv("/proc/self/exe", argv);
    }
    else if (const std::string shim = TARNWICK_SEQ_SHIM; std::strncmp(preloaded, shim.c_str(), shim.size()) == 0)
    {
        // Loaded now; the programs the tests start (xdotool) go without it.
        std::string rest = preloaded + shim.size();
        rest.erase(0, rest.find_first_not_of(' '));
        if (rest.empty())
            unsetenv("LD_PRELOAD");
        else
            setenv("LD_PRELOAD", rest.c_str(), 1);
    }

    ::testing::InitGoogleTest(&argc, argv);
    // The framework installs its X error handlers only in an application.
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return nullptr; };
    juce::ScopedJuceInitialiser_GUI framework;
    return RUN_ALL_TESTS();
}
