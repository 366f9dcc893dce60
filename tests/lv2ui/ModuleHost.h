#pragma once

// A small LV2 host of the test's own, in the test's process: it loads the
// built module as hosts do (dlopen), runs the plug-in, and opens and closes
// its editor in a window of its own with the features an LV2 host offers
// (instance access, a parent window, resize, touch, idle calls). It records
// what the editor tells it. The module brings its own copy of the framework.

#include <lv2/core/lv2.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <dlfcn.h>

#include <array>
#include <chrono>
#include <thread>
#include <map>
#include <string>
#include <vector>

// Xlib's macros (None, Bool, Status) come after every other header.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace lv2test
{
class ModuleHost
{
public:
    static constexpr uint32_t audioPorts = 4, blockSize = 256;

    // The control ports start at these values, as a host sets their defaults.
    explicit ModuleHost(std::vector<float> defaults) : controls(std::move(defaults))
    {
        module = ::dlopen(TARNWICK_LV2_BUNDLE "/tarnwick.so", RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr)
            return;
        const auto pluginEntry = reinterpret_cast<LV2_Descriptor_Function>(::dlsym(module, "lv2_descriptor"));
        const auto uiEntry = reinterpret_cast<LV2UI_DescriptorFunction>(::dlsym(module, "lv2ui_descriptor"));
        plugin = pluginEntry != nullptr ? pluginEntry(0) : nullptr;
        ui = uiEntry != nullptr ? uiEntry(0) : nullptr;
        if (plugin == nullptr || ui == nullptr)
            return;
        map = { this, [](LV2_URID_Map_Handle h, const char* uri) -> LV2_URID
                {
                    auto& uris = static_cast<ModuleHost*>(h)->uris;
                    return uris.emplace(uri, static_cast<LV2_URID>(uris.size() + 1)).first->second;
                } };
        mapFeature = { LV2_URID__map, &map };
        const LV2_Feature* features[] = { &mapFeature, nullptr };
        instance = plugin->instantiate(plugin, 48000.0, TARNWICK_LV2_BUNDLE "/", features);
        if (instance == nullptr)
            return;
        for (uint32_t c = 0; c < 2; ++c)
        {
            plugin->connect_port(instance, c, audio[c].data());
            plugin->connect_port(instance, 2 + c, audio[2 + c].data());
        }
        for (uint32_t i = 0; i < controls.size(); ++i)
            plugin->connect_port(instance, audioPorts + i, &controls[i]);
        plugin->activate(instance);
        run();
    }

    ~ModuleHost()
    {
        closeEditor();
        if (instance != nullptr)
        {
            plugin->deactivate(instance);
            plugin->cleanup(instance);
        }
        if (module != nullptr)
            ::dlclose(module);
    }

    ModuleHost(const ModuleHost&) = delete;
    ModuleHost& operator=(const ModuleHost&) = delete;

    bool loaded() const { return instance != nullptr; }
    float& control(uint32_t port) { return controls[port - audioPorts]; }

    // One block of silence, as the host's audio side would run it.
    void run() { plugin->run(instance, blockSize); }

    // The editor in the given window; false when the UI refused.
    bool openEditor(unsigned long parent)
    {
        touchFeature = { this, [](LV2UI_Feature_Handle h, uint32_t port, bool grabbed)
                         { static_cast<ModuleHost*>(h)->touches.push_back({ port, grabbed }); } };
        resizeFeature = { this, [](LV2UI_Feature_Handle h, int width, int height)
                          {
                              static_cast<ModuleHost*>(h)->requestedSize = { width, height };
                              return 0;
                          } };
        const LV2_Feature access { LV2_INSTANCE_ACCESS_URI, instance };
        const LV2_Feature parentFeature { LV2_UI__parent, reinterpret_cast<void*>(parent) };
        const LV2_Feature touch { LV2_UI__touch, &touchFeature };
        const LV2_Feature resize { LV2_UI__resize, &resizeFeature };
        const LV2_Feature idleFeature { LV2_UI__idleInterface, nullptr };
        const LV2_Feature* features[] = { &mapFeature, &access, &parentFeature, &touch, &resize, &idleFeature, nullptr };
        LV2UI_Widget widget = nullptr;
        editor = ui->instantiate(ui, TARNWICK_LV2_URI, TARNWICK_LV2_BUNDLE "/",
                                 [](LV2UI_Controller c, uint32_t port, uint32_t size, uint32_t protocol, const void* buffer)
                                 { static_cast<ModuleHost*>(c)->fromEditor(port, size, protocol, buffer); },
                                 this, &widget, features);
        idle = ui->extension_data != nullptr
                 ? static_cast<const LV2UI_Idle_Interface*>(ui->extension_data(LV2_UI__idleInterface))
                 : nullptr;
        editorWindow = reinterpret_cast<unsigned long>(widget);
        return editor != nullptr && idle != nullptr && editorWindow != 0;
    }

    // The host gives the editor a size, through the UI's resize interface.
    bool resizeEditor(int width, int height)
    {
        const auto* resize = static_cast<const LV2UI_Resize*>(ui->extension_data(LV2_UI__resize));
        return editor != nullptr && resize != nullptr && resize->ui_resize(editor, width, height) == 0;
    }

    void closeEditor()
    {
        if (editor != nullptr)
            ui->cleanup(editor);
        editor = nullptr;
        editorWindow = 0;
    }

    // The host's loop for about the given time: audio blocks, the ports'
    // news for the editor, its idle calls.
    void pump(int milliseconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        do
        {
            run();
            if (editor != nullptr)
                idle->idle(editor);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } while (std::chrono::steady_clock::now() < end);
    }

    // The host sets a port and tells the editor, as automation does.
    void hostSets(uint32_t port, float value)
    {
        control(port) = value;
        if (editor != nullptr)
            ui->port_event(editor, port, sizeof(float), 0, &value);
    }

    struct Touch
    {
        uint32_t port;
        bool grabbed;
        bool operator==(const Touch& o) const { return port == o.port && grabbed == o.grabbed; }
    };
    std::vector<Touch> touches;
    std::vector<std::pair<uint32_t, float>> writes;
    std::pair<int, int> requestedSize { 0, 0 };
    unsigned long editorWindow = 0;

private:
    // The host applies what the editor writes to the port, as hosts do.
    void fromEditor(uint32_t port, uint32_t size, uint32_t protocol, const void* buffer)
    {
        if (protocol != 0 || size != sizeof(float) || port < audioPorts || port >= audioPorts + controls.size())
            return;
        const float value = *static_cast<const float*>(buffer);
        writes.push_back({ port, value });
        control(port) = value;
    }

    void* module = nullptr;
    const LV2_Descriptor* plugin = nullptr;
    const LV2UI_Descriptor* ui = nullptr;
    LV2_Handle instance = nullptr;
    LV2UI_Handle editor = nullptr;
    const LV2UI_Idle_Interface* idle = nullptr;
    std::map<std::string, LV2_URID> uris;
    LV2_URID_Map map {};
    LV2_Feature mapFeature {};
    LV2UI_Touch touchFeature {};
    LV2UI_Resize resizeFeature {};
    std::array<std::vector<float>, 4> audio { std::vector<float>(blockSize), std::vector<float>(blockSize),
                                              std::vector<float>(blockSize), std::vector<float>(blockSize) };
    std::vector<float> controls;
};
} // namespace lv2test
