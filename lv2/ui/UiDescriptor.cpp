/*
 * Exposes the editor as an LV2 UI through one static descriptor whose callbacks cast the opaque
 * handle back to an EditorUi. instantiate needs the host's instance access and a parent window,
 * gathers the write function, controller, touch, parent and resize features into EditorUi::Host,
 * and hands the opened editor to the host as a raw handle that cleanup deletes. The idle and
 * resize interfaces are offered through extensionData as function-local statics that live as long
 * as the module.
 */
#include "UiDescriptor.h"

#include "EditorUi.h"
#include "InstanceAccess.h"

#include <lv2/instance-access/instance-access.h>

#include <cstring>

namespace lv2ui
{
namespace
{
const void* feature(const LV2_Feature* const* features, const char* uri)
{
    // The feature list ends at a null entry; a null list counts as empty, so the lookup yields
    // null.
    for (auto* const* f = features; f != nullptr && *f != nullptr; ++f)
        if ((*f)->URI != nullptr && std::strcmp((*f)->URI, uri) == 0)
            return (*f)->data;
    return nullptr;
}

bool hasFeature(const LV2_Feature* const* features, const char* uri)
{
    for (auto* const* f = features; f != nullptr && *f != nullptr; ++f)
        if ((*f)->URI != nullptr && std::strcmp((*f)->URI, uri) == 0)
            return true;
    return false;
}

EditorUi& self(LV2UI_Handle ui)
{
    return *static_cast<EditorUi*>(ui);
}

LV2UI_Handle instantiate(const LV2UI_Descriptor*, const char*, const char*, LV2UI_Write_Function write,
                         LV2UI_Controller controller, LV2UI_Widget* widget, const LV2_Feature* const* features)
{
    auto* instance = const_cast<void*>(feature(features, LV2_INSTANCE_ACCESS_URI));
    // Both features are required; a null handle tells the host the UI could not be made.
    if (instance == nullptr || !hasFeature(features, LV2_UI__parent))
        return nullptr;
    EditorUi::Host host;
    host.ports.write = write;
    host.ports.controller = controller;
    // Touch and resize are optional and stay null when the host does not offer them.
    host.ports.touch = static_cast<const LV2UI_Touch*>(feature(features, LV2_UI__touch));
    // The parent feature's pointer value is taken as the X11 window number itself; it is never
    // dereferenced.
    host.parentWindow = reinterpret_cast<unsigned long>(feature(features, LV2_UI__parent));
    host.resize = static_cast<const LV2UI_Resize*>(feature(features, LV2_UI__resize));
    // release() passes ownership to the host's handle until cleanup deletes it.
    return EditorUi::open(instanceBehind(instance), host, widget).release();
}

void cleanup(LV2UI_Handle ui)
{
    delete static_cast<EditorUi*>(ui);
}

void portEvent(LV2UI_Handle ui, uint32_t port, uint32_t bufferSize, uint32_t format, const void* buffer)
{
    self(ui).portEvent(port, bufferSize, format, buffer);
}

int idle(LV2UI_Handle ui)
{
    self(ui).idle();
    // Returning 0 tells the host the UI is still open.
    return 0;
}

int resize(LV2UI_Feature_Handle ui, int width, int height)
{
    return self(ui).resizeFromHost(width, height);
}

const void* extensionData(const char* uri)
{
    static const LV2UI_Idle_Interface idleInterface { idle };
    // The handle field stays null: resize casts whatever handle it gets to the EditorUi.
    static const LV2UI_Resize resizeInterface { nullptr, resize };
    if (uri == nullptr)
        return nullptr;
    if (std::strcmp(uri, LV2_UI__idleInterface) == 0)
        return &idleInterface;
    if (std::strcmp(uri, LV2_UI__resize) == 0)
        return &resizeInterface;
    return nullptr;
}
} // namespace

const LV2UI_Descriptor* descriptor(uint32_t index, const char* uri)
{
    // The descriptor is shared by every call, and each call with index 0 rewrites its URI.
    static LV2UI_Descriptor d { nullptr, instantiate, cleanup, portEvent, extensionData };
    // Any index but 0 yields null, which ends the host's enumeration after one UI.
    if (index != 0)
        return nullptr;
    d.URI = uri;
    return &d;
}
} // namespace lv2ui
