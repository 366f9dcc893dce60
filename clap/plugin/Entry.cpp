/*
 * Publishes a single plug-in. The factory lists one descriptor and creates a PluginInstance only
 * for that descriptor's id. The entry functions count init calls, so the factory is handed out
 * only between init and the matching deinit.
 */
#include "Entry.h"

#include "PluginInstance.h"

#include <cstring>

namespace clapwrap
{
namespace
{
// The list ends with a null entry, where CLAP stops reading features.
const char* const features[] = { CLAP_PLUGIN_FEATURE_AUDIO_EFFECT, CLAP_PLUGIN_FEATURE_STEREO, nullptr };

uint32_t pluginCount(const clap_plugin_factory_t*)
{
    return 1;
}

const clap_plugin_descriptor_t* pluginDescriptor(const clap_plugin_factory_t*, uint32_t index)
{
    return index == 0 ? &descriptor : nullptr;
}

// Scanning stays cheap: nothing of the framework starts before a host asks
// for an instance, and the processor itself only comes with init.
const clap_plugin_t* createPlugin(const clap_plugin_factory_t*, const clap_host_t* host, const char* pluginId)
{
    // A null host or id, another id, or a host with an incompatible CLAP version gets no instance.
    if (host == nullptr || pluginId == nullptr || std::strcmp(pluginId, descriptor.id) != 0
        || !clap_version_is_compatible(host->clap_version))
        return nullptr;
    return (new PluginInstance(host, &descriptor))->clapPlugin();
}

const clap_plugin_factory_t factory { pluginCount, pluginDescriptor, createPlugin };

// Counts nested init calls; deinit never takes it below 0.
int initCount = 0;
} // namespace

const clap_plugin_descriptor_t descriptor {
    CLAP_VERSION_INIT,
    TARNWICK_CLAP_ID,
    "Tarnwick",
    "Wendlebrook",
    "",
    "",
    "",
    TARNWICK_VERSION,
    "Channel strip: input gain, drive, filters, gate, equaliser and compressor in any order, and an output fader",
    features,
};

bool entryInit(const char*)
{
    ++initCount;
    return true;
}

void entryDeinit()
{
    if (initCount > 0)
        --initCount;
}

const void* entryFactory(const char* factoryId)
{
    if (initCount == 0 || factoryId == nullptr || std::strcmp(factoryId, CLAP_PLUGIN_FACTORY_ID) != 0)
        return nullptr;
    return &factory;
}

const clap_plugin_entry_t& pluginEntry()
{
    // Holds the same three functions as the exported clap_entry, so code in this process can reach
    // the entry without looking up the symbol.
    static const clap_plugin_entry_t entry { CLAP_VERSION_INIT, entryInit, entryDeinit, entryFactory };
    return entry;
}
} // namespace clapwrap
