#pragma once

#include "EditorUi.h"

namespace lv2ui
{
// The plug-in instance behind the handle that the host's instance access
// gives the UI: its processor and the control port of each parameter.
// Defined by the plug-in, which the UI shares one module with.
EditorUi::Instance instanceBehind(void* pluginHandle);
} // namespace lv2ui
