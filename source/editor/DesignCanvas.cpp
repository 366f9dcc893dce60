/*
 * Implements the design space over one editor and its skin. Rects come from the manifest, fall
 * back to the layout table, and are cached by name. Art comes from the skin. Every
 * design-to-screen step goes through a design map built afresh from the editor's current area and
 * scale, so a rescale needs no other update.
 */
#include "DesignCanvas.h"

#include "LayoutTable.h"

#include <cmath>

DesignCanvas::DesignCanvas(vy::EditorBase& owner, const vy::Skin& editorSkin) : editor(owner), skin(editorSkin) {}

tarnwick::DesignMap DesignCanvas::designMap() const
{
    return { editor.getDesignArea(), editor.getUiScale() };
}

juce::Rectangle<float> DesignCanvas::rect(const juce::String& name) const
{
    // A cached rect stays until forgetRects, including one taken from the table fallback.
    if (auto it = rectCache.find(name); it != rectCache.end())
        return it->second;
    const auto r = skin.manifest.rect(name, tarnwick::tableRect(name));
    rectCache.emplace(name, r);
    return r;
}

bool DesignCanvas::hasRect(const juce::String& name) const
{
    return skin.manifest.hasRect(name);
}

const vy::ArtImage* DesignCanvas::layer(const juce::String& name) const
{
    const auto* art = skin.art(name);
    // Art whose largest scale is below 1 counts as missing.
    return art != nullptr && art->maxScale >= 1 ? art : nullptr;
}

juce::Rectangle<float> DesignCanvas::toScreen(juce::Rectangle<float> design) const
{
    return designMap().toScreen(design);
}

juce::Rectangle<int> DesignCanvas::toScreenInt(juce::Rectangle<float> design) const
{
    return designMap().toScreenInt(design);
}

void DesignCanvas::repaintDesign(juce::Rectangle<float> design, float margin)
{
    editor.repaint(designMap().enclosing(design, margin));
}

void DesignCanvas::repaintScreen(juce::Rectangle<int> area)
{
    editor.repaint(area);
}

bool DesignCanvas::clipMeets(juce::Graphics& g, juce::Rectangle<float> design) const
{
    return g.clipRegionIntersects(designMap().enclosing(design));
}

float DesignCanvas::pixelScale(juce::Graphics& g) const
{
    return skin.pixelScale(g);
}

void DesignCanvas::drawLayer(juce::Graphics& g, const juce::String& name, juce::Rectangle<float> design,
                             juce::AffineTransform transform, float opacity) const
{
    const auto* art = layer(name);
    // Nothing is drawn for missing art, zero or negative opacity, or an empty rect.
    if (art == nullptr || opacity <= 0.0f || design.getWidth() <= 0.0f || design.getHeight() <= 0.0f)
        return;
    // A layer drawn enlarged picks a denser variant.
    const float density = skin.pixelScale(g) * std::sqrt(std::abs(transform.getDeterminant()));
    juce::Graphics::ScopedSaveState state(g);
    // The part's own transform applies first, then the map's scale and offset, so the design rect
    // lands in component pixels.
    g.addTransform(transform.followedBy(designMap().transform()));
    // Opacity above 1 is clamped to 1.
    g.setOpacity(juce::jmin(opacity, 1.0f));
    art->draw(g, design, density, juce::RectanglePlacement::stretchToFit);
}
