/*
 * Paints buttons as the framework does, then adds the editor's focus ring, drawn last so the
 * background cannot cover it.
 */
#include "WindowLook.h"

#include "LookAndFeel.h"

namespace vy::standalone
{
void WindowLook::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& background,
                                      bool highlighted, bool down)
{
    juce::LookAndFeel_V4::drawButtonBackground(g, button, background, highlighted, down);
    vy::LookAndFeel::drawFocusRing(g, button);
}
} // namespace vy::standalone
