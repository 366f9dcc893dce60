#include "HostPorts.h"

#include "HostedProcessor.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace lv2ui
{
HostPorts::HostPorts(juce::AudioProcessor& p, vy::plugin::HostedProcessor& h, std::vector<int> ports, Host hostIn)
    : processor(p), hosted(h), portOfParameter(std::move(ports)), host(hostIn), gestures(p)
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
    processor.addListener(this);
}

HostPorts::~HostPorts()
{
    gestures.closeAll();
    processor.removeListener(this);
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
    // The plug-in may already hold the value (it reads the port every
    // block); the editor's controls hear of it here.
    const juce::ScopedValueSetter<bool> quiet(fromHost, true);
    param->setValue(position);
    param->sendValueChangedMessageToListeners(position);
    hosted.rawParameterValueChanged(param->getParameterID());
}

void HostPorts::audioProcessorParameterChanged(juce::AudioProcessor*, int index, float position)
{
    const int port = portOf(index);
    auto* param = parameter(index);
    if (fromHost || port < 0 || param == nullptr || host.write == nullptr || hostPosition[(size_t) port] == position)
        return;
    hostPosition[(size_t) port] = position;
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
    if (gestures.end(index))
        touch(index, false);
}

void HostPorts::touch(int index, bool grabbed) const
{
    const int port = portOf(index);
    if (port >= 0 && host.touch != nullptr && host.touch->touch != nullptr)
        host.touch->touch(host.touch->handle, static_cast<uint32_t>(port), grabbed);
}
} // namespace lv2ui
