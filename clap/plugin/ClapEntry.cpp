// The one symbol the plug-in module exports.

#include "Entry.h"

extern "C" __attribute__((visibility("default"))) const clap_plugin_entry_t clap_entry {
    CLAP_VERSION_INIT, clapwrap::entryInit, clapwrap::entryDeinit, clapwrap::entryFactory
};
