#include "EditorTestAccess.h"
#include "MessagePump.h"
#include "PluginEditor.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Sits over a plate's switch, paints nothing, and notes when the plate has
// that area repainted on screen.
struct PaintWatch : juce::Component
{
    PaintWatch() { setInterceptsMouseClicks(false, false); }
    void paint(juce::Graphics&) override { times.push_back(juce::Time::getMillisecondCounterHiRes()); }
    std::vector<double> times;
};

struct PressedArt : ::testing::Test
{
    void SetUp() override
    {
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
            GTEST_SKIP() << "no display";
        editor.reset(static_cast<TarnwickEditor*>(processor.createEditor()));
        EditorTestAccess(*editor).stopClock();
        editor->addToDesktop(0);
        editor->setVisible(true);
    }

    void TearDown() override
    {
        if (editor != nullptr)
            processor.editorBeingDeleted(editor.get());
        editor.reset();
        // A key press leaves a one-shot repaint due; it finds the plate gone
        // and ends, rather than being left over at exit.
        vy::test::pumpMessages(400);
    }

    // The plate's own painting of the switch's pressed-art area, now.
    juce::Image art(SectionPlate& plate, juce::Rectangle<int> area)
    {
        juce::Image image(juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
        juce::Graphics g(image);
        g.setOrigin(-area.getPosition());
        plate.paint(g);
        return image;
    }

    static bool same(const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                    return false;
        return true;
    }

    TarnwickProcessor processor;
    std::unique_ptr<TarnwickEditor> editor;
};

TEST_F(PressedArt, theSpaceKeyFlipsABellAndShowsItsPressedArtUntilTheRepaintAfter140Ms)
{
    auto p = EditorTestAccess(*editor);
    auto& plate = p.plate(3);
    auto& bell = p.loBell();
    const auto area = plate.toLocal(editor->rect("loBellDown")).getSmallestIntegerContainer();
    // How the plate looks with the bell flipped by other means than a key.
    const bool before = bell.getToggleState();
    // (The lit layers follow the parameter on the editor's next tick.)
    bell.setToggleState(!before, juce::sendNotificationSync);
    p.tick();
    const auto flipped = art(plate, area);
    bell.setToggleState(before, juce::sendNotificationSync);

    PaintWatch watch;
    plate.addAndMakeVisible(watch);
    watch.setBounds(area);
    bell.grabKeyboardFocus();
    vy::test::pumpMessages(50); // the focus cue's repaint
    // Another program's window on the display may have taken the focus
    // meanwhile; nothing is dispatched between this and the key.
    bell.grabKeyboardFocus();
    ASSERT_TRUE(bell.hasKeyboardFocus(false));
    watch.times.clear();

    const double pressed = juce::Time::getMillisecondCounterHiRes();
    ASSERT_TRUE(editor->getPeer()->handleKeyPress(juce::KeyPress(juce::KeyPress::spaceKey)));
    EXPECT_NE(bell.getToggleState(), before);
    EXPECT_FALSE(bell.isDown());
    p.tick();
    const auto shown = art(plate, area);
    if (juce::Time::getMillisecondCounterHiRes() - pressed < 140.0)
    {
        EXPECT_FALSE(same(shown, flipped)); // the pressed art, within its 140 ms
    }

    // The area is repainted once the art has ended (160 ms after the key, or
    // 20 ms after the art's end should the one-shot timer come early), and
    // then the plate looks as with the bell flipped by other means.
    EXPECT_TRUE(vy::test::pumpUntil([&] { return ! watch.times.empty() && watch.times.back() >= pressed + 150.0; }, 2000));
    p.tick();
    EXPECT_TRUE(same(art(plate, area), flipped));
    EXPECT_LT(watch.times.front(), watch.times.back()); // and once at the key
    plate.removeChildComponent(&watch);
}

TEST_F(PressedArt, returnFlipsTooAndOtherKeysPassBy)
{
    auto p = EditorTestAccess(*editor);
    auto& bell = p.loBell();
    bell.grabKeyboardFocus();
    ASSERT_TRUE(bell.hasKeyboardFocus(false));

    const bool before = bell.getToggleState();
    ASSERT_TRUE(editor->getPeer()->handleKeyPress(juce::KeyPress(juce::KeyPress::returnKey)));
    EXPECT_NE(bell.getToggleState(), before);
    EXPECT_NE((bool) processor.apvts.getRawParameterValue("eq_lf_bell")->load(), before);

    // Other keys are not the switch's.
    EXPECT_FALSE(bell.keyPressed(juce::KeyPress('x')));
    EXPECT_NE(bell.getToggleState(), before);
}
} // namespace
