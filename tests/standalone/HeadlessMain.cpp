/*
 * Starts the run: gtest takes its flags, the display is hidden, then the GUI framework starts.
 */
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include "TestSupport.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    vy::standalone::test::hideDisplay();
    juce::ScopedJuceInitialiser_GUI framework;
    return RUN_ALL_TESTS();
}
