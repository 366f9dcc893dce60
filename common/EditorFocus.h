#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vy
{
// An editor's keyboard-focus rules as a user meets them:
// - a mouse press in the editor takes the focus away from whatever in its
//   window holds it (a control, or a button of the window round the
//   editor), unless it lands on that control, so no click leaves a focus
//   behind that a key could act on unseen;
// - with no control focused (at start-up, or after such a press) Tab enters
//   at the first control of the focus order and Shift-Tab at the last (not
//   while the mouse holds a control: it keeps the focus where it is). The
//   framework hands such keys to the window's top-level component, so the
//   rule listens there, wherever the editor is put.
class EditorFocus : private juce::KeyListener, private juce::MouseListener
{
public:
    // `scope` gives the component whose controls Tab enters (the editor, or
    // a panel shown over it).
    EditorFocus(juce::Component& editor, std::function<juce::Component&()> scope);
    ~EditorFocus() override;

    // Follows the editor to its current top-level component.
    void attach();

private:
    bool keyPressed(const juce::KeyPress& key, juce::Component* origin) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void detach();

    juce::Component& editor;
    std::function<juce::Component&()> scope;
    juce::Component::SafePointer<juce::Component> top;
};
} // namespace vy
