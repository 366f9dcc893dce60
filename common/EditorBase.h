#pragma once

#include "ArtSource.h"
#include "ArtStoreCache.h"
#include "ControlParameter.h"
#include "EditorFocus.h"
#include "LookAndFeel.h"
#include "Skin.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace vy
{
// Base of a plug-in editor laid out on a design canvas: joins the shared art
// cache and holds the skin, installs the kit's look-and-feel, sizes the
// editor from the room on screen, maps design pixels into the editor, paints
// the panel (or a drawn header) and keeps the maker's badge and About panel.
class EditorBase : public juce::AudioProcessorEditor, private juce::Timer
{
public:
    class LogoBadge : public juce::Button
    {
    public:
        LogoBadge();
        void paintButton(juce::Graphics&, bool highlighted, bool down) override;
        // Space presses it as Return does, like every other button of an editor.
        bool keyPressed(const juce::KeyPress&) override;

        const Skin* skin = nullptr;
    };

    class AboutPanel;

    EditorBase(juce::AudioProcessor& processor, const ArtSource& source, int designWidth, int designHeight);
    EditorBase(juce::AudioProcessor& processor, int designWidth, int designHeight);
    ~EditorBase() override;

    void visibilityChanged() override {}
    void parentHierarchyChanged() override;
    void paint(juce::Graphics&) override;
    void resized() override;
    int getControlParameterIndex(juce::Component&) override;

    // The subclass lays its children out in the content area on every resize.
    virtual void layoutContent(juce::Rectangle<int> contentArea);
    virtual void artReleased();

    // Called once by the subclass at the end of its constructor.
    void setDefaultSize();

    // The smallest scale the user can drag the editor to, and the one it goes
    // down to where a screen has no more room (a 600 px screen under every
    // notice strip of the standalone window). There its smallest knob is
    // still 17 px across, the fader's cap 28 x 37 px, and the LCD's letters
    // 7 px high, one pixel for each of their seven dot rows.
    static constexpr float minimumScale = 0.6f;
    static constexpr float squeezedScale = 0.5f;

    // Lowers the editor's smallest size, in proportion, to what fits the
    // room given, though never below the squeezed scale; a room that holds
    // the usual smallest size brings that back.
    void limitToRoom(juce::Rectangle<int> room);
    // The editor's size at the squeezed scale.
    juce::Rectangle<int> squeezedSize() const;
    // The design canvas's size: the shape the editor draws in.
    juce::Rectangle<int> designSize() const { return { designWidth, designHeight }; }

    static float openingScale(int designWidth, int designHeight);
    static float openingScaleForRoom(float roomWidth, float roomHeight, int designWidth, int designHeight);

    juce::Rectangle<int> getDesignArea() const;
    float getUiScale() const;
    juce::Rectangle<int> place(const juce::String& name, juce::Rectangle<float> fallback) const;
    juce::Rectangle<int> getContentArea() const;
    juce::Rectangle<int> logoBounds() const;
    void paintBackdrop(juce::Graphics&);

    void releaseArtMemory();
    void logoClicked();
    // Where Tab enters with no control focused: the About panel while it
    // shows, else the editor.
    juce::Component& focusScope();

protected:
    std::unique_ptr<AboutPanel> aboutPanel;
    juce::SharedResourcePointer<ArtStoreCache> artCache;
    Skin skin;
    LogoBadge logoBadge;
    LookAndFeel lookAndFeel;
    int designWidth = 0;
    int designHeight = 0;
    EditorFocus focus { *this, [this]() -> juce::Component& { return focusScope(); } };

private:
    void timerCallback() override;
    bool hasPanelArt() const;
    // The canvas's size at a scale, rounded.
    juce::Rectangle<int> canvasAt(float scale) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(EditorBase)
};
} // namespace vy
