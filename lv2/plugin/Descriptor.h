#pragma once

#include <lv2/core/lv2.h>

namespace lv2wrap
{
// The plug-in's one descriptor, whose URI is the product's identity.
const LV2_Descriptor& pluginDescriptor();
} // namespace lv2wrap
