/*
 * Keeps the five section plates stacked in a bay in an order stored as one parameter index from 0
 * to 119, one index per ordering of five. attach() must run first; it takes the plates, the drag
 * shadow and the component the dragged plate passes under. plateOrder is the committed order and
 * dragOrder the one shown while dragSection is not -1. Drags, keyboard moves and host changes
 * recompute each plate's target height. glide() moves yNow toward those targets, and place() turns
 * the heights into plate bounds. commitOrder() writes the parameter, and followParameter() takes
 * in outside changes.
 */
#include "RackOrder.h"

#include "ArtNames.h"
#include "DragShadow.h"
#include "SectionNames.h"
#include "SectionPlate.h"

#include <cmath>

namespace artLayer = tarnwick::art::layers;

RackOrder::RackOrder(DesignSpace& designSpace, juce::Component& frameComponent, juce::RangedAudioParameter* order)
    : space(designSpace), frame(frameComponent), orderParam(order)
{
}

void RackOrder::attach(const std::array<SectionPlate*, 5>& sectionPlates, csface::DragShadow& shadow,
                       juce::Component& top)
{
    plates = sectionPlates;
    dragShadow = &shadow;
    above = &top;
    for (size_t id = 0; id < 5; ++id)
        heights[id] = plates[id]->getDesignRect().getHeight();
    bayTop = space.rect(artLayer::plateDrive).getY();
    bayBottom = space.rect(artLayer::plateComp).getBottom();

    // Open at rest in the stored order.
    if (orderParam != nullptr)
        orderIndex = parameterIndex();
    plateOrder = tarnwick::decodeOrder(orderIndex);
    dragOrder = plateOrder;
    computeTargets(plateOrder);
    // The plates start at their targets, so nothing glides when the editor opens.
    yNow = yTarget;
    updateFocusOrder();
}

int RackOrder::parameterIndex() const
{
    // The value is rounded to the nearest index and clamped to 0 to 119 before it is decoded.
    return juce::jlimit(0, 119, tarnwick::roundHalfEven(orderParam->convertFrom0to1(orderParam->getValue())));
}

void RackOrder::followParameter()
{
    if (orderParam == nullptr)
        return;
    const int index = parameterIndex();
    if (index != orderIndex)
        adoptOrder(index);
}

bool RackOrder::glide(float dt)
{
    bool moved = false;
    for (size_t j = 0; j < 5; ++j)
    {
        if (yNow[j] == yTarget[j])
            continue;
        yNow[j] = tarnwick::approach(yNow[j], yTarget[j], dt, 0.03f);
        // Within 0.3 design pixels the plate snaps onto its target, so glide stops reporting
        // movement.
        if (std::abs(yTarget[j] - yNow[j]) < 0.3f)
            yNow[j] = yTarget[j];
        moved = true;
    }
    if (moved)
        place();
    // This keeps returning true while a drag is on, even when nothing moved, so the caller keeps
    // ticking.
    return moved || dragging();
}

void RackOrder::computeTargets(const tarnwick::Order& order)
{
    // Plates stack from the bay's top in order. With heights 100 and 80 first, the second plate's
    // target is bayTop + 100.
    float y = bayTop;
    for (int section : order)
    {
        yTarget[(size_t) section] = y;
        y += heights[(size_t) section];
    }
}

void RackOrder::place()
{
    const auto map = space.designMap();
    const auto area = map.area;
    const float s = map.scale;
    for (int j = 0; j < 5; ++j)
    {
        auto& plate = *plates[(size_t) j];
        const float y = j == dragSection ? dragY : yNow[(size_t) j];
        // This is compared before setCurrentY, so a plate whose whole-pixel bounds stay the same
        // still repaints when its design height changes.
        const bool shifted = y != plate.getCurrentY();
        plate.setCurrentY(y);
        const auto home = plate.getDesignRect();
        // Rounding each edge, not the size, lets neighbouring plates tile without gaps.
        const float x0 = (float) area.getX() + home.getX() * s, y0 = (float) area.getY() + y * s;
        const int left = tarnwick::roundHalfEven(x0), right = tarnwick::roundHalfEven(x0 + home.getWidth() * s);
        const int top = tarnwick::roundHalfEven(y0), bottom = tarnwick::roundHalfEven(y0 + home.getHeight() * s);
        const juce::Rectangle<int> bounds(left, top, right - left, bottom - top);
        if (bounds != plate.getBounds())
            plate.setBounds(bounds);
        else if (shifted)
            plate.repaint(); // its pieces sit a fraction of a pixel elsewhere on the plate
    }

    if (dragSection >= 0)
        dragShadow->follow(plates[(size_t) dragSection]->getBounds(), s);
}

void RackOrder::beginDrag(int section, juce::Point<int> position)
{
    const auto map = space.designMap();
    const auto area = map.area;
    const float s = map.scale;
    dragOrder = plateOrder;
    dragSection = section;
    // grabOffset is the pointer's design distance below the plate's top. With the pointer 250 px
    // down, the area at 50 and scale 2, the pointer is at 100. With the plate at 80, the offset is
    // 20.
    grabOffset = (float) (position.y - area.getY()) / s - yNow[(size_t) section];
    dragY = yNow[(size_t) section];
    // The plate passes over the others, its shadow just below it.
    plates[(size_t) section]->toBehind(above);
    dragShadow->toBehind(plates[(size_t) section]);
    place();
    dragShadow->setVisible(true);
}

void RackOrder::beginDrag(int section, const juce::MouseEvent& e)
{
    // Mouse positions are taken relative to the frame, the same space as the design map's area.
    beginDrag(section, e.getEventRelativeTo(&frame).getPosition());
}

void RackOrder::continueDrag(const juce::MouseEvent& e)
{
    continueDrag(e.getEventRelativeTo(&frame).getPosition());
}

void RackOrder::continueDrag(juce::Point<int> position)
{
    if (dragSection < 0)
        return;
    const auto map = space.designMap();
    const auto area = map.area;
    const float s = map.scale;
    const float h = heights[(size_t) dragSection];
    const float o = (float) (position.y - area.getY()) / s - grabOffset;
    // The plate may sink 12 design pixels below the bay, never above its top.
    dragY = o < bayTop ? bayTop : juce::jmin(o, bayBottom - h + 12.0f);

    std::array<int, 4> others {};
    std::array<float, 4> otherHeights {};
    size_t n = 0;
    // The other four plates keep their committed order, and the dragged plate is inserted at the
    // slot its height falls in.
    for (int section : plateOrder)
        if (section != dragSection)
        {
            others[n] = section;
            otherHeights[n] = heights[(size_t) section];
            ++n;
        }
    const int slot = tarnwick::dropSlot(dragY, bayTop, otherHeights);
    size_t k = 0;
    for (int pos = 0; pos < 5; ++pos)
        dragOrder[(size_t) pos] = pos == slot ? dragSection : others[k++];
    computeTargets(dragOrder);
    place();
}

void RackOrder::endDrag()
{
    if (dragSection < 0)
        return;
    const int section = dragSection;
    // The dropped plate starts from where it was let go and glides to its slot from there.
    yNow[(size_t) section] = dragY; // glides on from where it was dropped
    dragSection = -1;
    dragShadow->setVisible(false);
    // A drop in the plate's own slot writes nothing to the parameter and makes no announcement.
    if (dragOrder != plateOrder)
    {
        commitOrder(dragOrder);
        announce(section);
    }
    else
        computeTargets(plateOrder);
    place();
}

void RackOrder::cancelDrag()
{
    if (dragSection < 0)
        return;
    yNow[(size_t) dragSection] = dragY;
    dragSection = -1;
    dragShadow->setVisible(false);
    dragOrder = plateOrder;
    computeTargets(plateOrder);
    place();
}

void RackOrder::commitOrder(const tarnwick::Order& order)
{
    const int index = tarnwick::encodeOrder(order);
    if (orderParam != nullptr)
    {
        // The change gesture brackets the write so the host sees one discrete change.
        orderParam->beginChangeGesture();
        orderParam->setValueNotifyingHost(orderParam->convertTo0to1((float) index));
        orderParam->endChangeGesture();
    }
    orderIndex = index;
    plateOrder = dragOrder = order;
    computeTargets(order);
    updateFocusOrder();
}

void RackOrder::adoptOrder(int index)
{
    orderIndex = index;
    plateOrder = tarnwick::decodeOrder(index);
    // During a drag the shown order and targets stay with the drag, and the new order takes over
    // when the drag ends.
    if (dragSection < 0)
    {
        dragOrder = plateOrder;
        computeTargets(plateOrder);
    }
    updateFocusOrder();
    // Every plate is notified, since an adopted order can move any of them.
    for (auto& plate : plates)
        if (auto* handler = plate->getHandle().getAccessibilityHandler())
            handler->notifyAccessibilityEvent(juce::AccessibilityEvent::valueChanged);
}

void RackOrder::moveSectionTo(int section, int position)
{
    // Keyboard moves are ignored during a drag or for a section outside 0 to 4. The wanted
    // position is clamped to 0 to 4.
    if (dragSection >= 0 || section < 0 || section > 4)
        return;
    const int current = positionOf(section);
    const int wanted = juce::jlimit(0, 4, position);
    if (wanted == current)
        return;

    std::vector<int> rest;
    for (int s : plateOrder)
        if (s != section)
            rest.push_back(s);
    // With order [2,0,4,1,3], moving section 4 to position 1 leaves rest as [2,0,1,3], and the
    // insert gives [2,4,0,1,3].
    rest.insert(rest.begin() + wanted, section);
    tarnwick::Order order {};
    std::copy(rest.begin(), rest.end(), order.begin());

    commitOrder(order);
    announce(section);
    // Focus follows the moved plate's handle, so repeated key presses keep moving the same plate.
    plates[(size_t) section]->getHandle().grabKeyboardFocus();
}

void RackOrder::moveSection(int section, int delta)
{
    moveSectionTo(section, positionOf(section) + delta);
}

int RackOrder::shownPosition(int section) const
{
    // During a drag, positions come from the order being shown, not the committed one.
    const auto& shown = dragSection >= 0 ? dragOrder : plateOrder;
    for (int pos = 0; pos < 5; ++pos)
        if (shown[(size_t) pos] == section)
            return pos;
    return -1;
}

int RackOrder::positionOf(int section) const
{
    // A section not found counts as position 0.
    return juce::jmax(0, shownPosition(section));
}

void RackOrder::updateFocusOrder()
{
    // The input knob comes first and the fader last (1 and 7).
    for (int pos = 0; pos < 5; ++pos)
        plates[(size_t) plateOrder[(size_t) pos]]->setExplicitFocusOrder(pos + 2);
}

juce::String RackOrder::announcementText(int section) const
{
    int position = 1;
    juce::StringArray words;
    for (int pos = 0; pos < 5; ++pos)
    {
        if (plateOrder[(size_t) pos] == section)
            position = pos + 1;
        words.add(tarnwick::sectionWords[plateOrder[(size_t) pos]]);
    }
    // For example: the section's words, then "moved to position 2:", then every section's words in
    // bay order, separated by commas.
    return juce::String(tarnwick::sectionWords[section]) + " moved to position " + juce::String(position) + ": "
         + words.joinIntoString(", ");
}

void RackOrder::announce(int section)
{
    juce::AccessibilityHandler::postAnnouncement(announcementText(section),
                                                 juce::AccessibilityHandler::AnnouncementPriority::high);
    if (auto* handler = plates[(size_t) section]->getHandle().getAccessibilityHandler())
        handler->notifyAccessibilityEvent(juce::AccessibilityEvent::valueChanged);
}
