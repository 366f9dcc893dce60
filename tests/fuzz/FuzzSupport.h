#pragma once

#include "FuzzCheck.h"
#include "PluginProcessor.h"

namespace fuzzsupport
{
// One prepared processor for the whole run (the framework is brought up once).
TarnwickProcessor& processor();

// Runs a block of noise and fails when any output sample is not finite.
void processAndCheck(TarnwickProcessor& p);
} // namespace fuzzsupport
