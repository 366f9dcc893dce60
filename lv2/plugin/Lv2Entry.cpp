// The module's entry points: the only symbols it exports. The editor's
// descriptor joins the plug-in's here, in the same module, so that one copy
// of the framework serves both.

#include "Descriptor.h"

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index)
{
    return index == 0 ? &lv2wrap::pluginDescriptor() : nullptr;
}
