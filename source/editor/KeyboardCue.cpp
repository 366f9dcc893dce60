#include "KeyboardCue.h"

#include "Colours.h"
#include "EditorBase.h"

namespace csface
{
namespace
{
constexpr float haloWidth = 3.4f;
constexpr float lineWidth = 1.8f;

void strokeCue(juce::Graphics& g, const juce::Path& ring, float scale)
{
    g.setColour(juce::Colours::black.withAlpha(0.55f));
    g.strokePath(ring, juce::PathStrokeType(haloWidth * scale));
    g.setColour(vy::colours::accent);
    g.strokePath(ring, juce::PathStrokeType(lineWidth * scale));
}
} // namespace

void drawKeyboardCue(juce::Graphics& g, juce::Rectangle<float> area, float corner, float scale)
{
    // The halo's outer edge lies on the area's edge.
    juce::Path path;
    path.addRoundedRectangle(area.reduced(0.5f * haloWidth * scale), corner * scale);
    strokeCue(g, path, scale);
}

void drawKnobCue(juce::Graphics& g, juce::Rectangle<float> bounds, float margin, float scale)
{
    // Just inside the cap's rect: the ring never reaches past the knob's art,
    // which a plate's edge may cut close to.
    const auto cap = bounds.reduced(margin);
    const float outer = 0.5f * juce::jmin(cap.getWidth(), cap.getHeight()) - 1.0f;
    const float radius = juce::jmax(0.0f, outer - 0.5f * haloWidth * scale);
    juce::Path path;
    path.addEllipse(juce::Rectangle<float>(2.0f * radius, 2.0f * radius).withCentre(cap.getCentre()));
    strokeCue(g, path, scale);
}

float cueScale(const juce::Component& c)
{
    if (auto* editor = c.findParentComponentOfClass<vy::EditorBase>())
        return editor->getUiScale();
    return 1.0f;
}

} // namespace csface
