// The X11 declarations come in with the framework's window system.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "PrivateXErrors.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xproto.h>
#include <dlfcn.h>

namespace vy::plugin
{
namespace
{
// Xlib's per-connection filter of errors as they come off the wire
// (XESetWireToError): returning False drops the error before the process's
// error handler sees it. The framework loads Xlib at run time; so does this.
using WireToError = Bool (*)(::Display*, XErrorEvent*, xError*);
using SetWireToError = WireToError (*)(::Display*, int, WireToError);

Bool dropError(::Display*, XErrorEvent*, xError*)
{
    return False;
}

SetWireToError setWireToError()
{
    // The library the framework opened; not opened a second time here.
    for (const char* name : { "libX11.so.6", "libX11.so" })
        if (auto* library = dlopen(name, RTLD_LAZY | RTLD_NOLOAD))
        {
            auto* function = reinterpret_cast<SetWireToError>(dlsym(library, "XESetWireToError"));
            dlclose(library);
            if (function != nullptr)
                return function;
        }
    return nullptr;
}
} // namespace

void keepWindowErrorsPrivate()
{
    // The connection lives as long as the framework's window system; a new
    // one after a restart of the framework is filtered anew.
    static ::Display* filtered = nullptr;
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    if (display == nullptr || display == filtered)
        return;
    const auto set = setWireToError();
    if (set == nullptr)
        return;
    for (const int code : { BadWindow, BadDrawable, BadMatch })
        set(display, code, dropError);
    filtered = display;
}
} // namespace vy::plugin
