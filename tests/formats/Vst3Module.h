#pragma once

// A VST3 module opened as a host opens one, by the module's three entry
// points (ModuleEntry, GetPluginFactory, ModuleExit), and closed again with
// dlclose. The framework's own VST3 host keeps a module open until the
// framework shuts down, so a test that unloads modules needs its own.

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>

#include <dlfcn.h>

#include <cstring>
#include <string>

namespace formatstest
{
class Vst3Module
{
public:
    explicit Vst3Module(const std::string& path)
    {
        handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            return;
        const auto entry = reinterpret_cast<bool (*)(void*)>(::dlsym(handle, "ModuleEntry"));
        exit = reinterpret_cast<bool (*)()>(::dlsym(handle, "ModuleExit"));
        const auto getFactory = reinterpret_cast<Steinberg::IPluginFactory* (PLUGIN_API*)()>(::dlsym(handle, "GetPluginFactory"));
        if (entry == nullptr || exit == nullptr || getFactory == nullptr || !entry(handle))
            return;
        entered = true;
        factory = getFactory();
    }

    ~Vst3Module()
    {
        if (factory != nullptr)
            factory->release();
        if (entered)
            exit();
        if (handle != nullptr)
            ::dlclose(handle);
    }

    Vst3Module(const Vst3Module&) = delete;
    Vst3Module& operator=(const Vst3Module&) = delete;

    bool loaded() const { return factory != nullptr; }

    // The class id of the module's first audio processor class.
    bool processorClass(Steinberg::TUID id) const
    {
        for (Steinberg::int32 i = 0; factory != nullptr && i < factory->countClasses(); ++i)
        {
            Steinberg::PClassInfo info {};
            if (factory->getClassInfo(i, &info) == Steinberg::kResultOk && std::strcmp(info.category, kVstAudioEffectClass) == 0)
            {
                std::memcpy(id, info.cid, sizeof(Steinberg::TUID));
                return true;
            }
        }
        return false;
    }

    // A new object of the class with the interface asked for, or null.
    template <typename Interface>
    Interface* create(const Steinberg::TUID classId, const Steinberg::TUID interfaceId) const
    {
        void* object = nullptr;
        if (factory == nullptr || factory->createInstance(classId, interfaceId, &object) != Steinberg::kResultOk)
            return nullptr;
        return static_cast<Interface*>(object);
    }

private:
    void* handle = nullptr;
    bool (*exit)() = nullptr;
    bool entered = false;
    Steinberg::IPluginFactory* factory = nullptr;
};
} // namespace formatstest
