#include "KnobKeys.h"

namespace vy
{
namespace
{
constexpr double normalShare = 0.01;
constexpr double fineShare = 0.002; // a fifth, as Shift scales a fader drag
constexpr double coarseShare = 0.1;

// The signed share of the travel a key moves a knob by; 0 for keys that
// leave it alone.
double shareFor(const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    if (mods.isAltDown())
        return 0.0; // Alt belongs to the click that resets the knob

    const int code = key.getKeyCode();
    if (code == juce::KeyPress::pageUpKey || code == juce::KeyPress::pageDownKey)
        return code == juce::KeyPress::pageUpKey ? coarseShare : -coarseShare;

    double sign = 0.0;
    if (code == juce::KeyPress::upKey || code == juce::KeyPress::rightKey)
        sign = 1.0;
    else if (code == juce::KeyPress::downKey || code == juce::KeyPress::leftKey)
        sign = -1.0;

    if (mods.isCommandDown() || mods.isCtrlDown())
        return sign * coarseShare;
    return sign * (mods.isShiftDown() ? fineShare : normalShare);
}
} // namespace

KnobKeys::KnobKeys(juce::Slider& s, bool isStepped) : slider(s), stepped(isStepped) {}

bool KnobKeys::keyPressed(const juce::KeyPress& key, juce::Component*)
{
    const double share = shareFor(key);
    if (share == 0.0 || !slider.isEnabled())
        return false;
    if (slider.isMouseButtonDown(true))
        return true;

    const double value = slider.getValue();
    const double interval = slider.getInterval();
    const double step = share > 0.0 ? interval : -interval;
    if (stepped && interval > 0.0)
    {
        slider.setValue(value + step, juce::sendNotificationSync);
        return true;
    }

    const double at = slider.valueToProportionOfLength(value);
    slider.setValue(slider.proportionOfLengthToValue(juce::jlimit(0.0, 1.0, at + share)), juce::sendNotificationSync);
    if (slider.getValue() == value && interval > 0.0)
        slider.setValue(value + step, juce::sendNotificationSync);
    return true;
}
} // namespace vy
