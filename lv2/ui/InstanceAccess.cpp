/*
 * Turns the plug-in handle the host passes through instance access into what the editor needs: the
 * processor, its hosted form, a check of whether the plug-in holds a port's value, and each
 * parameter's control port.
 */
#include "InstanceAccess.h"

#include "HostedProcessor.h"
#include "Lv2Instance.h"
#include "PortMap.h"

namespace lv2ui
{
EditorUi::Instance instanceBehind(void* pluginHandle)
{
    EditorUi::Instance instance;
    // A null handle gives an empty Instance, which EditorUi::open refuses.
    if (pluginHandle == nullptr)
        return instance;
    const auto* plugin = static_cast<lv2wrap::Lv2Instance*>(pluginHandle);
    auto& processor = plugin->getProcessor();
    // The lambda captures the plug-in pointer, so it is valid only while that instance lives.
    instance.pluginHolds = [plugin](uint32_t port, float value) { return plugin->portHolds(port, value); };
    instance.processor = &processor;
    instance.hosted = dynamic_cast<vy::plugin::HostedProcessor*>(&processor);
    for (auto* p : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(p);
        const int row = ranged != nullptr ? tarnwick::parameterIndex(ranged->getParameterID().toRawUTF8()) : -1;
        // Entries follow getParameters() order. A parameter that is not ranged or has no table row
        // gets -1, meaning no port.
        instance.portOfParameter.push_back(row >= 0 ? static_cast<int>(lv2wrap::ports::forParameter(row)) : -1);
    }
    return instance;
}
} // namespace lv2ui
