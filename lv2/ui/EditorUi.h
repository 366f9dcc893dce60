#pragma once

#include "EditorEmbedding.h"
#include "HostDrivenLoop.h"
#include "HostPorts.h"
#include "SizeHints.h"

#include <lv2/ui/ui.h>

#include <memory>

namespace lv2ui
{
// One LV2 X11 UI: the plug-in instance's own editor (reached through the
// host's instance access) embedded in the host's window, its control ports
// kept in step both ways, resized both ways where the host offers it. Made,
// called and deleted on the host's UI thread, always before the instance.
class EditorUi
{
public:
    struct Host
    {
        HostPorts::Host ports;
        unsigned long parentWindow = 0;
        const LV2UI_Resize* resize = nullptr; // null: the host offers none
    };

    // The instance's processor and the port of each of its parameters.
    struct Instance
    {
        juce::AudioProcessor* processor = nullptr;
        vy::plugin::HostedProcessor* hosted = nullptr;
        std::vector<int> portOfParameter;
        HostPorts::PluginHolds pluginHolds;
    };

    // Null when the editor cannot be shown in the host's window (no parent,
    // no instance, or the instance's editor already open elsewhere).
    static std::unique_ptr<EditorUi> open(const Instance& instance, const Host& host, LV2UI_Widget* widget);
    ~EditorUi();

    void portEvent(uint32_t port, uint32_t bufferSize, uint32_t format, const void* buffer)
    {
        ports.portEvent(port, bufferSize, format, buffer);
    }
    void idle();
    // The host gives the editor a new size; 0 when it took it.
    int resizeFromHost(int width, int height);

private:
    EditorUi(const Instance& instance, const Host& host);
    bool userResizing() const;
    void tellHostSize(uint32_t width, uint32_t height) const;

    // First: the framework's thread stays the host's until the editor is gone.
    HostDrivenLoop loop;
    const LV2UI_Resize* hostResize;
    HostPorts ports;
    vy::plugin::EditorEmbedding embedding;
    std::unique_ptr<SizeHints> hints;

    JUCE_DECLARE_NON_COPYABLE(EditorUi)
};
} // namespace lv2ui
