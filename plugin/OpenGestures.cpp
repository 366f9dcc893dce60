#include "OpenGestures.h"

namespace vy::plugin
{
OpenGestures::OpenGestures(juce::AudioProcessor& p) : processor(p) {}

bool OpenGestures::begin(int parameterIndex)
{
    return ++depths[parameterIndex] == 1;
}

bool OpenGestures::end(int parameterIndex)
{
    const auto open = depths.find(parameterIndex);
    if (open == depths.end())
        return false;
    if (--open->second > 0)
        return false;
    depths.erase(open);
    return true;
}

void OpenGestures::closeAll()
{
    const auto& parameters = processor.getParameters();
    while (!depths.empty())
    {
        const auto open = depths.begin();
        const int index = open->first;
        // One end answers it, whatever its depth; the listeners' call of
        // end() above then removes it.
        open->second = 1;
        if (auto* parameter = parameters[index])
            parameter->endChangeGesture();
        // A listener that did not report back, or an index with no parameter.
        depths.erase(index);
    }
}
} // namespace vy::plugin
