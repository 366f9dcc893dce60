// A small editor on the kit in a desktop window: the embedded art's panel and
// badge with the product's knobs, each on a test parameter. Knobs whose art or
// layout entry is missing are drawn by code on a grid. Beside it, the kit's
// other controls twice: drawn by code and from a small fixture art set. Usage:
//   tarnwick_kit_demo [width height [milliseconds-until-quit]]

#include "DemoEditor.h"
#include "KitFixtures.h"

#include <ArtButton.h>
#include <ArtStore.h>
#include <ButtonGroup.h>
#include <Colours.h>
#include <DevReadout.h>
#include <Lamp.h>
#include <Lane.h>
#include <LookAndFeel.h>
#include <Selector.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
// One column of the other controls, with or without a skin.
class ControlColumn : public juce::Component
{
public:
    // ControlsPanel builds two of these from one processor, passing nullptr as the skin for the
    // column headed "Drawn by code" and its fixture skin for the other. Every control below gets
    // that same pointer, so the two columns differ only in their skin.
    ControlColumn(kittest::TestProcessor& p, const juce::String& heading, const vy::Skin* skin)
        : title(heading), lane("Level"), centredLane("Balance"), selector("Curve", vy::Selector::Mode::cycle),
          onButton("On"), offButton("Off"), group(p.state, "mode", "Mode")
    {
        // One lamp per state, in this order, which resized lays out left to right under the
        // caption naming them off, warn, good, accent.
        static constexpr vy::Lamp::State states[] = { vy::Lamp::State::off, vy::Lamp::State::warnLit,
                                                      vy::Lamp::State::goodLit, vy::Lamp::State::accentLit };
        for (const auto state : states)
        {
            auto& lamp = *lamps.add(std::make_unique<vy::Lamp>("Lamp"));
            lamp.skin = skin;
            lamp.setState(state, state == vy::Lamp::State::off ? juce::String() : juce::String("lit"));
            addAndMakeVisible(lamp);
        }

        lane.skin = skin;
        lane.setValue(0.7f, "-4 dB");
        lane.setMark(0, 0.5f, vy::colours::warn, "target");
        lane.setMark(1, 0.9f, vy::colours::good, "peak");
        centredLane.skin = skin;
        centredLane.centred = true;
        centredLane.barColour = vy::colours::good;
        centredLane.setValue(0.3f, "left 40");
        addAndMakeVisible(lane);
        addAndMakeVisible(centredLane);

        selector.addItemList({ "Soft", "Medium", "Hard" }, 1);
        // dontSendNotification keeps the initial choice from reaching any listener while the
        // column is still being built.
        selector.setSelectedItemIndex(1, juce::dontSendNotification);
        selector.setSkin(skin, "selector");
        addAndMakeVisible(selector);

        // On and Off are the two sides of one switch: the lit one names the
        // state it is in.
        for (auto* button : { &onButton, &offButton })
        {
            button->skin = skin;
            button->setClickingTogglesState(true);
            // Sharing the radio group makes JUCE clear the other button whenever one is toggled
            // on, so the two act as a single switch.
            button->setRadioGroupId(onOffGroup, juce::dontSendNotification);
            addAndMakeVisible(button);
        }
        // Only On is set here; the radio group leaves Off unlit, so the switch starts in the On
        // state.
        onButton.setToggleState(true, juce::dontSendNotification);
        offButton.setLetteringFrame(2, 4); // from the "words" art where there is one

        group.setSkin(skin);
        addAndMakeVisible(group);

        readout.setText("dsp 3 %");
        // addChildComponent adds the readout without making it visible, matching its "(hidden)"
        // caption. resized still gives it bounds, so showing it later needs no relayout.
        addChildComponent(readout);
    }

    void paint(juce::Graphics& g) override
    {
        // Captions come from the list that resized fills. Each is drawn in the 14-pixel band from
        // y - 16 to y - 2 above its row, so before the first resized only the title appears.
        g.setColour(vy::colours::text);
        g.setFont(vy::LookAndFeel::titleFont(16.0f));
        g.drawText(title, 0, 0, getWidth(), 24, juce::Justification::centredLeft);
        g.setFont(vy::LookAndFeel::bodyFont(12.0f));
        g.setColour(vy::colours::textDim);
        for (const auto& [y, caption] : captions)
            g.drawText(caption, 0, y - 16, getWidth(), 14, juce::Justification::centredLeft);
    }

    void resized() override
    {
        captions.clear();
        // Rows stack from y = 48, leaving room for the 24-pixel title and the first caption. Each
        // call records its caption at the row's top, then moves y past the row plus a 26-pixel
        // gap. Example: the lamp row spans 48 to 76, and the next row starts at 48 + 28 + 26 = 102
        // with its caption drawn at 86.
        int y = 48;
        const auto row = [&](const juce::String& caption, int height) {
            captions.push_back({ y, caption });
            const juce::Rectangle<int> area(0, y, getWidth(), height);
            y += height + 26;
            return area;
        };
        auto lampRow = row("Lamp: off, warn, good, accent", 28);
        for (auto* lamp : lamps)
            lamp->setBounds(lampRow.removeFromLeft(36).withWidth(28));
        lane.setBounds(row("Lane, with two marks", 20));
        centredLane.setBounds(row("Lane, centred", 20));
        selector.setBounds(row("Selector (click cycles)", 26).withWidth(120));
        auto buttons = row("Art buttons: one switch, On or Off", 30);
        onButton.setBounds(buttons.removeFromLeft(70));
        // Off sits 8 pixels right of On, and both are 70 wide.
        offButton.setBounds(buttons.withTrimmedLeft(8).withWidth(70));
        group.setBounds(row("Button group on a choice parameter", 30));
        readout.setBounds(row("Developer readout (hidden)", 20));
    }

private:
    // Any nonzero id works here, because JUCE treats 0 as no radio group.
    static constexpr int onOffGroup = 1;

    juce::String title;
    juce::OwnedArray<vy::Lamp> lamps;
    vy::Lane lane, centredLane;
    vy::Selector selector;
    vy::ArtButton onButton, offButton;
    vy::ButtonGroup group;
    vy::DevReadout readout;
    // Pairs of row top and caption text, rebuilt on every resized and read by paint.
    std::vector<std::pair<int, juce::String>> captions;
};

// The two columns on the kit's look-and-feel, beside the editor.
class ControlsPanel : public juce::Component
{
public:
    // Members are built in declaration order: art exists before makeArt fills it, store is made
    // from that art before skin is taken from it, and skin exists before fromArt keeps its
    // address.
    explicit ControlsPanel(kittest::TestProcessor& p)
        : store(makeArt(art)), skin(store.makeSkin()), byCode(p, "Drawn by code", nullptr),
          fromArt(p, "Fixture art", &skin)
    {
        setLookAndFeel(&lookAndFeel);
        addAndMakeVisible(byCode);
        addAndMakeVisible(fromArt);
    }

    // The look-and-feel is cleared in the destructor body, which runs before the lookAndFeel
    // member is destroyed. JUCE asserts if a LookAndFeel is deleted while a component still uses
    // it.
    ~ControlsPanel() override { setLookAndFeel(nullptr); }

    void paint(juce::Graphics& g) override { g.fillAll(vy::colours::panel); }

    void resized() override
    {
        auto area = getLocalBounds().reduced(14);
        // Inside a 14-pixel margin, the width splits into two equal columns with a 14-pixel gap
        // between them. Example: at 460 wide, the inner 432 gives the left column (432 - 14) / 2 =
        // 209, and the right one gets 223 - 14 = 209.
        byCode.setBounds(area.removeFromLeft((area.getWidth() - 14) / 2));
        fromArt.setBounds(area.withTrimmedLeft(14));
    }

private:
    // Static so it can run in the member initialiser list. It fills the fixture with the shared
    // manifest and then the control art, and only then takes its source.
    static vy::ArtSource makeArt(kittest::FixtureArt& a)
    {
        a.addSharedManifest();
        kittest::addControlArt(a);
        return a.source();
    }

    vy::LookAndFeel lookAndFeel;
    kittest::FixtureArt art;
    vy::ArtStore store;
    vy::Skin skin;
    ControlColumn byCode, fromArt;
};

// The editor at its size with the controls panel to its right.
class DemoContent : public juce::Component
{
public:
    explicit DemoContent(kittest::TestProcessor& p) : editor(p), controls(p)
    {
        addAndMakeVisible(editor);
        addAndMakeVisible(controls);
        // Sizes everything to the editor's own initial size; the command line may call this again
        // with another size.
        setEditorSize(editor.getWidth(), editor.getHeight());
    }

    void setEditorSize(int w, int h)
    {
        editor.setSize(w, h);
        // The panel adds 460 pixels of width. The height never drops below 560, so the control
        // columns fit even under a short editor.
        setSize(w + panelWidth, juce::jmax(h, 560));
    }

    void resized() override
    {
        editor.setTopLeftPosition(0, 0);
        // The controls take the strip to the right of the editor at full height, positioned from
        // the editor's current width.
        controls.setBounds(editor.getWidth(), 0, panelWidth, getHeight());
    }

private:
    static constexpr int panelWidth = 460;
    kitdemo::DemoEditor editor;
    ControlsPanel controls;
};

class DemoApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "tarnwick_kit_demo"; }
    const juce::String getApplicationVersion() override { return "1"; }

    void initialise(const juce::String& commandLine) override
    {
        // The command line is split on whitespace, with quoted strings kept whole. The first two
        // tokens are the editor's width and height, and the third is the milliseconds before
        // quitting.
        const auto args = juce::StringArray::fromTokens(commandLine, true);
        window = std::make_unique<juce::DocumentWindow>("Kit demo", juce::Colours::black, 0, true);
        window->setUsingNativeTitleBar(false);
        // With no native title bar and a zero-height one of its own, the window shows only the
        // content.
        window->setTitleBarHeight(0);
        // This raw pointer goes to setContentOwned, which takes ownership of it and resizes the
        // window to fit the content.
        auto* content = new DemoContent(processor);
        if (args.size() >= 2)
            content->setEditorSize(args[0].getIntValue(), args[1].getIntValue());
        window->setContentOwned(content, true);
        window->setTopLeftPosition(0, 0);
        window->setVisible(true);
        if (args.size() >= 3)
            juce::Timer::callAfterDelay(args[2].getIntValue(), [] { quit(); });
    }

    // Destroying the window here, before the processor member, removes the editor and controls
    // that refer to that processor while it still exists.
    void shutdown() override { window = nullptr; }

private:
    kittest::TestProcessor processor;
    std::unique_ptr<juce::DocumentWindow> window;
};
} // namespace

START_JUCE_APPLICATION(DemoApplication)
