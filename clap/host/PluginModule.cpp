/*
 * Loads a CLAP module and keeps it usable. open loads the shared library with dlopen and finds
 * clap_entry, while fromEntry wraps an entry already in the process. Both go through start, which
 * checks the version, calls init and fetches the plug-in factory. The destructor undoes only the
 * steps that succeeded, so a failed open or fromEntry can simply drop its partly built module.
 */
#include "PluginModule.h"

#include <dlfcn.h>

namespace claphost
{
std::unique_ptr<PluginModule> PluginModule::open(const std::string& path, std::string& error)
{
    std::unique_ptr<PluginModule> m(new PluginModule());
    m->modulePath = path;
    m->handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m->handle == nullptr)
    {
        const char* why = dlerror();
        error = why != nullptr ? why : "dlopen failed";
        return nullptr;
    }
    m->entryRecord = static_cast<const clap_plugin_entry_t*>(dlsym(m->handle, "clap_entry"));
    if (m->entryRecord == nullptr)
    {
        error = "no clap_entry symbol";
        // Returning null destroys m, and its destructor closes the library again.
        return nullptr;
    }
    return m->start(error) ? std::move(m) : nullptr;
}

std::unique_ptr<PluginModule> PluginModule::fromEntry(const clap_plugin_entry_t& entry, const std::string& path)
{
    std::unique_ptr<PluginModule> m(new PluginModule());
    m->modulePath = path;
    m->entryRecord = &entry;
    std::string error;
    return m->start(error) ? std::move(m) : nullptr;
}

bool PluginModule::start(std::string& error)
{
    if (!clap_version_is_compatible(entryRecord->clap_version))
    {
        error = "incompatible CLAP version";
        return false;
    }
    if (entryRecord->init == nullptr || !entryRecord->init(modulePath.c_str()))
    {
        error = "clap_entry.init failed";
        return false;
    }
    // This is set before the factory lookup, so a module that lacks a factory is still
    // deinitialised by the destructor.
    initialised = true;
    pluginFactory = static_cast<const clap_plugin_factory_t*>(entryRecord->get_factory(CLAP_PLUGIN_FACTORY_ID));
    if (pluginFactory == nullptr)
    {
        error = "no plug-in factory";
        return false;
    }
    return true;
}

PluginModule::~PluginModule()
{
    if (initialised)
        entryRecord->deinit();
    if (handle != nullptr)
        dlclose(handle);
}

std::vector<const clap_plugin_descriptor_t*> PluginModule::descriptors() const
{
    std::vector<const clap_plugin_descriptor_t*> result;
    // Null descriptors are left out, so a result index need not equal the factory index.
    const uint32_t n = pluginFactory->get_plugin_count(pluginFactory);
    for (uint32_t i = 0; i < n; ++i)
        if (const auto* d = pluginFactory->get_plugin_descriptor(pluginFactory, i))
            result.push_back(d);
    return result;
}
} // namespace claphost
