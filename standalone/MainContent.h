#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

#include "DeviceNote.h"
#include "NoticeTexts.h"
#include "PluginHolder.h"
#include "WindowFrame.h"

namespace vy::standalone
{
// The window's content: the input-muted strip and the MIDI device note strip
// above the processor's editor. The content follows the editor's size (plus
// the strips), and a size given to the content from outside goes to the
// editor through the editor's own constrainer.
class MainContent : public juce::Component,
                    private juce::Value::Listener,
                    private juce::Button::Listener,
                    private juce::ComponentListener
{
public:
    // Tells the user about the audio devices (the input is muted, no device
    // could be opened), with a way to the settings.
    class NotificationArea : public juce::Component
    {
    public:
        static constexpr int height = 30;

        NotificationArea(juce::Button::Listener& settingsListener, const juce::String& text);

        void paint(juce::Graphics& g) override;
        void resized() override;

        juce::Label label;
        juce::TextButton settingsButton { "Settings..." };

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(NotificationArea)
    };

    // Both must outlive the content.
    MainContent(PluginHolder& holder, WindowFrame& frame);
    ~MainContent() override;

    void resized() override;

    // Works out which strips show and resizes to the editor plus them.
    void noticesChanged();
    void handleResized();

    // Gives the editor the size it last chose, or less (in proportion, not
    // below its limits) where the screen has no room for it and the strips;
    // then sizes the window around it and keeps it on the screen.
    void fitToRoom();
    // Whether the strips shown are those the notices ask for now: they
    // follow a change of a notice once its listeners were told.
    bool showsEveryNotice() const;

    // The height the shown strips add above the editor.
    int stripHeight() const;
    // The smallest the editor becomes, on a screen with no room for more.
    juce::Rectangle<int> smallestEditorSize() const;


    PluginHolder& holder;
    WindowFrame& frame;
    NotificationArea audioStrip;
    NotificationArea muteStrip;
    DeviceNote noteStrip;
    DeviceNote settingsStrip { "Settings note", "Hides this note about the settings file." };
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    juce::Value inputMuted;
    juce::Value noteText;
    juce::Value noAudioDevice;
    juce::Value settingsNote;
    juce::String dismissedNote;
    bool showAudioStrip = false;
    bool showMuteStrip = false;
    bool showDeviceNote = false;
    bool showSettingsNote = false;
    bool followingEditor = false;
    // The editor's size as it or the user last chose it; it only gives up
    // room on the screen to the strips while they show.
    juce::Rectangle<int> chosenEditorSize;
    bool squeezingEditor = false;

private:
    void valueChanged(juce::Value&) override;
    void buttonClicked(juce::Button*) override;
    void componentMovedOrResized(juce::Component&, bool wasMoved, bool wasResized) override;

    // Sizes the content to the editor's bounds plus the shown strips.
    void fitToEditor();
    void squeezeEditor();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MainContent)
};
} // namespace vy::standalone
