// The framework's VST3 client, compiled once for the plug-in module. Its
// settings (name, maker, codes, formats) come in as compile definitions.

#include "RunLoopCount.h"

#include <juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp>
