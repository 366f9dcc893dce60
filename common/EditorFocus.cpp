#include "EditorFocus.h"

namespace vy
{
namespace
{
// Makes the window that `focused` lies in remember it, when it holds the
// focus, as what the window's next activation focuses. The framework's
// window records that only when it is deactivated, so this deactivates and
// activates it in the framework's view; `focused` keeps the focus.
void rememberFocus(juce::Component& focused)
{
    auto* peer = focused.getPeer();
    if (peer == nullptr || !focused.hasKeyboardFocus(false) || peer->getLastFocusedSubcomponent() == &focused)
        return;
    peer->handleFocusLoss();
    peer->handleFocusGain();
}
} // namespace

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
    // Whatever has the focus in the editor's window, the window's own
    // buttons round the editor included.
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    auto* window = editor.getTopLevelComponent();
    if (focused == nullptr || focused == window || window == nullptr || !window->isParentOf(focused))
        return;
    auto* pressed = e.originalComponent;
    if (pressed == focused || focused->isParentOf(pressed))
        return;
    // A window that takes the focus itself holds it from here: the window
    // system then records the window, not the control, as what had the focus
    // when it is deactivated, and its next activation brings back no focus
    // that this press took away.
    if (window->getWantsKeyboardFocus())
        window->grabKeyboardFocus();
    else
        focused->giveAwayKeyboardFocus();
}

bool EditorFocus::keyPressed(const juce::KeyPress& key, juce::Component*)
{
    if (!key.isKeyCode(juce::KeyPress::tabKey) || !editor.isShowing())
        return false;
    // While the mouse holds a control, Tab leaves the focus where it is.
    if (editor.isMouseButtonDown(true))
        return true;
    // Only when no control holds the focus: nothing does, or a window or
    // host component that the editor lies in.
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    if (focused != nullptr && focused != &editor && !focused->isParentOf(&editor))
        return false;

    const auto controls = juce::KeyboardFocusTraverser().getAllComponents(&scope());
    if (controls.empty())
        return false;
    // Keys can reach a window that does not hold the window system's focus
    // (an embedded one, under the pointer); the grab then gives it the focus,
    // and the activation that follows would focus whatever the window
    // remembers from before it was last left, so it remembers this control.
    auto* peer = editor.getPeer();
    const bool windowHadFocus = peer == nullptr || peer->isFocused();
    auto* control = key.getModifiers().isShiftDown() ? controls.back() : controls.front();
    control->grabKeyboardFocus();
    if (!windowHadFocus)
        rememberFocus(*control);
    return true;
}
} // namespace vy
