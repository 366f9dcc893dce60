#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "BorderedConstrainer.h"
#include "PluginHolder.h"
#include "SettingsDialog.h"
#include "WindowFrame.h"
#include "WindowLook.h"
#include "WindowSettler.h"

namespace vy::standalone
{
class MainContent;

// The main window: shows the holder's processor's editor under the notice
// strips, offers the Options menu, saves the state when closed and remembers
// its position. Its size follows the editor's, and its limits are
// the editor's plus frame, title bar and the strips shown.
class FilterWindow : public juce::DocumentWindow, private WindowFrame, private juce::Button::Listener
{
public:
    using MainContentComponent = MainContent;

    // Keeps the window's size to what the editor accepts, around which sit
    // the frame, the title bar and the shown strips.
    class DecoratorConstrainer : public BorderedConstrainer
    {
    public:
        juce::ComponentBoundsConstrainer* getWrappedConstrainer() const override;
        juce::BorderSize<int> getAdditionalBorder() const override;
        // Also keeps the editor's shape: the editor draws its canvas in
        // proportion, so a window of another shape would show dark bands
        // beside it.
        void checkBounds(juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                         const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                         bool isStretchingBottom, bool isStretchingRight) override;

        // The window's content; clears itself when the content is deleted,
        // so a cleared or replaced content is never reached through it.
        juce::Component::SafePointer<MainContentComponent> content;
    };

    // The holder must outlive the window.
    FilterWindow(const juce::String& title, PluginHolder& holder);
    ~FilterWindow() override;

    void resized() override;
    void closeButtonPressed() override;
    // Space presses the window's focused button, as it does the editor's.
    bool keyPressed(const juce::KeyPress&) override;

    // Stores the window's position under "windowX" and "windowY".
    void storePosition();

    // Carries out the Options menu's choice (0: dismissed).
    static void menuCallback(int result, FilterWindow* window);
    void resetToDefaultState();

    // The content, or null while there is none.
    MainContentComponent* getMainContent() const;

    juce::BorderSize<int> decorationBorder() override;
    juce::Rectangle<int> userArea() const override;
    void keepOnScreen() override;

    // From now on, sees the window through to the screen while the desktop
    // settles, and fits it anew when the desktop changes. The application
    // calls it before it shows the window.
    void watchTheDesktop();
    // Whether the X server has the window mapped and no window manager is
    // arriving (true when not watched).
    bool isOnScreen() const override;
    // Undoes what the window system did to the window before it showed it,
    // and fits the window to the display again when the desktop changed.
    void settle(bool desktopChanged);
    // The same, once the framework has finished what it is doing.
    void settleSoon();

    juce::TextButton optionsButton { "Options" };
    DecoratorConstrainer constrainer;
    WindowLook look;

    // The audio and MIDI settings dialog, from the menu or a strip.
    SettingsDialog& getSettingsDialog() { return settingsDialog; }

private:
    PluginHolder& pluginHolder;
    SettingsDialog settingsDialog { pluginHolder };
    // The editor was given a size by the window system before the window
    // showed: not one the user chose, so it is undone when the window settles.
    bool editorSizedWhileHidden = false;

    void sizedWhileHidden() override;
    void showSettings() override;

    void moved() override;
    void buttonClicked(juce::Button*) override;
    void createContent();
    void placeWindow();
    juce::BorderSize<int> nativeFrame() const;

    // Where the program or the user put the window: a place the window
    // system gave it before showing it does not count.
    juce::Point<int> placedPosition;
    std::unique_ptr<WindowSettler> settler;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FilterWindow)
};
} // namespace vy::standalone
