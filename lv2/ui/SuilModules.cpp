/*
 * Points SUIL_MODULE_DIR at the modules beside the suil library already loaded, when the folder
 * the variable names holds none. repair does nothing when the variable is unset or its folder
 * already holds a module.
 */
#include "SuilModules.h"

#include <dirent.h>
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

namespace lv2ui
{
bool SuilModules::holdsModules(const std::string& folder)
{
    // An empty name is treated as a folder without modules and is never opened.
    DIR* dir = folder.empty() ? nullptr : ::opendir(folder.c_str());
    if (dir == nullptr)
        return false;
    bool found = false;
    // Any entry whose name starts with the 11 characters of libsuil_x11 counts as a wrapping
    // module.
    while (const dirent* entry = ::readdir(dir))
        if (std::strncmp(entry->d_name, "libsuil_x11", 11) == 0)
        {
            found = true;
            break;
        }
    ::closedir(dir);
    return found;
}

std::string SuilModules::modulesBeside(const std::string& suilLibrary)
{
    const auto slash = suilLibrary.rfind('/');
    if (slash == std::string::npos)
        return {};
    // suil installs its modules in a folder named after its major version.
    return suilLibrary.substr(0, slash) + "/suil-0";
}

bool SuilModules::repair()
{
    const char* named = std::getenv("SUIL_MODULE_DIR");
    // Unset, suil looks in the folder it was built for.
    if (named == nullptr || holdsModules(named))
        return false;
    // RTLD_DEFAULT searches what the process has already loaded, and dladdr then gives the path of
    // the library that defines the symbol.
    void* entry = ::dlsym(RTLD_DEFAULT, "suil_instance_new");
    Dl_info info {};
    if (entry == nullptr || ::dladdr(entry, &info) == 0 || info.dli_fname == nullptr)
        return false;
    const auto folder = modulesBeside(info.dli_fname);
    if (!holdsModules(folder))
        return false;
    // Overwrites the host's value; returns true only when setenv succeeds.
    return ::setenv("SUIL_MODULE_DIR", folder.c_str(), 1) == 0;
}
} // namespace lv2ui
