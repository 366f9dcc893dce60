#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

#include "MidiInputs.h"

namespace vy::standalone
{
// The settings' list of MIDI inputs, each with a tick box that shows what a
// click on it does: ticked, the input is open or on its way (also when it
// does not answer, or failed to open: it stays saved) and the click closes
// it or gives up on it; unticked, the click opens it. It opens on a probe,
// off the message thread; while it opens, when it does not answer or when
// its open failed, its row says so. Empty, the list says that there are no
// inputs.
class MidiInputList : public juce::ListBox, private juce::ListBoxModel, private juce::Timer
{
public:
    static constexpr const char* noInputsText = "(No MIDI inputs available)";
    static constexpr const char* openingText = " (opening...)";
    static constexpr const char* silentText = " (not answering)";
    static constexpr const char* waitingText = " (retries when the last try ends)";
    static constexpr const char* failedText = " (could not be opened)";
    static constexpr int refreshMs = 100;

    // Without the inputs (the devices are not open yet) the list is empty.
    explicit MidiInputList(MidiInputs* inputs);

    // The list's height for its rows, at least two rows, at most the given.
    int getBestHeight(int preferredHeight);

    // What a row shows: the device's name and, while it opens or does not
    // answer, a word on that.
    juce::String rowText(int row) const;
    bool isRowTicked(int row) const;
    int getTickX() const { return getRowHeight(); }

    void flip(int row);

    // Called when devices came or went, so that the owner can make room.
    std::function<void()> onDevicesChanged;

    void paintOverChildren(juce::Graphics& g) override;

private:
    struct Row
    {
        midi::Device device;
        MidiInputs::InputState state;
    };

    int getNumRows() override;
    void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected) override;
    void listBoxItemClicked(int row, const juce::MouseEvent& e) override;
    void listBoxItemDoubleClicked(int row, const juce::MouseEvent&) override;
    void returnKeyPressed(int row) override;
    juce::String getNameForRow(int row) override;
    void timerCallback() override;

    // Reads the states (and the devices, when asked) again; repaints on a
    // change.
    void refresh(bool listAgain);

    MidiInputs* inputs;
    std::vector<Row> rows;
    int ticksSinceListing = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MidiInputList)
};
} // namespace vy::standalone
