/*
 * Opens a shared library with dlopen, keeps its handle until the module is destroyed, and looks
 * descriptors up by URI through the library's exported descriptor functions. open fails with a
 * message when the library or its lv2_descriptor symbol is missing.
 */
#include "Lv2Module.h"

#include <cstring>
#include <dlfcn.h>

namespace lv2host
{
std::unique_ptr<Lv2Module> Lv2Module::open(const std::string& path, std::string& error)
{
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
    {
        error = dlerror();
        return nullptr;
    }
    auto module = std::unique_ptr<Lv2Module>(new Lv2Module(handle));
    module->entry = reinterpret_cast<LV2_Descriptor_Function>(dlsym(handle, "lv2_descriptor"));
    if (module->entry == nullptr)
    {
        error = "no lv2_descriptor in " + path;
        // The half-built module is destroyed here, which closes the library again.
        return nullptr;
    }
    return module;
}

Lv2Module::Lv2Module(void* h) : handle(h) {}

Lv2Module::~Lv2Module()
{
    dlclose(handle);
}

const LV2_Descriptor* Lv2Module::find(const std::string& uri) const
{
    // Indices are asked in order until the function returns null, which ends the list.
    for (uint32_t i = 0;; ++i)
    {
        const auto* d = entry(i);
        if (d == nullptr)
            return nullptr;
        if (d->URI != nullptr && uri == d->URI)
            return d;
    }
}
} // namespace lv2host

namespace lv2host
{
const LV2UI_Descriptor* Lv2Module::findUi(const std::string& uri) const
{
    // Looked up on each call; a library without this symbol yields null.
    const auto uiEntry = reinterpret_cast<LV2UI_DescriptorFunction>(dlsym(handle, "lv2ui_descriptor"));
    for (uint32_t i = 0; uiEntry != nullptr; ++i)
    {
        const auto* d = uiEntry(i);
        if (d == nullptr)
            return nullptr;
        if (d->URI != nullptr && uri == d->URI)
            return d;
    }
    return nullptr;
}
} // namespace lv2host
