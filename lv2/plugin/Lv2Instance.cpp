#include "Lv2Instance.h"

#include "HostedProcessor.h"
#include "PortMap.h"

#include <lv2/atom/atom.h>

#include <cstring>

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace lv2wrap
{
namespace
{
// No real state blob comes near this; a larger one is refused unread.
constexpr size_t maxStateBytes = 16 * 1024 * 1024;

const LV2_URID_Map* findMap(const LV2_Feature* const* features)
{
    for (auto* f = features; f != nullptr && *f != nullptr; ++f)
        if ((*f)->URI != nullptr && std::strcmp((*f)->URI, LV2_URID__map) == 0 && (*f)->data != nullptr)
        {
            const auto* map = static_cast<const LV2_URID_Map*>((*f)->data);
            return map->map != nullptr ? map : nullptr;
        }
    return nullptr;
}

// 0 (no URID) without a map.
LV2_URID mapUri(const LV2_URID_Map* map, const char* uri)
{
    return map != nullptr ? map->map(map->handle, uri) : 0;
}
} // namespace

Lv2Instance* Lv2Instance::create(double sampleRate, const LV2_Feature* const* features)
{
    if (!(sampleRate > 0.0) || !std::isfinite(sampleRate))
        return nullptr;
    auto instance = std::unique_ptr<Lv2Instance>(new Lv2Instance(sampleRate, findMap(features)));
    return instance->hosted != nullptr ? instance.release() : nullptr;
}

Lv2Instance::Lv2Instance(double rate, const LV2_URID_Map* map)
    : session(vy::plugin::FrameworkSession::acquire()),
      sampleRate(rate),
      stateKey(mapUri(map, TARNWICK_LV2_URI "#state")),
      chunkType(mapUri(map, LV2_ATOM__Chunk))
{
    // An LV2 host drives no message loop for the plug-in itself: unless an
    // instance in this process already chose the host's, the framework's
    // messages run on a thread of the plug-in's own.
    session->decide(false);

    session->whileOwnThreadHeld([this] { processor.reset(createPluginFilter()); });
    hosted = dynamic_cast<vy::plugin::HostedProcessor*>(processor.get());
    if (hosted == nullptr)
        return;
    processor->setBusesLayout(processor->getBusesLayout());
    controls = std::make_unique<ControlPorts>(*processor, *hosted);
    scratch.setSize(3, maxSlice);
    scratch.clear();
}

Lv2Instance::~Lv2Instance()
{
    if (active)
        deactivate();
    session->whileOwnThreadHeld([this]
    {
        controls.reset();
        processor.reset();
    });
}

void Lv2Instance::connectPort(uint32_t port, void* location)
{
    if (const int row = ports::parameterRow(port); row >= 0)
        controls->connect(row, static_cast<const float*>(location));
    else if (port == ports::inputL || port == ports::inputR)
        inputs[port - ports::inputL] = static_cast<const float*>(location);
    else if (port == ports::outputL || port == ports::outputR)
        outputs[port - ports::outputL] = static_cast<float*>(location);
}

bool Lv2Instance::portHolds(uint32_t port, float value) const noexcept
{
    return controls->holds(ports::parameterRow(port), value);
}

void Lv2Instance::activate()
{
    if (active)
        return;
    controls->takeChanges();
    processor->setRateAndBufferSizeDetails(sampleRate, maxSlice);
    processor->prepareToPlay(sampleRate, maxSlice);
    active = true;
}

void Lv2Instance::deactivate()
{
    if (!active)
        return;
    processor->releaseResources();
    active = false;
}

void Lv2Instance::run(uint32_t frames) noexcept
{
    controls->takeChanges();
    if (!active || outputs[0] == nullptr || outputs[1] == nullptr)
        return;
    for (uint32_t offset = 0; offset < frames; offset += maxSlice)
        processSlice(offset, static_cast<int>(std::min<uint32_t>(maxSlice, frames - offset)));
}

// The processor reads each channel's input where the host keeps it (the
// output itself when the host processes in place) and writes the outputs in
// one call. An input that is the other channel's output would be overwritten
// before it is read, so it is set aside first.
void Lv2Instance::processSlice(uint32_t offset, int frames) noexcept
{
    float* out[2] = { outputs[0] + offset, outputs[1] + offset };
    const float* in[2] {};
    for (int c = 0; c < 2; ++c)
    {
        in[c] = inputs[c] != nullptr ? inputs[c] + offset : scratch.getReadPointer(2);
        if (in[c] == out[1 - c])
        {
            scratch.copyFrom(c, 0, in[c], frames);
            in[c] = scratch.getReadPointer(c);
        }
    }
    outputView.setDataToReferTo(out, 2, frames);
    hosted->processBlockFrom(in, outputView);
}

// The parameter tree belongs to the framework's message thread, whose timer
// writes it (a thread of the plug-in's own, unless the host's drives an open
// editor). A host may save and restore on another thread: the blob's values
// come from the raw values and the tree's copy taken under its own lock, so
// the tree and its listeners are brought up to the host's ports only where
// this is the message thread.
void Lv2Instance::syncHostChangesOnMessageThread()
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        controls->syncHostChanges();
}

LV2_State_Status Lv2Instance::save(LV2_State_Store_Function store, LV2_State_Handle handle)
{
    if (stateKey == 0 || chunkType == 0)
        return LV2_STATE_ERR_NO_FEATURE;
    if (store == nullptr)
        return LV2_STATE_ERR_UNKNOWN;
    syncHostChangesOnMessageThread();
    juce::MemoryBlock blob;
    processor->getStateInformation(blob);
    if (blob.isEmpty())
        return LV2_STATE_ERR_UNKNOWN;
    return store(handle, stateKey, blob.getData(), blob.getSize(), chunkType,
                 LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
}

// Not concurrently with run: the blob the processor takes replaces its
// state, and the ports' current values count as taken, so the restored state
// holds until the host moves a port.
LV2_State_Status Lv2Instance::restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle)
{
    if (stateKey == 0 || chunkType == 0)
        return LV2_STATE_ERR_NO_FEATURE;
    if (retrieve == nullptr)
        return LV2_STATE_ERR_UNKNOWN;
    size_t size = 0;
    uint32_t type = 0;
    uint32_t flags = 0;
    const void* data = retrieve(handle, stateKey, &size, &type, &flags);
    if (data == nullptr)
        return LV2_STATE_ERR_NO_PROPERTY;
    if (type != chunkType)
        return LV2_STATE_ERR_BAD_TYPE;
    if (size == 0 || size > maxStateBytes || !hosted->isLoadableState(data, static_cast<int>(size)))
        return LV2_STATE_ERR_UNKNOWN;
    syncHostChangesOnMessageThread();
    processor->setStateInformation(data, static_cast<int>(size));
    controls->markAllTaken();
    return LV2_STATE_SUCCESS;
}
} // namespace lv2wrap
