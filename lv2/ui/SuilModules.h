#pragma once

#include <string>

namespace lv2ui
{
// suil, the library most LV2 hosts load X11 UIs through, wraps such a UI in
// a GTK or Qt host by loading one of its own modules from the folder that
// SUIL_MODULE_DIR names. A host may name a folder that holds none of them
// (Audacity 3.2.4 as Debian builds it sets the variable to a folder of its
// own build): suil then cannot wrap the editor and the host falls back to
// its generic controls. Host UI thread only.
class SuilModules
{
public:
    // When the named folder holds no suil module and the suil library loaded
    // in this process keeps its modules beside it, points the variable there
    // before suil looks (it reads the variable when it wraps the UI, after
    // asking the module for the UI's descriptor). Whether the variable changed.
    static bool repair();

    // The pieces, for tests: whether a folder holds suil's X11 wrapping
    // modules, and the folder of the modules of the suil library at this path.
    static bool holdsModules(const std::string& folder);
    static std::string modulesBeside(const std::string& suilLibrary);
};
} // namespace lv2ui
