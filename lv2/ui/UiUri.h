#pragma once

namespace lv2ui
{
// The editor's URI is the plug-in's with this fragment.
inline constexpr const char* uriFragment = "#editor";
} // namespace lv2ui
