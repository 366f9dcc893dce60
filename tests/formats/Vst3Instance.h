/*
 * Builds one plug-in instance in the order hosts use: find the module's first audio processor
 * class, create and initialise its component, get the edit controller, initialise it, hand it the
 * host side as component handler, then connect the two connection points both ways. The first step
 * that fails stops the constructor, leaving later pointers null and created() false. The
 * destructor undoes these steps in reverse: it closes the editor, disconnects and releases the
 * points, then terminates the controller and the component. openEditor and closeEditor pair up
 * around one view, and parameter and normalised read the controller.
 */
#pragma once

// One instance of a VST3 plug-in in the test's own VST3 host: its component
// and edit controller, connected to each other as hosts connect them, and its
// editor's view attached to a window of the host.

#include "Vst3HostSide.h"
#include "Vst3Module.h"

#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <optional>
#include <string>

namespace formatstest
{
class Vst3Instance
{
public:
    Vst3Instance(const Vst3Module& module, Vst3HostSide& hostSide) : host(hostSide)
    {
        Steinberg::TUID classId {};
        if (!module.processorClass(classId))
            return;
        component = module.create<Steinberg::Vst::IComponent>(classId, Steinberg::Vst::IComponent_iid);
        if (component == nullptr || component->initialize(host.context()) != Steinberg::kResultOk)
            return;
        Steinberg::TUID controllerId {};
        // A component names a controller class when the two are separate objects; when it names
        // none, the component itself is asked for the controller interface.
        if (component->getControllerClassId(controllerId) == Steinberg::kResultOk)
            controller = module.create<Steinberg::Vst::IEditController>(controllerId, Steinberg::Vst::IEditController_iid);
        else
            component->queryInterface(Steinberg::Vst::IEditController_iid, reinterpret_cast<void**>(&controller));
        if (controller == nullptr || controller->initialize(host.context()) != Steinberg::kResultOk)
            return;
        // From here, the editor's performEdit calls land in the host side's edits map.
        controller->setComponentHandler(&host);
        component->queryInterface(Steinberg::Vst::IConnectionPoint_iid, reinterpret_cast<void**>(&componentPoint));
        controller->queryInterface(Steinberg::Vst::IConnectionPoint_iid, reinterpret_cast<void**>(&controllerPoint));
        // Both directions must connect for created() to report true, so a plug-in without
        // connection points counts as not created.
        if (componentPoint != nullptr && controllerPoint != nullptr)
            connected = componentPoint->connect(controllerPoint) == Steinberg::kResultOk
                     && controllerPoint->connect(componentPoint) == Steinberg::kResultOk;
    }

    ~Vst3Instance()
    {
        closeEditor();
        if (connected)
        {
            componentPoint->disconnect(controllerPoint);
            controllerPoint->disconnect(componentPoint);
        }
        for (auto* point : { componentPoint, controllerPoint })
            if (point != nullptr)
                point->release();
        if (controller != nullptr)
        {
            // The handler is cleared before terminate, in the reverse of the order the constructor
            // set it.
            controller->setComponentHandler(nullptr);
            controller->terminate();
            controller->release();
        }
        if (component != nullptr)
        {
            component->terminate();
            component->release();
        }
    }

    Vst3Instance(const Vst3Instance&) = delete;
    Vst3Instance& operator=(const Vst3Instance&) = delete;

    // True only when every constructor step succeeded, which also guarantees a non-null controller
    // for the other methods.
    bool created() const { return connected; }

    // The editor in the host's X11 window; false when the plug-in refused.
    bool openEditor(unsigned long window)
    {
        view = controller->createView(Steinberg::Vst::ViewType::kEditor);
        if (view == nullptr || view->isPlatformTypeSupported(Steinberg::kPlatformTypeX11EmbedWindowID) != Steinberg::kResultTrue)
            return false;
        // The frame is set before attached, so a resize the view asks for while attaching reaches
        // the host side's resizeView.
        view->setFrame(&host);
        return view->attached(reinterpret_cast<void*>(window), Steinberg::kPlatformTypeX11EmbedWindowID) == Steinberg::kResultOk;
    }

    void closeEditor()
    {
        if (view == nullptr)
            return;
        // This is the reverse of openEditor. The view is nulled, so a second call, such as the
        // destructor's, does nothing.
        view->removed();
        view->setFrame(nullptr);
        view->release();
        view = nullptr;
    }

    // The id of the parameter with this title.
    std::optional<Steinberg::Vst::ParamID> parameter(const std::u16string& title) const
    {
        for (Steinberg::int32 i = 0; i < controller->getParameterCount(); ++i)
        {
            Steinberg::Vst::ParameterInfo info {};
            // The comparison runs to the title's terminating zero, so the whole title must match.
            // For example, u"Gain" matches "Gain" but not "Gain 2".
            if (controller->getParameterInfo(i, info) == Steinberg::kResultOk
                && title == reinterpret_cast<const char16_t*>(info.title))
                return info.id;
        }
        return std::nullopt;
    }

    double normalised(Steinberg::Vst::ParamID id) const { return controller->getParamNormalized(id); }

private:
    Vst3HostSide& host;
    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IEditController* controller = nullptr;
    Steinberg::Vst::IConnectionPoint* componentPoint = nullptr;
    Steinberg::Vst::IConnectionPoint* controllerPoint = nullptr;
    Steinberg::IPlugView* view = nullptr;
    bool connected = false;
};
} // namespace formatstest
