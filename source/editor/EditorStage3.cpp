// Whether the drive's third stage runs, and the overlay that paints above
// every child: fader cap, smoke, needles and sparks.
#include "PluginEditor.h"
#include "KeyboardCue.h"
#include "SectionPlate.h"


bool TarnwickEditor::stage3() const
{
    return tarnwick::roundHalfEven(param("drive_stage")) == 2 && param("drive_in") > 0.5f;
}

float TarnwickEditor::driveOffsetY() const
{
    return plates[0]->getCurrentY() - plates[0]->getDesignRect().getY();
}

void TarnwickEditor::paintOverlay(juce::Graphics& g)
{
    // The fader's keyboard cue rings its slot, under the cap and clear of the scale.
    const auto slot = rect("faderSlot").expanded(3.0f);
    if (fader.showsCue() && clipMeets(g, slot))
        csface::drawKeyboardCue(g, toScreen(slot), 5.0f, getUiScale());

    const auto cap = capRect();
    if (clipMeets(g, cap))
        drawLayer(g, "faderCap", cap, {}, 1.0f);

    const float off = driveOffsetY();
    stage3Effects.paintSmoke(g, total, off);

    meters.paint(g);

    stage3Effects.paintSparks(g, off);
}
