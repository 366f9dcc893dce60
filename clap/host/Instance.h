#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "../abi/Clap.h"
#include "EventList.h"
#include "PluginModule.h"
#include "TestHost.h"

namespace claphost
{
// One plug-in instance driven the way a host drives it. Every call is a thin,
// checked step of the CLAP lifecycle; the test decides the order. process()
// allocates nothing: the buffers of every port are laid out at activation.
class Instance
{
public:
    Instance(const PluginModule& module, TestHost& host, const std::string& pluginId);
    ~Instance(); // stops, deactivates and destroys what is still running

    bool created() const { return plugin != nullptr; }
    const clap_plugin_t* raw() const { return plugin; }

    bool init();
    bool activate(double sampleRate, uint32_t minFrames, uint32_t maxFrames);
    void deactivate();
    bool startProcessing();
    void stopProcessing();
    void reset();
    void destroy();

    bool isActive() const { return active; }
    bool isProcessing() const { return processing; }

    // One block: the main ports use the caller's channels (in and out may be
    // the same pointers), every other port silent scratch buffers.
    clap_process_status process(const float* const* in, float* const* out, uint32_t channels, uint32_t frames,
                                const EventList* inEvents = nullptr, EventList* outEvents = nullptr);

    template <typename T>
    const T* extension(const char* id) const
    {
        return plugin != nullptr ? static_cast<const T*>(plugin->get_extension(plugin, id)) : nullptr;
    }

    struct Port
    {
        clap_id id;
        std::string name;
        uint32_t flags;
        uint32_t channels;
        std::string type;
        clap_id inPlacePair;
    };
    std::vector<Port> audioPorts(bool isInput) const;

    struct Param
    {
        clap_id id;
        uint32_t flags;
        void* cookie;
        std::string name;
        std::string module;
        double min, max, def;
    };
    std::vector<Param> params() const;
    // The id of the first parameter with this display name.
    std::optional<clap_id> findParam(const std::string& name) const;
    std::optional<double> paramValue(clap_id id) const;
    std::optional<std::string> valueToText(clap_id id, double value) const;
    std::optional<double> textToValue(clap_id id, const std::string& text) const;
    void flush(const EventList& in, EventList& out);

    // The state through streams that move at most maxChunk bytes per call.
    bool saveState(std::vector<uint8_t>& into, size_t maxChunk = SIZE_MAX) const;
    bool loadState(const std::vector<uint8_t>& from, size_t maxChunk = SIZE_MAX);

    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

private:
    struct PortBuffers
    {
        std::vector<std::vector<float>> scratch;
        std::vector<float*> pointers;
    };
    void layOut(bool isInput, uint32_t maxFrames);

    TestHost& host;
    const clap_plugin_t* plugin = nullptr;
    bool initialised = false;
    bool active = false;
    bool processing = false;
    int64_t steadyTime = 0;
    uint32_t maxBlock = 0;

    std::vector<PortBuffers> inPorts, outPorts;
    std::vector<clap_audio_buffer_t> inBuffers, outBuffers;
    EventList noEvents, discarded;
};
} // namespace claphost
