/*
 * Builds the plug-in's one LV2 descriptor from free functions. Each casts the handle back to the
 * Lv2Instance that instantiate created and forwards the call to it; cleanup deletes that instance.
 * Only the state interface is offered as extension data.
 */
#include "Descriptor.h"

#include "Lv2Instance.h"

#include <cstring>

namespace lv2wrap
{
namespace
{
Lv2Instance& self(LV2_Handle h)
{
    return *static_cast<Lv2Instance*>(h);
}

// The descriptor and bundle path are ignored; a null result from create tells the host that
// instantiation failed.
LV2_Handle instantiate(const LV2_Descriptor*, double rate, const char*, const LV2_Feature* const* features)
{
    return Lv2Instance::create(rate, features);
}

void connectPort(LV2_Handle h, uint32_t port, void* location)
{
    self(h).connectPort(port, location);
}

void activate(LV2_Handle h)
{
    self(h).activate();
}

void run(LV2_Handle h, uint32_t frames)
{
    self(h).run(frames);
}

void deactivate(LV2_Handle h)
{
    self(h).deactivate();
}

void cleanup(LV2_Handle h)
{
    delete static_cast<Lv2Instance*>(h);
}

// The flags and features that a host passes to save and restore are not used.
LV2_State_Status save(LV2_Handle h, LV2_State_Store_Function store, LV2_State_Handle handle, uint32_t,
                      const LV2_Feature* const*)
{
    return self(h).save(store, handle);
}

LV2_State_Status restore(LV2_Handle h, LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle, uint32_t,
                         const LV2_Feature* const*)
{
    return self(h).restore(retrieve, handle);
}

const LV2_State_Interface stateInterface { save, restore };

const void* extensionData(const char* uri)
{
    // Any other URI, or a null one, gets null.
    if (uri != nullptr && std::strcmp(uri, LV2_STATE__interface) == 0)
        return &stateInterface;
    return nullptr;
}

const LV2_Descriptor descriptor { TARNWICK_LV2_URI, instantiate, connectPort, activate, run,
                                  deactivate, cleanup, extensionData };
} // namespace

const LV2_Descriptor& pluginDescriptor()
{
    return descriptor;
}
} // namespace lv2wrap
