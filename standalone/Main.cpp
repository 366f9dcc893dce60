#include "App.h"

START_JUCE_APPLICATION(vy::standalone::App)
