#include "HostPorts.h"

#include "HostedProcessor.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace lv2ui
{
HostPorts::HostPorts(juce::AudioProcessor& p, vy::plugin::HostedProcessor& h, std::vector<int> ports, PluginHolds holds,
                     Host hostIn)
    : processor(p), hosted(h), portOfParameter(std::move(ports)), pluginHolds(std::move(holds)), host(hostIn), gestures(p)
{
    for (size_t i = 0; i < portOfParameter.size(); ++i)
    {
        const int port = portOfParameter[i];
        if (port < 0)
            continue;
        if (static_cast<size_t>(port) >= parameterOfPort.size())
            parameterOfPort.resize(static_cast<size_t>(port) + 1, -1);
        parameterOfPort[static_cast<size_t>(port)] = static_cast<int>(i);
    }
    hostPosition.assign(parameterOfPort.size(), std::numeric_limits<float>::quiet_NaN());
    unconfirmed.assign(parameterOfPort.size(), false);
    processor.addListener(this);
}

HostPorts::~HostPorts()
{
    gestures.closeAll();
    processor.removeListener(this);
}

void HostPorts::closeGestures()
{
    for (size_t port = 0; port < unconfirmed.size(); ++port)
        if (unconfirmed[port] && !gestures.isOpen(parameterOfPort[port]))
            write(parameterOfPort[port]);
    gestures.closeAll();
}

juce::RangedAudioParameter* HostPorts::parameter(int index) const
{
    return dynamic_cast<juce::RangedAudioParameter*>(processor.getParameters()[index]);
}

int HostPorts::portOf(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < portOfParameter.size() ? portOfParameter[static_cast<size_t>(index)] : -1;
}

void HostPorts::portEvent(uint32_t port, uint32_t bufferSize, uint32_t format, const void* buffer)
{
    if (format != 0 || bufferSize != sizeof(float) || buffer == nullptr || port >= parameterOfPort.size())
        return;
    const int index = parameterOfPort[port];
    auto* param = parameter(index);
    float value = 0.0f;
    std::memcpy(&value, buffer, sizeof(value));
    if (param == nullptr || !std::isfinite(value))
        return;
    const auto& range = param->getNormalisableRange();
    const float position = param->convertTo0to1(juce::jlimit(range.start, range.end, value));
    hostPosition[port] = position;
    unconfirmed[port] = false;
    // A report of what the plug-in already applied, or counted as applied
    // when it restored a state, moves no parameter: the parameter plays what
    // it holds. A real change reaches the plug-in with its next block and
    // the parameter here at once.
    const juce::ScopedValueSetter<bool> quiet(fromHost, true);
    if (!(pluginHolds && pluginHolds(port, value)))
        param->setValue(position);
    // Either way the editor's controls show what the processor holds now: a
    // value the plug-in took on its audio thread told no listener.
    param->sendValueChangedMessageToListeners(param->getValue());
    hosted.rawParameterValueChanged(param->getParameterID());
}

void HostPorts::audioProcessorParameterChanged(juce::AudioProcessor*, int index, float position)
{
    const int port = portOf(index);
    auto* param = parameter(index);
    if (fromHost || port < 0 || param == nullptr || hostPosition[(size_t) port] == position)
        return;
    write(index);
}

// The parameter's value as it stands, whatever the host last heard.
void HostPorts::write(int index)
{
    const int port = portOf(index);
    auto* param = parameter(index);
    if (port < 0 || param == nullptr || host.write == nullptr)
        return;
    const float position = param->getValue();
    hostPosition[(size_t) port] = position;
    unconfirmed[(size_t) port] = true;
    const float value = param->convertFrom0to1(position);
    host.write(host.controller, static_cast<uint32_t>(port), sizeof(value), 0, &value);
}

void HostPorts::audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int index)
{
    if (gestures.begin(index))
        touch(index, true);
}

void HostPorts::audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int index)
{
    if (!gestures.end(index))
        return;
    write(index);
    touch(index, false);
}

void HostPorts::touch(int index, bool grabbed) const
{
    const int port = portOf(index);
    if (port >= 0 && host.touch != nullptr && host.touch->touch != nullptr)
        host.touch->touch(host.touch->handle, static_cast<uint32_t>(port), grabbed);
}
} // namespace lv2ui
