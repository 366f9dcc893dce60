/*
 * Builds the window's content: the processor's editor, or a generic one when the processor has
 * none, below up to four notice strips driven by values shared with the holder. A change to any of
 * those values runs noticesChanged, which picks the strips to show and calls fitToRoom. fitToRoom
 * squeezes the editor into the frame's room, sizes the content to the editor plus the strips, lays
 * them out and keeps the frame on screen. Editor moves and resizes come back through
 * componentMovedOrResized, which refits the content under followingEditor, so the layout that
 * follows only moves the editor.
 */
#include "MainContent.h"

#include "Colours.h"
#include "EditorBase.h"
#include "StripLayout.h"

namespace vy::standalone
{
using Content = MainContent;

Content::NotificationArea::NotificationArea(juce::Button::Listener& settingsListener, const juce::String& text)
    : label("notification", text)
{
    setOpaque(true);
    label.setColour(juce::Label::textColourId, juce::Colours::black);
    // The listener, the content itself in the constructor below, hears the button and opens the
    // settings through the frame.
    settingsButton.addListener(&settingsListener);
    addAndMakeVisible(label);
    addAndMakeVisible(settingsButton);
}

void Content::NotificationArea::paint(juce::Graphics& g)
{
    strip::paint(g, *this, juce::Colours::lightgoldenrodyellow, juce::Colours::darkgoldenrod);
}

void Content::NotificationArea::resized() { strip::layOut(*this, label, settingsButton, 70); }

Content::MainContent(PluginHolder& holderToShow, WindowFrame& frameAround)
    : holder(holderToShow), frame(frameAround), audioStrip(*this, notice::noAudioDevice), muteStrip(*this, notice::inputMuted)
{
    // The holder must already hold a processor: it is dereferenced without a check.
    auto& processor = *holder.processor;

    // createEditorIfNeeded may give null; the rest then runs with no editor, and every later step
    // checks for that.
    if (processor.hasEditor())
        editor.reset(processor.createEditorIfNeeded());
    else
        editor = std::make_unique<juce::GenericAudioProcessorEditor>(processor);

    // referTo shares the holder's values, so a change made through either side reaches the
    // listeners added below.
    inputMuted.referTo(holder.shouldMuteInput);
    noteText.referTo(holder.noteText);
    noAudioDevice.referTo(holder.noAudioDevice);
    settingsNote.referTo(holder.settingsNote);

    if (editor != nullptr)
    {
        // The editor's first size counts as chosen: squeezeEditor scales from it.
        chosenEditorSize = editor->getLocalBounds();
        editor->addComponentListener(this);
        {
            // The setSize in fitToEditor triggers a layout; with followingEditor set, that layout
            // only moves the editor instead of resizing it to the content.
            const juce::ScopedValueSetter<bool> following(followingEditor, true);
            fitToEditor();
        }
        addAndMakeVisible(*editor);
    }

    // All strips start hidden; noticesChanged at the end decides which show.
    addChildComponent(audioStrip);
    addChildComponent(muteStrip);
    addChildComponent(noteStrip);
    addChildComponent(settingsStrip);

    noteStrip.onHide = [this]
    {
        // The remembered text keeps the note hidden until the text changes: note "A" hidden gives
        // dismissedNote "A"; a later note "B" clears it and the strip shows again.
        dismissedNote = noteText.toString();
        noticesChanged();
    };
    // Hidden for good: the holder's note goes, so a new content (after a
    // reset) does not bring it back.
    settingsStrip.onHide = [this] { settingsNote = juce::String(); };

    // Without an audio input nothing can feed back, so the mute choice
    // never shows.
    if (holder.feedbackPossible)
        inputMuted.addListener(this);
    noteText.addListener(this);
    noAudioDevice.addListener(this);
    settingsNote.addListener(this);

    // The strips and the content size match the values before the content is first shown.
    noticesChanged();
}

Content::~MainContent()
{
    if (editor != nullptr)
    {
        // The listener goes first, so deleting the editor does not call back into a content being
        // destroyed; the processor is told before the editor is deleted.
        editor->removeComponentListener(this);
        holder.processor->editorBeingDeleted(editor.get());
        editor = nullptr;
    }
}

int Content::stripHeight() const
{
    // With the audio strip and the settings note showing, this is 30 plus DeviceNote::height.
    return (showAudioStrip ? NotificationArea::height : 0) + (showMuteStrip ? NotificationArea::height : 0)
           + (showDeviceNote ? DeviceNote::height : 0) + (showSettingsNote ? DeviceNote::height : 0);
}

void Content::fitToEditor()
{
    // Bounds in the parent include the editor's transform, so the content matches the editor's
    // size as drawn.
    const auto bounds = editor->getBoundsInParent();
    setSize(bounds.getWidth(), bounds.getHeight() + stripHeight());
}

void Content::noticesChanged()
{
    showAudioStrip = (bool) noAudioDevice.getValue();
    // The mute strip also needs feedbackPossible, as its listener is only added then.
    showMuteStrip = holder.feedbackPossible && (bool) inputMuted.getValue();

    const auto text = noteText.toString();
    // A new note, or the note going away, undoes an earlier hide.
    if (text != dismissedNote)
        dismissedNote.clear();
    showDeviceNote = text.isNotEmpty() && dismissedNote.isEmpty();

    noteStrip.label.setText(text, juce::dontSendNotification);
    noteStrip.label.setDescription(text);

    const auto why = settingsNote.toString();
    showSettingsNote = why.isNotEmpty();
    settingsStrip.label.setText(why, juce::dontSendNotification);
    settingsStrip.label.setDescription(why);

    audioStrip.setVisible(showAudioStrip);
    muteStrip.setVisible(showMuteStrip);
    noteStrip.setVisible(showDeviceNote);
    settingsStrip.setVisible(showSettingsNote);

    // The strip height may have changed, so the editor and window are fitted again.
    fitToRoom();
}

bool Content::showsEveryNotice() const
{
    const auto text = noteText.toString();
    // text != dismissedNote gives the same answer noticesChanged reaches by clearing
    // dismissedNote, without changing it here.
    return showAudioStrip == (bool) noAudioDevice.getValue()
           && showMuteStrip == (holder.feedbackPossible && (bool) inputMuted.getValue())
           && showDeviceNote == (text.isNotEmpty() && text != dismissedNote)
           && showSettingsNote == settingsNote.toString().isNotEmpty();
}

void Content::fitToRoom()
{
    if (editor != nullptr)
    {
        // The squeeze comes first, so the content, and so the window, takes the editor's new size.
        squeezeEditor();
        // The window follows, since it resizes to fit its content.
        fitToEditor();
    }

    handleResized();
    frame.keepOnScreen();
}

void Content::squeezeEditor()
{
    const auto area = frame.userArea();
    auto* limits = editor->getConstrainer();
    // The editor keeps its size when there is no known room, no constrainer or no resizing; an
    // empty chosen size would also divide by zero below.
    if (area.isEmpty() || limits == nullptr || ! editor->isResizable() || chosenEditorSize.isEmpty())
        return;

    const auto border = frame.decorationBorder();
    // Room is the user area less the frame's border and the strips, mapped through the inverse
    // transform into the editor's own units.
    const auto room = juce::Rectangle<int>(area.getWidth() - border.getLeftAndRight(),
                                           area.getHeight() - border.getTopAndBottom() - stripHeight())
                          .toFloat()
                          .transformedBy(editor->getTransform().inverted());
    // Chosen 800x600 with room 600x600 gives min(1, 0.75, 1) = 0.75, so 600x450; the cap of 1
    // never grows the editor past its chosen size.
    const float scale = juce::jmin(1.0f, room.getWidth() / (float) chosenEditorSize.getWidth(),
                                   room.getHeight() / (float) chosenEditorSize.getHeight());

    // While set, componentMovedOrResized does not take the squeezed size as the new chosen size.
    const juce::ScopedValueSetter<bool> squeezing(squeezingEditor, true);
    // Below its usual smallest size only while the screen has no more room.
    if (auto* base = dynamic_cast<vy::EditorBase*>(editor.get()))
        base->limitToRoom({ (int) room.getWidth(), (int) room.getHeight() });

    auto bounds = editor->getBounds().withSize(juce::roundToInt((float) chosenEditorSize.getWidth() * scale),
                                               juce::roundToInt((float) chosenEditorSize.getHeight() * scale));
    // The editor's constrainer may still move the size to its limits or ratio.
    limits->checkBounds(bounds, editor->getBounds(), {}, false, false, false, false);
    editor->setSize(bounds.getWidth(), bounds.getHeight());
}

juce::Rectangle<int> Content::smallestEditorSize() const
{
    // Falls back from the editor's own squeezed size to its constrainer's minimum, then to 1x1.
    if (auto* base = dynamic_cast<vy::EditorBase*>(editor.get()))
        return base->squeezedSize();
    if (auto* limits = editor != nullptr ? editor->getConstrainer() : nullptr)
        return { limits->getMinimumWidth(), limits->getMinimumHeight() };
    return { 1, 1 };
}

void Content::resized() { handleResized(); }

void Content::handleResized()
{
    auto r = getLocalBounds();
    // jmin keeps a strip from taking more than is left when the content is shorter than the
    // strips.
    if (showAudioStrip)
        audioStrip.setBounds(r.removeFromTop(juce::jmin(NotificationArea::height, r.getHeight())));
    if (showMuteStrip)
        muteStrip.setBounds(r.removeFromTop(juce::jmin(NotificationArea::height, r.getHeight())));
    if (showDeviceNote)
        noteStrip.setBounds(r.removeFromTop(juce::jmin(DeviceNote::height, r.getHeight())));
    if (showSettingsNote)
        settingsStrip.setBounds(r.removeFromTop(juce::jmin(DeviceNote::height, r.getHeight())));

    if (editor == nullptr)
        return;

    const auto toEditor = editor->getTransform().inverted();
    // The editor's position is set in its own untransformed coordinates, hence the inverse
    // transform.
    const auto topLeft = r.getTopLeft().toFloat().transformedBy(toEditor).roundToInt();
    // The content was just sized from the editor, so resizing the editor back would feed the loop.
    if (followingEditor)
    {
        editor->setTopLeftPosition(topLeft);
        return;
    }

    const auto size = r.toFloat().transformedBy(toEditor);
    const juce::Rectangle<int> bounds(topLeft.x, topLeft.y, juce::roundToInt(size.getWidth()), juce::roundToInt(size.getHeight()));
    // Before the window shows, the framework can report a size the server
    // had for it earlier, while the one asked for still waits with a window
    // manager that is starting up. Nobody chose it: the editor keeps its
    // size, and so asks for no window that small, until the window settles.
    if (bounds.getWidth() != editor->getWidth() || bounds.getHeight() != editor->getHeight())
        if (! frame.isOnScreen())
        {
            editor->setTopLeftPosition(topLeft);
            frame.sizedWhileHidden();
            return;
        }

    // The editor's constrainer may change the size; the editor's resulting resize comes back
    // through componentMovedOrResized and refits the content.
    editor->setBoundsConstrained(bounds);
}

void Content::componentMovedOrResized(juce::Component&, bool, bool)
{
    // Following the editor only moves it, so this never feeds back into
    // resizing the editor.
    const juce::ScopedValueSetter<bool> following(followingEditor, true);
    if (editor != nullptr)
    {
        // Only sizes the editor or user made count as chosen, not squeezed ones.
        if (! squeezingEditor)
            chosenEditorSize = editor->getLocalBounds();
        fitToEditor();
    }
}

// Every watched value leads to the same full recomputation.
void Content::valueChanged(juce::Value&) { noticesChanged(); }

void Content::buttonClicked(juce::Button*) { frame.showSettings(); }
} // namespace vy::standalone
