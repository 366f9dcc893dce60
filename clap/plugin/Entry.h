#pragma once

#include "../abi/Clap.h"

namespace clapwrap
{
// The plug-in's one descriptor.
extern const clap_plugin_descriptor_t descriptor;

// The functions behind the module's clap_entry record.
bool entryInit(const char* pluginPath);
void entryDeinit();
const void* entryFactory(const char* factoryId);

// The record itself, for hosts that live in the same process (tests).
const clap_plugin_entry_t& pluginEntry();
} // namespace clapwrap
