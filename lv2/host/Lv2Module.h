#pragma once

#include <lv2/core/lv2.h>
#include <lv2/ui/ui.h>

#include <memory>
#include <string>

namespace lv2host
{
// A plug-in module opened with dlopen, as a host opens a bundle's binary.
class Lv2Module
{
public:
    static std::unique_ptr<Lv2Module> open(const std::string& path, std::string& error);
    ~Lv2Module();

    // The descriptor with this URI, or null.
    const LV2_Descriptor* find(const std::string& uri) const;
    // The UI descriptor with this URI (the module's lv2ui_descriptor), or null.
    const LV2UI_Descriptor* findUi(const std::string& uri) const;

private:
    explicit Lv2Module(void* handle);

    void* handle;
    LV2_Descriptor_Function entry = nullptr;
};
} // namespace lv2host
