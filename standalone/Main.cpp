#include "App.h"

namespace
{
// Before the framework's main runs, while the dispositions are still the
// ones the program was started with.
const bool inheritedSignalsRecorded = (vy::standalone::QuitSignals::recordInherited(), true);
} // namespace

START_JUCE_APPLICATION(vy::standalone::App)
