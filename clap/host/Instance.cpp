/*
 * Drives one plug-in through the CLAP lifecycle for a test. The constructor creates the plug-in
 * through the module's factory and attaches it to the TestHost. After that, init, activate,
 * startProcessing, process, stopProcessing, deactivate and destroy each check the active and
 * processing flags before calling the plug-in. Activation lays out scratch buffers for every audio
 * port, so process only wires pointers. Port, parameter and state queries fetch the extension on
 * each call and copy the answers into owned structs or byte vectors.
 */
#include "Instance.h"

#include <algorithm>
#include <cstring>

namespace claphost
{
Instance::Instance(const PluginModule& module, TestHost& h, const std::string& pluginId) : host(h)
{
    // A module without a factory leaves plugin null, and the host is attached to null. Every later
    // step then returns false or does nothing.
    const auto* f = module.factory();
    plugin = f != nullptr ? f->create_plugin(f, host.raw(), pluginId.c_str()) : nullptr;
    host.attach(plugin);
    // Blocks run without a caller's output list write into discarded. Reserving it here keeps
    // process from allocating for those events.
    discarded.reserve(1024);
}

Instance::~Instance()
{
    destroy();
}

bool Instance::init()
{
    // A missing plug-in counts as a failed init.
    initialised = plugin != nullptr && plugin->init(plugin);
    return initialised;
}

bool Instance::activate(double sampleRate, uint32_t minFrames, uint32_t maxFrames)
{
    if (plugin == nullptr || active)
        return false;
    // Ports are laid out before the plug-in's activate and sized to maxFrames, so no later process
    // call allocates buffers.
    layOut(true, maxFrames);
    layOut(false, maxFrames);
    active = plugin->activate(plugin, sampleRate, minFrames, maxFrames);
    maxBlock = maxFrames;
    return active;
}

void Instance::deactivate()
{
    if (!active)
        return;
    // Processing is stopped first because CLAP requires stop_processing before deactivate.
    stopProcessing();
    plugin->deactivate(plugin);
    active = false;
}

bool Instance::startProcessing()
{
    if (!active || processing)
        return false;
    processing = plugin->start_processing(plugin);
    return processing;
}

void Instance::stopProcessing()
{
    if (!processing)
        return;
    plugin->stop_processing(plugin);
    processing = false;
}

void Instance::reset()
{
    if (active)
        plugin->reset(plugin);
}

void Instance::destroy()
{
    if (plugin == nullptr)
        return;
    // deactivate also stops processing, so destroy works from any state.
    deactivate();
    plugin->destroy(plugin);
    // Detaching keeps TestHost::pump from calling into the destroyed plug-in. Clearing plugin
    // makes a second destroy, such as the destructor's, do nothing.
    host.attach(nullptr);
    plugin = nullptr;
}

void Instance::layOut(bool isInput, uint32_t maxFrames)
{
    auto& ports = isInput ? inPorts : outPorts;
    auto& buffers = isInput ? inBuffers : outBuffers;
    const auto info = audioPorts(isInput);
    // assign drops the layout of any earlier activation. For example, ports of 2 and 1 channels
    // with maxFrames 512 get three zeroed 512-float scratch channels, while the pointer entries
    // are filled in by process on each block.
    ports.assign(info.size(), {});
    buffers.assign(info.size(), {});
    for (size_t i = 0; i < info.size(); ++i)
    {
        ports[i].scratch.assign(info[i].channels, std::vector<float>(maxFrames, 0.0f));
        ports[i].pointers.resize(info[i].channels);
        buffers[i].channel_count = info[i].channels;
    }
}

clap_process_status Instance::process(const float* const* in, float* const* out, uint32_t channels, uint32_t frames,
                                      const EventList* inEvents, EventList* outEvents)
{
    // Points each port's channels either at the caller's buffers or at the port's scratch. Only
    // channels of port 0 below mainCount take the caller's pointers. With channels 2, a 4-channel
    // main port and a 1-channel sidechain, channels 0 and 1 go to the caller, and channels 2 and 3
    // plus the sidechain go to scratch. The const_cast is needed because clap_audio_buffer_t holds
    // non-const pointers even for inputs.
    const auto wire = [frames](std::vector<PortBuffers>& ports, std::vector<clap_audio_buffer_t>& buffers,
                               const float* const* mainChannels, uint32_t mainCount, bool clearScratch)
    {
        for (size_t p = 0; p < ports.size(); ++p)
        {
            auto& port = ports[p];
            for (size_t c = 0; c < port.pointers.size(); ++c)
            {
                const bool fromCaller = p == 0 && c < mainCount && mainChannels != nullptr;
                port.pointers[c] = fromCaller ? const_cast<float*>(mainChannels[c]) : port.scratch[c].data();
                // Only input scratch is zeroed, and only up to frames. Unconnected inputs
                // therefore read silence even if the plug-in wrote into them in an earlier block.
                if (!fromCaller && clearScratch)
                    std::fill(port.scratch[c].begin(), port.scratch[c].begin() + frames, 0.0f);
            }
            buffers[p].data32 = port.pointers.data();
            buffers[p].data64 = nullptr;
            buffers[p].latency = 0;
            buffers[p].constant_mask = 0;
        }
    };
    // The check comes before wiring, so frames never exceeds the scratch length laid out at
    // activation.
    if (!processing || frames > maxBlock)
        return CLAP_PROCESS_ERROR;
    wire(inPorts, inBuffers, in, channels, true);
    wire(outPorts, outBuffers, out, channels, false);

    // discarded is emptied on each block that uses it, so it holds at most one block's events.
    if (outEvents == nullptr)
        discarded.clear();
    clap_process_t p {};
    p.steady_time = steadyTime;
    p.frames_count = frames;
    p.transport = nullptr;
    p.audio_inputs = inBuffers.data();
    p.audio_outputs = outBuffers.data();
    p.audio_inputs_count = static_cast<uint32_t>(inBuffers.size());
    p.audio_outputs_count = static_cast<uint32_t>(outBuffers.size());
    // Without a caller's lists, the plug-in reads the never-filled noEvents and writes into
    // discarded.
    p.in_events = (inEvents != nullptr ? inEvents : &noEvents)->input();
    p.out_events = (outEvents != nullptr ? outEvents : &discarded)->output();
    // steadyTime advances by frames before the call, whatever status the plug-in returns. For
    // example, two blocks of 256 frames give the second block a steady_time of 256.
    steadyTime += frames;
    return plugin->process(plugin, &p);
}

std::vector<Instance::Port> Instance::audioPorts(bool isInput) const
{
    std::vector<Port> result;
    const auto* ext = extension<clap_plugin_audio_ports_t>(CLAP_EXT_AUDIO_PORTS);
    if (ext == nullptr)
        return result;
    const uint32_t n = ext->count(plugin, isInput);
    for (uint32_t i = 0; i < n; ++i)
    {
        clap_audio_port_info_t info {};
        // Ports whose get fails are skipped, so an index into the result need not equal the
        // plug-in's port index.
        if (!ext->get(plugin, i, isInput, &info))
            continue;
        // strnlen bounds the name by its fixed array, so a name without a terminator still
        // converts. A null port_type becomes an empty string.
        result.push_back({ info.id, std::string(info.name, strnlen(info.name, sizeof(info.name))), info.flags,
                           info.channel_count, info.port_type != nullptr ? info.port_type : "", info.in_place_pair });
    }
    return result;
}

std::vector<Instance::Param> Instance::params() const
{
    std::vector<Param> result;
    const auto* ext = extension<clap_plugin_params_t>(CLAP_EXT_PARAMS);
    if (ext == nullptr)
        return result;
    const uint32_t n = ext->count(plugin);
    for (uint32_t i = 0; i < n; ++i)
    {
        clap_param_info_t info {};
        // Parameters whose get_info fails are skipped, as ports are above.
        if (!ext->get_info(plugin, i, &info))
            continue;
        result.push_back({ info.id, info.flags, info.cookie, std::string(info.name, strnlen(info.name, sizeof(info.name))),
                           std::string(info.module, strnlen(info.module, sizeof(info.module))), info.min_value,
                           info.max_value, info.default_value });
    }
    return result;
}

std::optional<clap_id> Instance::findParam(const std::string& name) const
{
    // Rebuilds the whole parameter list on every call. When names repeat, the parameter with the
    // lowest index wins.
    for (const auto& p : params())
        if (p.name == name)
            return p.id;
    return std::nullopt;
}

std::optional<double> Instance::paramValue(clap_id id) const
{
    const auto* ext = extension<clap_plugin_params_t>(CLAP_EXT_PARAMS);
    double v = 0.0;
    if (ext == nullptr || !ext->get_value(plugin, id, &v))
        return std::nullopt;
    return v;
}

std::optional<std::string> Instance::valueToText(clap_id id, double value) const
{
    const auto* ext = extension<clap_plugin_params_t>(CLAP_EXT_PARAMS);
    // The buffer is zeroed so the strnlen below stops inside it even if the plug-in writes no
    // terminator.
    char text[CLAP_NAME_SIZE] {};
    if (ext == nullptr || !ext->value_to_text(plugin, id, value, text, sizeof(text)))
        return std::nullopt;
    return std::string(text, strnlen(text, sizeof(text)));
}

std::optional<double> Instance::textToValue(clap_id id, const std::string& text) const
{
    const auto* ext = extension<clap_plugin_params_t>(CLAP_EXT_PARAMS);
    double v = 0.0;
    if (ext == nullptr || !ext->text_to_value(plugin, id, text.c_str(), &v))
        return std::nullopt;
    return v;
}

void Instance::flush(const EventList& in, EventList& out)
{
    // Without the params extension, flush does nothing and out stays as it was.
    if (const auto* ext = extension<clap_plugin_params_t>(CLAP_EXT_PARAMS))
        ext->flush(plugin, in.input(), out.output());
}

namespace
{
// Context for the output stream's write callback. The callback is a captureless lambda, so its
// state travels through the stream's ctx pointer.
struct ChunkedOut
{
    std::vector<uint8_t>* bytes;
    size_t maxChunk;
};

// Context for the input stream's read callback; pos is the next byte to hand out.
struct ChunkedIn
{
    const std::vector<uint8_t>* bytes;
    size_t pos;
    size_t maxChunk;
};
} // namespace

bool Instance::saveState(std::vector<uint8_t>& into, size_t maxChunk) const
{
    const auto* ext = extension<clap_plugin_state_t>(CLAP_EXT_STATE);
    if (ext == nullptr)
        return false;
    // into is cleared only once the extension exists, so a plug-in without state leaves the
    // caller's bytes untouched.
    into.clear();
    // maxChunk is raised to at least 1, so write never reports zero bytes for a non-empty request.
    // With maxChunk 3, a 10-byte write is accepted as 3 bytes, and the plug-in must write the rest
    // in further calls.
    ChunkedOut ctx { &into, std::max<size_t>(1, maxChunk) };
    clap_ostream_t stream { &ctx, [](const clap_ostream_t* s, const void* data, uint64_t size) -> int64_t
                            {
                                auto& c = *static_cast<ChunkedOut*>(s->ctx);
                                const size_t n = static_cast<size_t>(std::min<uint64_t>(size, c.maxChunk));
                                const auto* b = static_cast<const uint8_t*>(data);
                                c.bytes->insert(c.bytes->end(), b, b + n);
                                return static_cast<int64_t>(n);
                            } };
    return ext->save(plugin, &stream);
}

bool Instance::loadState(const std::vector<uint8_t>& from, size_t maxChunk)
{
    const auto* ext = extension<clap_plugin_state_t>(CLAP_EXT_STATE);
    if (ext == nullptr)
        return false;
    ChunkedIn ctx { &from, 0, std::max<size_t>(1, maxChunk) };
    clap_istream_t stream { &ctx, [](const clap_istream_t* s, void* buffer, uint64_t size) -> int64_t
                            {
                                auto& c = *static_cast<ChunkedIn*>(s->ctx);
                                // Hands out the smallest of the request, the chunk limit and the
                                // bytes left. For example, 10 bytes with maxChunk 4 and requests
                                // of 100 return 4, 4, 2 and then 0, which marks the end of the
                                // stream.
                                const size_t n = static_cast<size_t>(std::min<uint64_t>({ size, c.maxChunk, c.bytes->size() - c.pos }));
                                if (n > 0)
                                    std::memcpy(buffer, c.bytes->data() + c.pos, n);
                                c.pos += n;
                                return static_cast<int64_t>(n);
                            } };
    return ext->load(plugin, &stream);
}
} // namespace claphost
