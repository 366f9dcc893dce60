/*
 * Builds one rack plate: its grip and in-switch, the pieces other code adds at named design
 * rectangles, buttons whose held-down art shows while pressed, and layers that light with a level
 * or follow a parameter. Every design rectangle passes through placement(), which adds the plate's
 * offset from its home y, so bounds, repaints and painting all shift together when currentY
 * changes. Pressables and lit switches are looked up by index into vectors that only grow, and
 * button callbacks capture `this`, so the destructor clears them. paint draws the plate art or a
 * drawn fallback, then the logo, pressed switches and lit layers on top.
 */
#include "SectionPlate.h"

#include "CapHit.h"
#include "EditorMath.h"
#include "ParameterTable.h"
#include "SectionNames.h"

#include <cmath>

namespace
{
// Seconds on the high-resolution millisecond counter, the one clock used both to start the logo
// and to paint it.
double nowSeconds()
{
    return juce::Time::getMillisecondCounterHiRes() * 0.001;
}
} // namespace

// currentY is read from designRect, so designRect must stay declared before it; the plate opens at
// its home with a zero offset.
SectionPlate::SectionPlate(DesignSpace& designSpace, RackReorder& rack, int sectionId,
                           juce::AudioProcessorValueTreeState& parameters)
    : handle(rack, sectionId), section(sectionId), designRect(designSpace.rect(tarnwick::plateNames[sectionId])),
      currentY(designRect.getY()), space(designSpace), state(parameters), logo(designSpace)
{
    setOpaque(false);
    const juce::String word = tarnwick::sectionWords[section];
    setTitle(word + " section");
    setDescription(word + " section of the strip");
    setFocusContainerType(FocusContainerType::focusContainer);
    // A click on the plate itself (its face, its logo) focuses nothing; the
    // framework would hand the focus to the grip, unseen.
    setMouseClickGrabsKeyboardFocus(false);

    // The grip is marked with the shared order parameter, the in-switch below with this section's
    // own in parameter.
    vy::markControlParameter(handle, state.getParameter(tarnwick::params::order.id));

    // The button toggles itself on a click, and the attachment keeps its state and the section's
    // in parameter in step both ways.
    inButton.setClickingTogglesState(true);
    inButton.setMouseClickGrabsKeyboardFocus(false);
    vy::markControlParameter(inButton, state.getParameter(tarnwick::params::sectionIn[section]->id));
    inButton.setTitle(word + " in");
    inButton.setDescription(word + " in");
    inButton.setHelpText("Puts the " + word.toLowerCase()
                         + " section in the signal path. Out, it is bypassed exactly: not run at all.");
    inButton.setMouseCursor(juce::MouseCursor::PointingHandCursor);
    inAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment>(
        state, tarnwick::params::sectionIn[section]->id, inButton);

    // Added in this order, the grip takes focus order 1 and the in-switch 2.
    addPiece(handle, tarnwick::gripNames[section], false);
    addPiece(inButton, tarnwick::inNames[section], false);
}

SectionPlate::~SectionPlate()
{
    // These callbacks capture `this` and an index into pressables, so they are cleared before the
    // plate's members go.
    for (auto& p : pressables)
    {
        p.button->onStateChange = nullptr;
        p.button->onClick = nullptr;
    }
}

// The focus order is the piece's 1-based place in `pieces`, so later pieces come later on the
// keyboard; bounds are set in resized().
void SectionPlate::addPiece(juce::Component& component, const juce::String& name, bool padded)
{
    pieces.push_back({ &component, name, padded });
    component.setExplicitFocusOrder((int) pieces.size());
    addAndMakeVisible(component);
}

void SectionPlate::addPressable(juce::Button& button, juce::Rectangle<float> hit, const juce::String& downName)
{
    // With held-down art, the pressed area is the union of the hit rect and the art's rect, or
    // whichever is not empty; e.g. hit (10,10,20,20) and down (12,8,20,20) give (10,8,22,22).
    auto area = hit;
    if (space.layer(downName) != nullptr)
    {
        const auto down = space.rect(downName);
        area = down.isEmpty() ? hit : (hit.isEmpty() ? down : down.getUnion(hit));
    }
    // pressedUntilMs starts at 0, so the art shows only while held until a key press sets a time.
    pressables.push_back({ &button, area, 0.0, downName });
    const size_t index = pressables.size() - 1;

    // The lambdas keep an index rather than a reference, since push_back may reallocate the
    // vector; the index stays valid because entries are never removed.
    button.onStateChange = [this, index] { repaintPressable(pressables[index]); };
    button.onClick = [this, index, &button]
    {
        // Mouse presses show the art while held; a key press shows it briefly.
        if (!button.hasKeyboardFocus(false) || button.isDown())
            return;
        // The art holds 140 ms and the end repaint is aimed 20 ms past it; a key press at 1000 ms
        // shows the art until 1140 and repaints at 1160.
        const double now = juce::Time::getMillisecondCounterHiRes();
        pressables[index].pressedUntilMs = now + 140.0;
        repaintPressable(pressables[index]);
        repaintWhenPressEnds(index, now + 160.0);
    };
}

void SectionPlate::repaintWhenPressEnds(size_t index, double dueMs)
{
    // The framework's one-shot timers (JUCE 7.0.5) can fire up to a
    // timer-thread wait early (20 ms and more seen): one that comes before
    // its time waits again for the rest, so the repaint never falls inside
    // the art's time or right on its end.
    const double left = dueMs - juce::Time::getMillisecondCounterHiRes();
    juce::Component::SafePointer<SectionPlate> safe(this);
    // The delay is rounded up and kept at least 1 ms; 19.2 ms left waits 20, and a due time
    // already passed waits 1.
    juce::Timer::callAfterDelay(juce::jmax(1, (int) std::ceil(left)),
                                [safe, index, dueMs]
                                {
                                    // The plate may be deleted before the timer fires; then
                                    // nothing is done.
                                    if (safe == nullptr)
                                        return;
                                    if (juce::Time::getMillisecondCounterHiRes() < dueMs)
                                        safe->repaintWhenPressEnds(index, dueMs);
                                    else
                                        safe->repaintPressable(safe->pressables[index]);
                                });
}

int SectionPlate::addLayer(const juce::String& name)
{
    // The bounds are read once from the design space; the level starts at 0, so the layer draws
    // nothing until set.
    layers.push_back({ name, space.rect(name), 0.0f });
    return (int) layers.size() - 1;
}

int SectionPlate::addLitLayer(const juce::String& name, const char* paramId, int choice)
{
    const int index = addLayer(name);
    // An unknown parameter id gives a null value and no switch, leaving a layer that only setLevel
    // lights.
    if (const auto* value = state.getRawParameterValue(paramId))
        litSwitches.push_back({ index, value, choice });
    return index;
}

void SectionPlate::updateLitLayers()
{
    for (const auto& s : litSwitches)
    {
        const float v = s.value->load();
        // With a choice the rounded value must equal it (choice 2 lights at 1.6); without one the
        // layer lights above 0.5.
        const bool on = s.choice >= 0 ? tarnwick::roundHalfEven(v) == s.choice : v > 0.5f;
        setLevel(s.layer, on ? 1.0f : 0.0f);
    }
}

void SectionPlate::setLevel(int index, float level)
{
    // Out-of-range indices, findLayer's -1 among them, are ignored.
    if (index < 0 || index >= (int) layers.size())
        return;
    auto& l = layers[(size_t) index];
    level = juce::jlimit(0.0f, 1.0f, level);
    // Small changes between two lit levels are not repainted, but any change to or from 0 is:
    // 0.500 to 0.503 is skipped, 0.002 to 0 repaints.
    if (level == l.level || (level > 0.0f && l.level > 0.0f && std::abs(level - l.level) < 0.004f))
        return;
    l.level = level;
    repaint(localEnclosing(l.bounds).expanded(1));
}

float SectionPlate::getLevel(int index) const
{
    return index >= 0 && index < (int) layers.size() ? layers[(size_t) index].level : 0.0f;
}

int SectionPlate::findLayer(const juce::String& name) const
{
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == name)
            return (int) i;
    return -1;
}

PlatePlacement SectionPlate::placement() const
{
    const auto map = space.designMap();
    // The offset is currentY minus the home y; a plate dragged 40 design pixels down gives 40.
    return { map.scale, currentY - designRect.getY(), map.area.getPosition(), getPosition() };
}

juce::Rectangle<float> SectionPlate::toLocal(juce::Rectangle<float> d) const
{
    return placement().toLocal(d);
}

juce::Rectangle<int> SectionPlate::localEnclosing(juce::Rectangle<float> design) const
{
    // The smallest integer rectangle holding the design rect, so repaints cover partly touched
    // pixels.
    return toLocal(design).getSmallestIntegerContainer();
}

void SectionPlate::repaintPressable(const Pressable& p)
{
    repaint(localEnclosing(p.area).expanded(2));
}

void SectionPlate::resized()
{
    // Each piece is set from its design rect through the current placement, padded ones grown by
    // knobMargin on every side.
    for (auto& piece : pieces)
    {
        auto r = toLocal(space.rect(piece.name));
        if (piece.padded)
            r = r.expanded((float) csface::knobMargin);
        piece.component->setBounds(r.toNearestInt());
    }
}



void SectionPlate::paintPlate(juce::Graphics& g, float pixelScale)
{
    const auto bounds = getLocalBounds();
    // drawArt returns true once the plate art is drawn; otherwise a flat panel with the section's
    // word stands in.
    if (space.drawArt(g, tarnwick::plateNames[section], bounds.toFloat(), pixelScale))
        return;

    const float s = space.designMap().scale;
    g.setColour(vy::colours::panel);
    g.fillRect(bounds);
    g.setColour(vy::colours::outline);
    g.drawRect(bounds, 1);
    g.setColour(vy::colours::text);
    g.setFont(vy::LookAndFeel::titleFont(13.0f * s));
    const int inset = juce::roundToInt(90.0f * s);
    g.drawText(juce::String(tarnwick::sectionWords[section]).toUpperCase(), bounds.reduced(inset, 4),
               juce::Justification::topLeft, true);
}

void SectionPlate::setLogo(Logo kind, const juce::String& hitName, const juce::StringArray& names)
{
    logo.setUp(kind, hitName, names);
}

void SectionPlate::mouseDown(const juce::MouseEvent& e)
{
    // Only a left press on the logo's hit rect can start a run, and start() may still refuse it.
    if (!e.mods.isLeftButtonDown())
        return;
    if (!toLocal(logo.getHit()).contains(e.position)) // left and top inclusive, right and bottom not
        return;
    if (!logo.start(nowSeconds()))
        return;
    repaint(localEnclosing(logo.getArea()));
    if (onLogoStart)
        onLogoStart();
}

bool SectionPlate::logoTick(double now)
{
    if (!logo.running())
        return false;
    // The repaint comes before the tick, so the frame on which the run ends is repainted too.
    repaint(localEnclosing(logo.getArea())); // the run's last repaint brings the plate art back
    return logo.tick(now);
}

void SectionPlate::paint(juce::Graphics& g)
{
    const float pixelScale = space.pixelScale(g);
    const float s = space.designMap().scale;
    paintPlate(g, pixelScale);
    logo.paint(g, pixelScale, nowSeconds(), placement());

    const double now = juce::Time::getMillisecondCounterHiRes();
    for (const auto& p : pressables)
    {
        // A pressable shows pressed while held, or until the time a key press set.
        if (!p.button->isDown() && now >= p.pressedUntilMs)
            continue;
        if (space.drawArt(g, p.downName, toLocal(space.rect(p.downName)), pixelScale))
            continue;
        // Drawn pressed-in shadow when the art has no held-down switch.
        const auto r = toLocal(p.area);
        g.setColour(juce::Colours::black.withAlpha(0.28f));
        g.fillRoundedRectangle(r, 3.0f * s);
        g.setGradientFill(juce::ColourGradient(juce::Colours::black.withAlpha(0.45f), 0.0f, r.getY(),
                                               juce::Colours::transparentBlack, 0.0f, r.getY() + 6.0f * s, false));
        g.fillRoundedRectangle(r, 3.0f * s);
    }

    for (const auto& l : layers)
    {
        // Unlit layers, and those outside the clip, are skipped.
        if (l.level <= 0.0f || !g.clipRegionIntersects(localEnclosing(l.bounds)))
            continue;
        const auto r = toLocal(l.bounds);
        // The saved state restores the opacity after each layer, including on continue.
        juce::Graphics::ScopedSaveState state(g);
        g.setOpacity(l.level);
        if (space.drawArt(g, l.name, r, pixelScale))
            continue;
        g.setColour(vy::colours::accent.withAlpha(0.5f * l.level));
        g.fillRoundedRectangle(r.reduced(2.0f), 3.0f);
    }
}
