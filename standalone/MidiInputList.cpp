/*
 * Lists MIDI input devices as tickable rows, each showing a device and its state as read from
 * MidiInputs. A timer refreshes the list: each tick rereads the states of the rows already listed,
 * and every ticksPerListing ticks it asks again which devices are present. Clicking the tick area,
 * double-clicking or Return flips a row, asking the inputs to turn the device on or off, then
 * rereads states at once. With null inputs the list stays empty and flips do nothing.
 */
#include "MidiInputList.h"

#include <algorithm>

namespace vy::standalone
{
namespace
{
// Devices come and go rarely: the list is read again once a second, the
// states of its rows every tick.
constexpr int ticksPerListing = 10;
} // namespace

MidiInputList::MidiInputList(MidiInputs* inputsToUse) : juce::ListBox({}, nullptr), inputs(inputsToUse)
{
    setModel(this);
    setOutlineThickness(1);
    setTitle("Active MIDI inputs");
    // A full listing at once, so the first paint does not wait for the timer.
    refresh(true);
    startTimer(refreshMs);
}

int MidiInputList::getBestHeight(int preferredHeight)
{
    const int extra = getOutlineThickness() * 2;
    // Row height 22, outline 1, five rows, preferred 80: jmin(112, 80) = 80, then jmax(46, 80) =
    // 80; never less than two rows, even when empty.
    return juce::jmax(getRowHeight() * 2 + extra, juce::jmin(getRowHeight() * getNumRows() + extra, preferredHeight));
}

juce::String MidiInputList::rowText(int row) const
{
    // Rows out of range give empty text.
    if (! juce::isPositiveAndBelow(row, (int) rows.size()))
        return {};

    const auto& r = rows[(size_t) row];
    auto text = juce::String::fromUTF8(r.device.name.c_str());
    // Any other state adds no suffix to the name.
    if (r.state == MidiInputs::InputState::opening)
        text << openingText;
    else if (r.state == MidiInputs::InputState::silent)
        text << silentText;
    else if (r.state == MidiInputs::InputState::waiting)
        text << waitingText;
    else if (r.state == MidiInputs::InputState::failed)
        text << failedText;
    return text;
}

bool MidiInputList::isRowTicked(int row) const
{
    // Every state but off counts as ticked.
    return juce::isPositiveAndBelow(row, (int) rows.size()) && rows[(size_t) row].state != MidiInputs::InputState::off;
}

void MidiInputList::flip(int row)
{
    if (inputs == nullptr || ! juce::isPositiveAndBelow(row, (int) rows.size()))
        return;

    // A device on its way (or hanging) is ticked like one that is open: the
    // click gives up on it rather than opening it a second time.
    inputs->setInputOn(rows[(size_t) row].device, ! isRowTicked(row));
    // Only states are reread, so the tick changes at once while the device list stays as it is.
    refresh(false);
}

void MidiInputList::paintOverChildren(juce::Graphics& g)
{
    // Over the list's own viewport, which is opaque and would hide anything
    // painted beneath it.
    if (rows.empty())
    {
        g.setColour(juce::Colours::grey);
        g.setFont(0.5f * (float) getRowHeight());
        g.drawText(TRANS(noInputsText), 0, 0, getWidth(), getHeight() / 2, juce::Justification::centred, true);
    }
    juce::ListBox::paintOverChildren(g);
}

int MidiInputList::getNumRows() { return (int) rows.size(); }

void MidiInputList::paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (! juce::isPositiveAndBelow(row, (int) rows.size()))
        return;

    // A translucent highlight keeps the tick and text readable.
    if (selected)
        g.fillAll(findColour(juce::TextEditor::highlightColourId).withMultipliedAlpha(0.3f));

    const bool on = isRowTicked(row);
    const auto x = getTickX();
    const auto tickW = (float) height * 0.75f;
    // The tick box ends at getTickX; the text starts 5 pixels right of it.
    getLookAndFeel().drawTickBox(g, *this, (float) x - tickW, ((float) height - tickW) * 0.5f, tickW, tickW, on, true,
                                 true, false);

    g.setColour(findColour(juce::ListBox::textColourId, true).withMultipliedAlpha(on ? 1.0f : 0.6f));
    g.setFont((float) height * 0.6f);
    g.drawFittedText(rowText(row), x + 5, 0, width - x - 5, height, juce::Justification::centredLeft, 1, 0.9f);
}

void MidiInputList::listBoxItemClicked(int row, const juce::MouseEvent& e)
{
    selectRow(row);
    // Only a click left of the tick column's edge flips the row; elsewhere it just selects.
    if (e.x < getTickX())
        flip(row);
}

void MidiInputList::listBoxItemDoubleClicked(int row, const juce::MouseEvent&) { flip(row); }

void MidiInputList::returnKeyPressed(int row) { flip(row); }

juce::String MidiInputList::getNameForRow(int row) { return rowText(row); }

void MidiInputList::timerCallback()
{
    // On the tenth tick the counter resets and the devices are listed again.
    const bool listAgain = ++ticksSinceListing >= ticksPerListing;
    if (listAgain)
        ticksSinceListing = 0;
    refresh(listAgain);
}

void MidiInputList::refresh(bool listAgain)
{
    if (inputs == nullptr)
        return;

    std::vector<midi::Device> devices;
    if (listAgain)
        devices = inputs->presentInputs();
    else
        for (const auto& r : rows)
            devices.push_back(r.device);

    std::vector<Row> fresh;
    for (const auto& d : devices)
        fresh.push_back({ d, inputs->stateOf(d.identifier) });

    // Devices are compared in order, so a reordering also counts as a change.
    const bool sameDevices = fresh.size() == rows.size()
                             && std::equal(fresh.begin(), fresh.end(), rows.begin(),
                                           [](const Row& a, const Row& b) { return a.device == b.device; });
    const bool sameStates = sameDevices
                            && std::equal(fresh.begin(), fresh.end(), rows.begin(),
                                          [](const Row& a, const Row& b) { return a.state == b.state; });
    // Replaced even when unchanged, to keep the new states.
    rows = std::move(fresh);
    // Rows are rebuilt and onDevicesChanged called only when the devices differ, not on each tick.
    if (! sameDevices)
    {
        updateContent();
        if (onDevicesChanged)
            onDevicesChanged();
    }
    if (! sameStates)
        repaint();
}
} // namespace vy::standalone
