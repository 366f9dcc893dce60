#include "FilterWindow.h"

#include "ButtonKeys.h"
#include "EditorBase.h"
#include "MainContent.h"
#include "Settings.h"

namespace vy::standalone
{
namespace
{
// The default of an absent position key: "not set".
constexpr int unsetPosition = -100;

// Pulls one coordinate of a saved position back into the user area.
int clampInto(int saved, int areaStart, int areaLength, int windowLength)
{
    return saved < areaStart ? areaStart : juce::jmin(saved, juce::jmax(areaStart, areaStart + areaLength - windowLength));
}

// The same across: a window wider than the user area (a narrow portrait
// screen) keeps its right end on it, where the close button is; the
// Options button at the left end stays partly on it.
int clampAcross(int saved, int areaStart, int areaLength, int windowLength)
{
    return windowLength > areaLength ? areaStart + areaLength - windowLength
                                     : clampInto(saved, areaStart, areaLength, windowLength);
}
} // namespace

FilterWindow::FilterWindow(const juce::String& title, PluginHolder& holderToShow)
    : juce::DocumentWindow(title,
                           juce::LookAndFeel::getDefaultLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId),
                           juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton),
      pluginHolder(holderToShow)
{
    setConstrainer(&constrainer);
    setTitleBarButtonsRequired(juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, false);
    setUsingNativeTitleBar(false);
    setLookAndFeel(&look);

    Component::addAndMakeVisible(optionsButton);
    optionsButton.addListener(this);
    optionsButton.setTriggeredOnMouseDown(true);

    createContent();

    // Decided once: a later content (after a reset) keeps this choice. The
    // resizable border changes the window's size, so it comes before the
    // window is placed.
    if (auto* editor = pluginHolder.processor->getActiveEditor())
        setResizable(editor->isResizable(), false);

    // Fitted to the room before it is placed, and again on the display it
    // was placed on.
    getMainContent()->fitToRoom();
    placeWindow();
    getMainContent()->fitToRoom();
}

FilterWindow::~FilterWindow()
{
    settler = nullptr;
    storePosition();

    clearContentComponent();
    setLookAndFeel(nullptr);
}

void FilterWindow::storePosition()
{
    if (pluginHolder.settings != nullptr)
    {
        pluginHolder.settings->setValue(settings::windowX, getX());
        pluginHolder.settings->setValue(settings::windowY, getY());
    }
}

void FilterWindow::createContent()
{
    auto content = std::make_unique<MainContent>(pluginHolder, static_cast<WindowFrame&>(*this));
    constrainer.content = content.get();
    setContentOwned(content.release(), true);
}

FilterWindow::MainContentComponent* FilterWindow::getMainContent() const
{
    return dynamic_cast<MainContentComponent*>(getContentComponent());
}

juce::ComponentBoundsConstrainer* FilterWindow::DecoratorConstrainer::getWrappedConstrainer() const
{
    return content != nullptr && content->editor != nullptr ? content->editor->getConstrainer() : nullptr;
}

void FilterWindow::DecoratorConstrainer::checkBounds(juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                                                     const juce::Rectangle<int>& limits, bool isStretchingTop,
                                                     bool isStretchingLeft, bool isStretchingBottom, bool isStretchingRight)
{
    auto* wrapped = getWrappedConstrainer();
    auto* base = content != nullptr ? dynamic_cast<vy::EditorBase*>(content->editor.get()) : nullptr;
    const auto design = base != nullptr ? base->designSize() : juce::Rectangle<int>();
    if (wrapped == nullptr || design.isEmpty())
    {
        BorderedConstrainer::checkBounds(bounds, previousBounds, limits, isStretchingTop, isStretchingLeft,
                                         isStretchingBottom, isStretchingRight);
        return;
    }

    // The editor's limits, in the canvas's shape.
    juce::ComponentBoundsConstrainer shaped;
    shaped.setSizeLimits(wrapped->getMinimumWidth(), wrapped->getMinimumHeight(), wrapped->getMaximumWidth(),
                         wrapped->getMaximumHeight());
    shaped.setFixedAspectRatio((double) design.getWidth() / (double) design.getHeight());
    const auto border = getAdditionalBorder();
    auto inner = border.subtractedFrom(bounds);
    shaped.checkBounds(inner, border.subtractedFrom(previousBounds), limits, isStretchingTop, isStretchingLeft,
                       isStretchingBottom, isStretchingRight);
    bounds = border.addedTo(inner);
}

juce::BorderSize<int> FilterWindow::DecoratorConstrainer::getAdditionalBorder() const
{
    if (content == nullptr)
        return {};

    const auto border = content->frame.decorationBorder();
    return { border.getTop() + content->stripHeight(), border.getLeft(), border.getBottom(), border.getRight() };
}

juce::BorderSize<int> FilterWindow::nativeFrame() const
{
    if (auto* peer = getPeer())
        if (const auto frame = peer->getFrameSizeIfPresent())
            return *frame;
    return {};
}

juce::BorderSize<int> FilterWindow::decorationBorder()
{
    const auto border = nativeFrame();
    const auto decoration = getContentComponentBorder();
    return { border.getTop() + decoration.getTop(), border.getLeft() + decoration.getLeft(),
             border.getBottom() + decoration.getBottom(), border.getRight() + decoration.getRight() };
}

juce::Rectangle<int> FilterWindow::userArea() const
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect(getBounds());
    if (display == nullptr)
        return {};

    // The framework leaves out what a panel takes; the window manager's work
    // area has it. One that is not set yet, or that cannot hold the window at
    // its smallest (an empty or half-made one), is not used.
    if (settler != nullptr)
        if (const auto work = settler->workArea())
        {
            const auto area = display->userArea.getIntersection(*work);
            const auto smallest = constrainer.content != nullptr ? constrainer.content->smallestEditorSize()
                                                                 : juce::Rectangle<int>(1, 1);
            const auto border = constrainer.getAdditionalBorder();
            const int smallestWidth = smallest.getWidth() + border.getLeftAndRight();
            const int smallestHeight = smallest.getHeight() + border.getTopAndBottom();
            if (area.getWidth() >= smallestWidth && area.getHeight() >= smallestHeight)
                return area;
        }
    return display->userArea;
}

void FilterWindow::keepOnScreen()
{
    const auto area = userArea();
    if (area.isEmpty() || isFullScreen() || isMinimised())
        return;

    // The window manager's frame has to fit as well.
    const auto frame = nativeFrame();
    const auto outer = frame.addedTo(getBounds());
    const juce::Point<int> inside(clampAcross(outer.getX(), area.getX(), area.getWidth(), outer.getWidth()) + frame.getLeft(),
                                  clampInto(outer.getY(), area.getY(), area.getHeight(), outer.getHeight()) + frame.getTop());
    if (inside != getPosition())
    {
        setTopLeftPosition(inside);
        placedPosition = inside;
    }
}

void FilterWindow::moved()
{
    juce::DocumentWindow::moved();
    // Only a shown window is moved by the user or the window manager; before
    // that, the framework may report a place the server had for it earlier.
    if (isOnScreen())
        placedPosition = getPosition();
    else if (getPosition() != placedPosition)
        settleSoon();
}

void FilterWindow::sizedWhileHidden()
{
    editorSizedWhileHidden = true;
    settleSoon();
}

void FilterWindow::showSettings() { settingsDialog.show(); }

void FilterWindow::settleSoon()
{
    juce::MessageManager::callAsync([safe = juce::Component::SafePointer<FilterWindow>(this)]
    {
        if (safe != nullptr)
            safe->settle(false);
    });
}

void FilterWindow::watchTheDesktop()
{
    placedPosition = getPosition();
    settler = std::make_unique<WindowSettler>(
        *this, [this](bool desktopChanged) { settle(desktopChanged); },
        [this]
        {
            // A device still opening may yet be named in a strip of its own.
            auto* content = getMainContent();
            const auto* midi = pluginHolder.midiInputs.get();
            return pluginHolder.devicesAreOpen() && (midi == nullptr || ! midi->mayStillNote()) && content != nullptr
                   && content->showsEveryNotice();
        });
}

bool FilterWindow::isOnScreen() const
{
    // A window manager that is just arriving takes the window on at a place
    // or size the server had for it earlier, or at its own: nobody chose them.
    // Once start-up is over, every place and size is the user's.
    return settler == nullptr || settler->startUpOver() || (settler->isOnScreen() && ! settler->desktopSettling());
}

void FilterWindow::settle(bool desktopChanged)
{
    if (desktopChanged)
        // The framework reads the displays only once; the list it keeps is
        // its own, not a constant one.
        const_cast<juce::Displays&>(juce::Desktop::getInstance().getDisplays()).refresh();

    if (auto* content = getMainContent(); content != nullptr && (std::exchange(editorSizedWhileHidden, false) || desktopChanged))
        content->fitToRoom();

    if (getPosition() != placedPosition)
    {
        setTopLeftPosition(placedPosition);
        keepOnScreen();
    }
}

void FilterWindow::placeWindow()
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    if (displays.displays.isEmpty())
        return;

    const int w = getWidth(), h = getHeight();
    const auto* settings = pluginHolder.settings;
    const int savedX = settings != nullptr ? settings->getIntValue(settings::windowX, unsetPosition) : unsetPosition;
    const int savedY = settings != nullptr ? settings->getIntValue(settings::windowY, unsetPosition) : unsetPosition;

    juce::Rectangle<int> bounds;
    if (savedX != unsetPosition && savedY != unsetPosition)
    {
        const auto* display = displays.getDisplayForRect({ savedX, savedY, w, h });
        const auto area = display != nullptr ? display->userArea : juce::Rectangle<int>();
        bounds = { clampAcross(savedX, area.getX(), area.getWidth(), w), clampInto(savedY, area.getY(), area.getHeight(), h), w, h };
    }
    else
    {
        const auto* primary = displays.getPrimaryDisplay();
        const auto area = primary != nullptr ? primary->userArea : juce::Rectangle<int>();
        const int centred = area.getX() + (area.getWidth() - w) / 2;
        bounds = { clampAcross(centred, area.getX(), area.getWidth(), w), area.getY() + (area.getHeight() - h) / 2, w, h };
    }

    setBoundsConstrained(bounds);
    placedPosition = getPosition();
}

void FilterWindow::resized()
{
    juce::DocumentWindow::resized();
    optionsButton.setBounds(8, 6, 60, getTitleBarHeight() - 8);
}

void FilterWindow::buttonClicked(juce::Button*)
{
    juce::PopupMenu menu;
    menu.addItem(1, TRANS("Audio/MIDI Settings..."));
    menu.addSeparator();
    menu.addItem(2, TRANS("Save current state..."));
    menu.addItem(3, TRANS("Load a saved state..."));
    menu.addSeparator();
    menu.addItem(4, TRANS("Reset to default state"));
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(optionsButton),
                       juce::ModalCallbackFunction::forComponent(menuCallback, this));
}

void FilterWindow::menuCallback(int result, FilterWindow* window)
{
    if (window == nullptr)
        return;

    switch (result)
    {
        case 1: window->showSettings(); break;
        case 2: window->pluginHolder.stateFiles.askUserToSave(); break;
        case 3: window->pluginHolder.stateFiles.askUserToLoad(); break;
        case 4: window->resetToDefaultState(); break;
        default: break;
    }
}

void FilterWindow::resetToDefaultState()
{
    // The editor goes before its processor.
    clearContentComponent();
    pluginHolder.resetToDefaultState();
    createContent();
}

bool FilterWindow::keyPressed(const juce::KeyPress& key)
{
    // Keys reach the window when the focused control left them unused: the
    // framework's buttons take Return only.
    auto* focused = dynamic_cast<juce::Button*>(getCurrentlyFocusedComponent());
    if (focused != nullptr && isParentOf(focused) && key.isKeyCode(juce::KeyPress::spaceKey))
        return vy::clickOnKey(*focused, key);
    return juce::DocumentWindow::keyPressed(key);
}

void FilterWindow::closeButtonPressed()
{
    pluginHolder.savePluginState();
    juce::JUCEApplicationBase::quit();
}
} // namespace vy::standalone
