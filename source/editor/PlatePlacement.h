#pragma once

#include <juce_graphics/juce_graphics.h>

// Where design pixels land on a plate at one moment: scaled to the window and
// shifted with the plate as it glides. Plain values, so a plate's parts can
// draw in plate pixels without holding the plate.
struct PlatePlacement
{
    float scale = 1.0f;
    float shiftY = 0.0f;       // the plate's current top less its home top, in design pixels
    juce::Point<int> area;     // the design canvas's origin in the editor
    juce::Point<int> position; // the plate's origin in the editor

    juce::Rectangle<float> toLocal(juce::Rectangle<float> d) const
    {
        return { d.getX() * scale + (float) area.x - (float) position.x,
                 (shiftY + d.getY()) * scale + (float) area.y - (float) position.y, d.getWidth() * scale,
                 d.getHeight() * scale };
    }

    juce::AffineTransform transform() const
    {
        return juce::AffineTransform::translation(0.0f, shiftY)
            .scaled(scale)
            .translated((float) (area.x - position.x), (float) (area.y - position.y));
    }
};
