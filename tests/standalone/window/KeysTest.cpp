// The whole window worked from the keyboard, with keys fed through the
// window's own input path (its peer), as the window system's keys reach it.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "FilterWindow.h"
#include "MainContent.h"
#include "RealInput.h"
#include "WindowChecks.h"
#include "WindowFixture.h"

using vy::standalone::test::TestWindow;
using vy::standalone::FilterWindow;
using vy::standalone::test::pumpUntil;
using vy::standalone::test::WindowTest;

namespace
{
juce::String describe(const juce::Component* c)
{
    if (c == nullptr)
        return "nothing";
    if (auto* b = dynamic_cast<const juce::Button*>(c); b != nullptr && b->getButtonText().isNotEmpty())
        return "the button \"" + b->getButtonText() + "\"";
    return c->getTitle().isNotEmpty() ? c->getTitle() : juce::String(typeid(*c).name());
}

class KeysTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        if (IsSkipped())
            return;
        // Both notice strips show, each with its button.
        auto holder = makeHolder();
        holder->shouldMuteInput = true;
        holder->noteText = "MIDI input \"Keys\" did not answer and was left closed.";
        window = std::make_unique<TestWindow>("Tarnwick", std::move(holder));
        window->setVisible(true);
        content = window->getMainContent();
        ASSERT_TRUE(content->showMuteStrip && content->showDeviceNote);

        auto* peer = window->getPeer();
        ASSERT_NE(peer, nullptr);
        input = std::make_unique<RealInput>(*peer);
        peer->grabFocus();
        if (!pumpUntil([peer] { return peer->isFocused(); }, 2000))
            GTEST_SKIP() << "the window system gave the window no focus";
        if (auto* f = focused())
            f->giveAwayKeyboardFocus();
    }

    void TearDown() override
    {
        input.reset();
        window.reset();
    }

    static juce::Component* focused() { return juce::Component::getCurrentlyFocusedComponent(); }

    std::unique_ptr<FilterWindow> window;
    FilterWindow::MainContentComponent* content = nullptr;
    std::unique_ptr<RealInput> input;
};
} // namespace

// Tab and Shift-Tab run through the editor's controls and the window's own
// buttons (Options, the strips' "Settings..." and "OK") in one cycle, and
// every control they land on shows that it holds the focus.
TEST_F(KeysTest, tabAndShiftTabRunThroughTheWholeWindowAndEveryStopShowsTheFocus)
{
    const auto stops = juce::KeyboardFocusTraverser().getAllComponents(window.get());
    std::map<juce::Component*, int> quiet;
    for (auto* stop : stops)
        quiet[stop] = guitest::accentPixels(*window, *stop);
    for (auto* button : std::initializer_list<juce::Component*> { &window->optionsButton, &content->muteStrip.settingsButton,
                                                                  &content->noteStrip.hideButton })
        EXPECT_EQ(quiet.count(button), 1u) << describe(button) << " is not in the cycle";

    for (const bool backwards : { false, true })
    {
        SCOPED_TRACE(backwards ? "Shift-Tab" : "Tab");
        std::set<juce::Component*> visited;
        for (size_t i = 0; i <= stops.size(); ++i)
        {
            input->key(juce::KeyPress::tabKey, backwards ? juce::ModifierKeys::shiftModifier : juce::ModifierKeys());
            auto* f = focused();
            ASSERT_NE(f, nullptr) << "after " << i + 1 << " presses";
            ASSERT_EQ(quiet.count(f), 1u) << describe(f) << " is not a stop of the window";
            EXPECT_GT(guitest::accentPixels(*window, *f), quiet[f] + 20) << describe(f) << " does not show the focus";
            visited.insert(f);
        }
        EXPECT_EQ(visited.size(), stops.size());
        if (auto* f = focused())
            f->giveAwayKeyboardFocus();
    }
}

// Space presses the window's focused button, as it does the editor's: "OK"
// hides the note.
TEST_F(KeysTest, spacePressesTheWindowsFocusedButton)
{
    auto& ok = content->noteStrip.hideButton;
    ok.grabKeyboardFocus(); // as Tab reaches it
    ASSERT_TRUE(ok.hasKeyboardFocus(false));
    EXPECT_TRUE(input->key(juce::KeyPress::spaceKey));
    EXPECT_TRUE(pumpUntil([&] { return !content->showDeviceNote; }, 2000));
}
