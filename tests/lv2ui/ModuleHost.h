#pragma once

// The plug-in and its editor in a small LV2 host of the test's own, in the
// test's process: the project's plain host (lv2/host) loads the built module
// and runs the plug-in, and this opens and closes the editor in a window of
// the test's with the features an LV2 host offers (instance access, a parent
// window, resize, touch, idle calls), recording what the editor tells it.
// The module brings its own copy of the framework.

#include "host/Lv2Module.h"
#include "host/Lv2Plugin.h"
#include "UiUri.h"

#include <lv2/instance-access/instance-access.h>
#include <lv2/ui/ui.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <chrono>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace lv2test
{
class ModuleHost
{
public:
    static constexpr uint32_t audioPorts = 4, blockSize = 256;

    // The control ports start at these values, as a host sets their defaults.
    explicit ModuleHost(const std::vector<float>& defaults)
    {
        std::string error;
        module = lv2host::Lv2Module::open(TARNWICK_LV2_BUNDLE "/tarnwick.so", error);
        const auto* descriptor = module != nullptr ? module->find(TARNWICK_LV2_URI) : nullptr;
        ui = module != nullptr ? module->findUi(std::string(TARNWICK_LV2_URI) + lv2ui::uriFragment) : nullptr;
        if (descriptor == nullptr || ui == nullptr)
            return;
        controlCount = (uint32_t) defaults.size();
        plugin = std::make_unique<lv2host::Lv2Plugin>(*descriptor, 48000.0, audioPorts + controlCount);
        if (!plugin->valid())
            return;
        for (uint32_t i = 0; i < defaults.size(); ++i)
            plugin->control(audioPorts + i) = defaults[i];
        plugin->connectAudio(audio[0].data(), audio[1].data(), audio[2].data(), audio[3].data());
        plugin->activate();
        plugin->run(blockSize);
    }

    ~ModuleHost()
    {
        closeEditor();
        plugin.reset();
    }

    ModuleHost(const ModuleHost&) = delete;
    ModuleHost& operator=(const ModuleHost&) = delete;

    bool loaded() const { return plugin != nullptr && plugin->valid(); }
    float& control(uint32_t port) { return plugin->control(port); }

    // The editor in the given window; false when the UI refused.
    bool openEditor(unsigned long parent)
    {
        touchFeature = { this, [](LV2UI_Feature_Handle h, uint32_t port, bool grabbed)
                         {
                             auto& self = *static_cast<ModuleHost*>(h);
                             self.touches.push_back({ port, grabbed });
                             if (grabbed)
                                 self.released.erase(port);
                             else
                                 self.released.insert(port);
                         } };
        resizeFeature = { this, [](LV2UI_Feature_Handle h, int width, int height)
                          {
                              static_cast<ModuleHost*>(h)->requestedSize = { width, height };
                              return 0;
                          } };
        const LV2_Feature map { LV2_URID__map, const_cast<LV2_URID_Map*>(plugin->urids().feature()) };
        const LV2_Feature access { LV2_INSTANCE_ACCESS_URI, plugin->instance() };
        const LV2_Feature parentFeature { LV2_UI__parent, reinterpret_cast<void*>(parent) };
        const LV2_Feature touch { LV2_UI__touch, &touchFeature };
        const LV2_Feature resize { LV2_UI__resize, &resizeFeature };
        const LV2_Feature idleFeature { LV2_UI__idleInterface, nullptr };
        const LV2_Feature* features[] = { &map, &access, &parentFeature, &touch, &resize, &idleFeature, nullptr };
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
        // A host that queues the editor's writes for its next round (qtractor)
        // forgets what is still queued, and the touches, before the cleanup.
        queued.clear();
        released.clear();
        if (editor != nullptr)
            ui->cleanup(editor);
        editor = nullptr;
        editorWindow = 0;
    }

    // The host's loop for about the given time: audio blocks and the
    // editor's idle calls.
    void pump(int milliseconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        do
        {
            plugin->run(blockSize);
            if (applyQueued)
                applyQueuedWrites();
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

    // Every control port's value to the editor, as jalv and suil tell a new UI.
    void reportAllPorts()
    {
        for (uint32_t port = audioPorts; port < audioPorts + controlCount; ++port)
            hostSets(port, control(port));
    }

    // The editor's writes wait for the host's next round, as qtractor's do,
    // and one to a port whose touch has ended is ignored; rounds run in pump
    // unless the test holds them back.
    void queueWrites() { queuing = true; }
    bool applyQueued = true;
    void applyQueuedWrites()
    {
        for (const auto& [port, value] : queued)
            control(port) = value;
        queued.clear();
    }

    // A parameter's value in the state the plug-in saves now (NaN: none).
    float savedValue(const char* id)
    {
        std::vector<lv2host::Lv2Plugin::Property> properties;
        if (plugin->save(properties) != LV2_STATE_SUCCESS || properties.size() != 1)
            return std::numeric_limits<float>::quiet_NaN();
        const auto& blob = properties.front().value;
        const auto xml = juce::AudioProcessor::getXmlFromBinary(blob.data(), (int) blob.size());
        auto* param = xml != nullptr ? xml->getChildByAttribute("id", id) : nullptr;
        return param != nullptr ? (float) param->getDoubleAttribute("value") : std::numeric_limits<float>::quiet_NaN();
    }

    lv2host::Lv2Plugin& instance() { return *plugin; }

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
        if (protocol != 0 || size != sizeof(float) || port < audioPorts)
            return;
        const float value = *static_cast<const float*>(buffer);
        writes.push_back({ port, value });
        if (!queuing)
            control(port) = value;
        else if (released.count(port) == 0)
            queued[port] = value;
    }

    std::unique_ptr<lv2host::Lv2Module> module;
    std::unique_ptr<lv2host::Lv2Plugin> plugin;
    const LV2UI_Descriptor* ui = nullptr;
    LV2UI_Handle editor = nullptr;
    const LV2UI_Idle_Interface* idle = nullptr;
    uint32_t controlCount = 0;
    bool queuing = false;
    std::map<uint32_t, float> queued;
    std::set<uint32_t> released;
    LV2UI_Touch touchFeature {};
    LV2UI_Resize resizeFeature {};
    std::array<std::vector<float>, 4> audio { std::vector<float>(blockSize), std::vector<float>(blockSize),
                                              std::vector<float>(blockSize), std::vector<float>(blockSize) };
};
} // namespace lv2test
