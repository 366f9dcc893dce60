/*
 * Finds the libX11 already loaded without loading it, keeps the save in a function-local static,
 * and installs a handler that runs the save once and ends the process with status 0.
 */
#include "DisplayLoss.h"

#include <cstdlib>
#include <dlfcn.h>
#include <utility>

namespace vy::standalone
{
namespace
{
// The framework loads libX11 at run time; the program does not link it.
using IOErrorHandler = int (*)(void*);
using SetIOErrorHandler = IOErrorHandler (*)(IOErrorHandler);

std::function<void()>& onLost()
{
    static std::function<void()> callback;
    return callback;
}

[[noreturn]] int handleLostDisplay(void*)
{
    if (auto callback = std::exchange(onLost(), nullptr))
        callback();
    std::_Exit(0);
}
} // namespace

void DisplayLoss::install(std::function<void()> saveAndExit)
{
    // With RTLD_NOLOAD the call returns null when the library is not loaded yet, and then nothing
    // is installed.
    void* library = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (library == nullptr)
        return;

    if (auto* setHandler = reinterpret_cast<SetIOErrorHandler>(::dlsym(library, "XSetIOErrorHandler")))
    {
        onLost() = std::move(saveAndExit);
        setHandler(handleLostDisplay);
    }
    ::dlclose(library);
}

void DisplayLoss::forget() { onLost() = nullptr; }
} // namespace vy::standalone
