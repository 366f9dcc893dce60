// A small editor on the kit in a desktop window: the embedded art's panel and
// badge with the product's knobs, each on a test parameter. Knobs whose art or
// layout entry is missing are drawn by code on a grid. Usage:
//   tarnwick_kit_demo [width height [milliseconds-until-quit]]

#include "KitFixtures.h"

#include <EditorBase.h>
#include <Knob.h>

#include <VYArt.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
const char* const knobNames[] = { "knobInput",       "knobDrive",      "knobHpf",         "knobLpf",
                                  "knobGateThresh",  "knobGateRange",  "knobGateAttack",  "knobGateHold",
                                  "knobGateRelease", "knobEqLowGain",  "knobEqLoMidGain", "knobEqHiMidGain",
                                  "knobEqHighGain",  "knobEqLowFreq",  "knobEqLoMidFreq", "knobEqHiMidFreq",
                                  "knobEqHighFreq",  "knobCompThresh", "knobCompRatio",   "knobCompAttack",
                                  "knobCompRelease", "knobCompMakeup" };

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

private:
    juce::OwnedArray<vy::Knob> knobs;
};

class DemoApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "tarnwick_kit_demo"; }
    const juce::String getApplicationVersion() override { return "1"; }

    void initialise(const juce::String& commandLine) override
    {
        const auto args = juce::StringArray::fromTokens(commandLine, true);
        window = std::make_unique<juce::DocumentWindow>("Kit demo", juce::Colours::black, 0, true);
        window->setUsingNativeTitleBar(false);
        window->setTitleBarHeight(0);
        window->setContentOwned(new DemoEditor(processor), true);
        if (args.size() >= 2)
            window->getContentComponent()->setSize(args[0].getIntValue(), args[1].getIntValue());
        window->setTopLeftPosition(0, 0);
        window->setVisible(true);
        if (args.size() >= 3)
            juce::Timer::callAfterDelay(args[2].getIntValue(), [] { quit(); });
    }

    void shutdown() override { window = nullptr; }

private:
    kittest::TestProcessor processor;
    std::unique_ptr<juce::DocumentWindow> window;
};
} // namespace

START_JUCE_APPLICATION(DemoApplication)
