#include "EditorFocus.h"

namespace vy
{
EditorFocus::EditorFocus(juce::Component& e, std::function<juce::Component&()> s) : editor(e), scope(std::move(s))
{
    editor.addMouseListener(this, true);
}

EditorFocus::~EditorFocus()
{
    editor.removeMouseListener(this);
    detach();
}

void EditorFocus::attach()
{
    auto* newTop = editor.getTopLevelComponent();
    if (newTop == top.getComponent())
        return;
    detach();
    top = newTop;
    top->addKeyListener(this);
}

void EditorFocus::detach()
{
    if (top != nullptr)
        top->removeKeyListener(this);
    top = nullptr;
}

void EditorFocus::mouseDown(const juce::MouseEvent& e)
{
    // Runs after the pressed component's own mouseDown, so a control that
    // takes the focus for its press (a grip, for Escape) keeps it.
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    if (focused == nullptr || !editor.isParentOf(focused))
        return;
    auto* pressed = e.originalComponent;
    if (pressed == focused || focused->isParentOf(pressed))
        return;
    // A window that takes the focus itself holds it from here: the window
    // system then records the window, not the control, as what had the focus
    // when it is deactivated, and its next activation brings back no focus
    // that this press took away.
    auto* window = editor.getTopLevelComponent();
    if (window != nullptr && window != focused && window->getWantsKeyboardFocus())
        window->grabKeyboardFocus();
    else
        focused->giveAwayKeyboardFocus();
}

bool EditorFocus::keyPressed(const juce::KeyPress& key, juce::Component*)
{
    if (!key.isKeyCode(juce::KeyPress::tabKey) || !editor.isShowing())
        return false;
    // Only when no control holds the focus: nothing does, or a window or
    // host component that the editor lies in.
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    if (focused != nullptr && focused != &editor && !focused->isParentOf(&editor))
        return false;

    const auto controls = juce::KeyboardFocusTraverser().getAllComponents(&scope());
    if (controls.empty())
        return false;
    (key.getModifiers().isShiftDown() ? controls.back() : controls.front())->grabKeyboardFocus();
    return true;
}
} // namespace vy
