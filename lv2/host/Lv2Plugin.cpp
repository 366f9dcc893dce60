/*
 * Instantiates a plug-in from its descriptor and drives it as a host would: audio on ports 0 to 3,
 * each later port bound to a float in controls, and state saved into and restored from a list of
 * properties. The URID map is offered as a feature unless the options say otherwise, and the same
 * feature list reaches save and restore. Destruction deactivates before cleanup.
 */
#include "Lv2Plugin.h"

#include <lv2/urid/urid.h>

#include <cstring>

namespace lv2host
{
namespace
{
// Ports below this are the audio ports that connectAudio binds.
constexpr uint32_t firstControl = 4;

LV2_State_Status storeThunk(LV2_State_Handle handle, uint32_t key, const void* value, size_t size, uint32_t type,
                            uint32_t flags)
{
    auto& out = *static_cast<std::vector<Lv2Plugin::Property>*>(handle);
    const auto* bytes = static_cast<const uint8_t*>(value);
    // The plug-in's bytes are copied, so its buffer need not outlive the call.
    out.push_back({ key, type, flags, std::vector<uint8_t>(bytes, bytes + size) });
    return LV2_STATE_SUCCESS;
}

const void* retrieveThunk(LV2_State_Handle handle, uint32_t key, size_t* size, uint32_t* type, uint32_t* flags)
{
    for (const auto& p : *static_cast<const std::vector<Lv2Plugin::Property>*>(handle))
        if (p.key == key)
        {
            *size = p.value.size();
            *type = p.type;
            *flags = p.flags;
            // The first property with the key wins; the pointer stays valid only while the vector
            // is left unchanged.
            return p.value.data();
        }
    return nullptr;
}
} // namespace

Lv2Plugin::Lv2Plugin(const LV2_Descriptor& d, double sampleRate, uint32_t numPorts)
    : Lv2Plugin(d, sampleRate, numPorts, Options {})
{
}

Lv2Plugin::Lv2Plugin(const LV2_Descriptor& d, double sampleRate, uint32_t numPorts, Options options)
    : descriptor(d), controls(numPorts, 0.0f)
{
    mapFeature = { LV2_URID__map, const_cast<LV2_URID_Map*>(map.feature()) };
    if (options.offerUridMap)
        features.push_back(&mapFeature);
    // The feature list must end with null.
    features.push_back(nullptr);
    handle = descriptor.instantiate(&descriptor, sampleRate, "", features.data());
    if (handle == nullptr)
        return;
    for (uint32_t port = firstControl; port < numPorts; ++port)
        descriptor.connect_port(handle, port, &controls[port]);
    if (descriptor.extension_data != nullptr)
        state = static_cast<const LV2_State_Interface*>(descriptor.extension_data(LV2_STATE__interface));
}

Lv2Plugin::~Lv2Plugin()
{
    if (handle == nullptr)
        return;
    deactivate();
    descriptor.cleanup(handle);
}

void Lv2Plugin::connectAudio(const float* inL, const float* inR, float* outL, float* outR)
{
    descriptor.connect_port(handle, 0, const_cast<float*>(inL));
    descriptor.connect_port(handle, 1, const_cast<float*>(inR));
    descriptor.connect_port(handle, 2, outL);
    descriptor.connect_port(handle, 3, outR);
}

void Lv2Plugin::activate()
{
    // Both activate and deactivate skip the plug-in's call when it is already in that state, so
    // repeated calls are harmless.
    if (!active && descriptor.activate != nullptr)
        descriptor.activate(handle);
    active = true;
}

void Lv2Plugin::run(uint32_t frames)
{
    descriptor.run(handle, frames);
}

void Lv2Plugin::deactivate()
{
    if (active && descriptor.deactivate != nullptr)
        descriptor.deactivate(handle);
    active = false;
}

LV2_State_Status Lv2Plugin::save(std::vector<Property>& out)
{
    out.clear();
    if (state == nullptr)
        return LV2_STATE_ERR_UNKNOWN;
    return state->save(handle, storeThunk, &out, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, features.data());
}

LV2_State_Status Lv2Plugin::restore(const std::vector<Property>& properties)
{
    if (state == nullptr)
        return LV2_STATE_ERR_UNKNOWN;
    return state->restore(handle, retrieveThunk, const_cast<std::vector<Property>*>(&properties), 0, features.data());
}
} // namespace lv2host
