#pragma once

// The kit demo's editor: the embedded art's panel and badge with the
// product's knobs, each on a test parameter; knobs whose art or layout entry
// is missing are drawn by code on a grid. Window tests show it as the demo
// does.

#include "KitFixtures.h"

#include <EditorBase.h>
#include <Knob.h>

#include <VYArt.h>

#include "ArtNames.h"

namespace kitdemo
{
using tarnwick::art::knobNames;

class DemoEditor : public vy::EditorBase
{
public:
    explicit DemoEditor(kittest::TestProcessor& p)
        : EditorBase(p, { VYArt::namedResourceList, VYArt::namedResourceListSize, VYArt::getNamedResource }, 634, 840)
    {
        int i = 0;
        for (const auto* name : knobNames)
        {
            auto& knob = *knobs.add(std::make_unique<vy::Knob>(p.state, i % 2 == 0 ? "gain" : "mix", name));
            knob.setSkin(&skin, name);
            addAndMakeVisible(knob);
            ++i;
        }
        setDefaultSize();
    }

    void layoutContent(juce::Rectangle<int>) override
    {
        for (int i = 0; i < knobs.size(); ++i)
        {
            // Grid fallback: six columns of 90 design pixels below the header.
            const juce::Rectangle<float> grid(30.0f + 95.0f * (float) (i % 6), 60.0f + 110.0f * (float) (i / 6), 90.0f,
                                              100.0f);
            knobs[i]->setBounds(place(knobNames[i], grid).expanded(knobs[i]->artMode() ? 6 : 0));
        }
    }

    juce::OwnedArray<vy::Knob> knobs;
};

} // namespace kitdemo
