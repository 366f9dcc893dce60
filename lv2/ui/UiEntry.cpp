// The editor's entry point, exported from the plug-in's own module next to
// lv2_descriptor.

#include "SuilModules.h"
#include "UiDescriptor.h"
#include "UiUri.h"

#include <string>

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index)
{
    // A host that loads the editor through suil asks for the descriptor just
    // before suil wraps the editor for the host's toolkit.
    if (index == 0)
        lv2ui::SuilModules::repair();
    static const std::string uri = std::string(TARNWICK_LV2_URI) + lv2ui::uriFragment;
    return lv2ui::descriptor(index, uri.c_str());
}
