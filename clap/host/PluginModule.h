#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../abi/Clap.h"

namespace claphost
{
// A CLAP module opened with dlopen (RTLD_NOW, so a missing symbol fails the
// load), its entry initialised; deinitialised and closed on destruction. A
// module can also wrap an entry record that lives in this process.
class PluginModule
{
public:
    static std::unique_ptr<PluginModule> open(const std::string& path, std::string& error);
    static std::unique_ptr<PluginModule> fromEntry(const clap_plugin_entry_t& entry, const std::string& path);
    ~PluginModule();

    const clap_plugin_entry_t& entry() const { return *entryRecord; }
    const clap_plugin_factory_t* factory() const { return pluginFactory; }
    std::vector<const clap_plugin_descriptor_t*> descriptors() const;
    const std::string& path() const { return modulePath; }

    PluginModule(const PluginModule&) = delete;
    PluginModule& operator=(const PluginModule&) = delete;

private:
    PluginModule() = default;
    bool start(std::string& error);

    void* handle = nullptr;
    const clap_plugin_entry_t* entryRecord = nullptr;
    const clap_plugin_factory_t* pluginFactory = nullptr;
    std::string modulePath;
    bool initialised = false;
};
} // namespace claphost
