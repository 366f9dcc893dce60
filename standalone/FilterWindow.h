#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "BorderedConstrainer.h"
#include "PluginHolder.h"
#include "WindowLook.h"

namespace vy::standalone
{
// The main window: shows the processor's editor under the notice strips, owns
// the plug-in holder, offers the Options menu, saves the state when closed and
// remembers its position. Its size follows the editor's, and its limits are
// the editor's plus frame, title bar and the strips shown.
class FilterWindow : public juce::DocumentWindow, private juce::Button::Listener
{
public:
    class MainContentComponent;

    // Keeps the window's size to what the editor accepts, around which sit
    // the frame, the title bar and the shown strips.
    class DecoratorConstrainer : public BorderedConstrainer
    {
    public:
        juce::ComponentBoundsConstrainer* getWrappedConstrainer() const override;
        juce::BorderSize<int> getAdditionalBorder() const override;

        // The window's content; clears itself when the content is deleted,
        // so a cleared or replaced content is never reached through it.
        juce::Component::SafePointer<MainContentComponent> content;
    };

    FilterWindow(const juce::String& title, std::unique_ptr<PluginHolder> holder);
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

    // The native frame, title bar and window border around the content.
    juce::BorderSize<int> decorationBorder();

    // The user area of the display the window is on; empty without one.
    juce::Rectangle<int> userArea() const;

    // Moves the window back inside its display's user area where it fits.
    void keepOnScreen();

    std::unique_ptr<PluginHolder> holder;
    juce::TextButton optionsButton { "Options" };
    DecoratorConstrainer constrainer;
    WindowLook look;

private:
    void buttonClicked(juce::Button*) override;
    void createContent();
    void placeWindow();
    juce::BorderSize<int> nativeFrame() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FilterWindow)
};
} // namespace vy::standalone
