#pragma once

#include "DesignSpace.h"
#include "RackReorder.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

class SectionPlate;
namespace csface
{
class DragShadow;
}

// The order of the five plates in the rack and their motion: dragging a plate
// by its grip, moving it from the keyboard or a screen reader, adopting an
// order set from outside (the "order" parameter), and the glide of every
// plate to its place.
class RackOrder : public RackReorder
{
public:
    // `frame` is the component the plates sit in (mouse positions are taken
    // relative to it); `orderParam` may be null.
    RackOrder(DesignSpace& space, juce::Component& frame, juce::RangedAudioParameter* orderParam);

    // The plates by section id, the drag shadow, and the component the
    // dragged plate passes just below. Opens at rest in the stored order.
    void attach(const std::array<SectionPlate*, 5>& plates, csface::DragShadow& shadow, juce::Component& top);

    // Dragging, with positions in the frame's pixels.
    void beginDrag(int section, juce::Point<int> position);
    void continueDrag(juce::Point<int> position);
    void beginDrag(int section, const juce::MouseEvent& e) override;
    void continueDrag(const juce::MouseEvent& e) override;
    void endDrag() override;
    void cancelDrag() override;
    bool dragging() const override { return dragSection >= 0; }

    void moveSectionTo(int section, int position) override;
    void moveSection(int section, int delta);
    int positionOf(int section) const;
    int shownPosition(int section) const override;
    // Text announced when a section moved.
    juce::String announcementText(int section) const;

    // Takes on an order the parameter holds that differs from the shown one.
    void followParameter();
    // Moves every plate on towards its place by dt; true while a plate moves
    // or one is dragged.
    bool glide(float dt);
    // Puts the plates where they are now (after a resize or a move).
    void place();

    const tarnwick::Order& getPlateOrder() const { return plateOrder; }
    const tarnwick::Order& getDragOrder() const { return dragOrder; }
    float getYNow(int section) const { return yNow[(size_t) section]; }
    float getYTarget(int section) const { return yTarget[(size_t) section]; }
    int getOrderIndex() const { return orderIndex; }
    int getDragSection() const { return dragSection; }
    float getDragY() const { return dragY; }
    float getBayTop() const { return bayTop; }
    float getBayBottom() const { return bayBottom; }

private:
    int parameterIndex() const;
    void computeTargets(const tarnwick::Order& order);
    void commitOrder(const tarnwick::Order& order);
    void adoptOrder(int index);
    void updateFocusOrder();
    void announce(int section);

    DesignSpace& space;
    juce::Component& frame;
    juce::RangedAudioParameter* orderParam;
    std::array<SectionPlate*, 5> plates {};
    csface::DragShadow* dragShadow = nullptr;
    juce::Component* above = nullptr;

    float bayTop = 0.0f, bayBottom = 0.0f;
    std::array<float, 5> heights {};
    tarnwick::Order plateOrder { 0, 1, 2, 3, 4 };
    tarnwick::Order dragOrder { 0, 1, 2, 3, 4 };
    std::array<float, 5> yNow {}, yTarget {};
    int orderIndex = 0;
    int dragSection = -1;
    float dragY = 0.0f;
    float grabOffset = 0.0f;
};
