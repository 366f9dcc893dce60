#pragma once

#include "KitFixtures.h"

#include <AboutPanel.h>
#include <EditorBase.h>

namespace kittest
{
// An editor on the kit that records its content area and opens up the base's
// members to the tests.
class TestEditor : public vy::EditorBase
{
public:
    TestEditor(juce::AudioProcessor& p, const vy::ArtSource& source, int w = 634, int h = 840)
        : EditorBase(p, source, w, h)
    {
    }

    TestEditor(juce::AudioProcessor& p, int w, int h) : EditorBase(p, w, h) {}

    void layoutContent(juce::Rectangle<int> area) override
    {
        content = area;
        ++layouts;
    }

    using EditorBase::aboutPanel;
    using EditorBase::logoBadge;
    using EditorBase::lookAndFeel;
    using EditorBase::skin;

    juce::Rectangle<int> content;
    int layouts = 0;
};

// A product-like art set: panel, badge, shared and product manifests.
inline void addProductLikeArt(FixtureArt& art, bool panel = true, bool logo = true)
{
    art.addSharedManifest().addJson("art_json",
                                    R"({"design": {"width": 634, "height": 840},
            "layout": {"content": [0, 0, 634, 840], "logo": [584, 790, 44, 44], "knobA": [100, 100, 80, 80]}})");
    if (panel)
        art.addLayer("panel", 634, 840, juce::Colour(0xff303a40u), { 1 });
    if (logo)
        art.addLayer("logo", 44, 44, juce::Colour(0xffc0a040u), { 1, 2 });
}
} // namespace kittest
