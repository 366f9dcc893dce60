#pragma once

#include <lv2/ui/ui.h>

namespace lv2ui
{
// The editor's LV2 UI descriptor under the UI's URI (index 0; none other).
const LV2UI_Descriptor* descriptor(uint32_t index, const char* uri);
} // namespace lv2ui
