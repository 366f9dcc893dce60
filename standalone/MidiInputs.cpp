#include "MidiInputs.h"

#include <algorithm>

namespace vy::standalone
{
namespace
{
juce::String toJuce(const std::string& text) { return juce::String::fromUTF8(text.c_str()); }

// Adds a MIDIINPUT child for the device unless one with its identifier is
// there already.
void listInput(juce::XmlElement& deviceSetup, const midi::Device& device)
{
    const auto id = toJuce(device.identifier);
    for (auto* child : deviceSetup.getChildWithTagNameIterator("MIDIINPUT"))
        if (child->getStringAttribute("identifier") == id)
            return;

    auto* child = deviceSetup.createNewChildElement("MIDIINPUT");
    child->setAttribute("name", toJuce(device.name));
    child->setAttribute("identifier", id);
}

void listOutput(juce::XmlElement& deviceSetup, const midi::Device& device)
{
    if ((! device.name.empty() || ! device.identifier.empty()) && ! deviceSetup.hasAttribute("defaultMidiOutputDevice"))
    {
        deviceSetup.setAttribute("defaultMidiOutput", toJuce(device.name));
        deviceSetup.setAttribute("defaultMidiOutputDevice", toJuce(device.identifier));
    }
}
} // namespace

std::vector<midi::Device> toDevices(const juce::Array<juce::MidiDeviceInfo>& infos)
{
    std::vector<midi::Device> devices;
    devices.reserve((size_t) infos.size());
    for (const auto& info : infos)
        devices.push_back({ info.name.toStdString(), info.identifier.toStdString() });
    return devices;
}

MidiInputs::MidiInputs(juce::Value& note, juce::MidiInputCallback* target)
    : noteText(note), midiTarget(target), opener(makeHost())
{
}

MidiInputs::~MidiInputs() { stopTimer(); }

void MidiInputs::start(const std::vector<midi::Device>& savedInputs, const midi::Device& savedOutput)
{
    opener.start(savedInputs, savedOutput);
    updateTimer();
}

midi::Host MidiInputs::makeHost()
{
    midi::Host host;
    host.listInputs = [] { return toDevices(juce::MidiInput::getAvailableDevices()); };

    // Opened, not started: the input delivers nothing until it is kept.
    host.open = [](const midi::Item& item) -> std::shared_ptr<void>
    { return std::shared_ptr<SequencerInput>(SequencerInput::open(item.openId)); };

    host.enable = [this](const midi::Item& item, std::shared_ptr<void>& handle) { return keep(item, handle); };
    host.note = [this](const std::string& text) { noteText.setValue(toJuce(text)); };
    host.now = [] { return juce::Time::getMillisecondCounterHiRes(); };
    return host;
}

bool MidiInputs::keep(const midi::Item& item, std::shared_ptr<void>& handle)
{
    if (stateOf(item.openId) != InputState::on)
    {
        auto input = std::static_pointer_cast<SequencerInput>(handle);
        if (midiTarget != nullptr)
            input->start(*midiTarget);
        inputs.push_back({ { item.name, item.openId }, std::move(input) });
        changed();
    }
    handle = nullptr;
    return true;
}

std::vector<midi::Device> MidiInputs::keptInputs() const
{
    std::vector<midi::Device> devices;
    for (const auto& kept : inputs)
        devices.push_back(kept.device);
    return devices;
}

std::vector<midi::Device> MidiInputs::presentInputs() const { return toDevices(juce::MidiInput::getAvailableDevices()); }

MidiInputs::InputState MidiInputs::stateOf(const std::string& identifier) const
{
    const auto isKept = [&](const KeptInput& kept) { return kept.device.identifier == identifier; };
    if (std::any_of(inputs.begin(), inputs.end(), isKept))
        return InputState::on;

    switch (opener.stateOf(identifier))
    {
        case midi::Opener::State::opening: return InputState::opening;
        case midi::Opener::State::silent: return InputState::silent;
        case midi::Opener::State::waiting: return InputState::waiting;
        case midi::Opener::State::idle: break;
    }
    return InputState::off;
}

void MidiInputs::setInputOn(const midi::Device& present, bool on)
{
    if (on)
    {
        if (stateOf(present.identifier) == InputState::off)
            opener.request(present);
    }
    else
    {
        // Its own client: closing it waits for no other device.
        inputs.erase(std::remove_if(inputs.begin(), inputs.end(), [&](const KeptInput& kept)
                                    { return kept.device.identifier == present.identifier; }),
                     inputs.end());
        opener.withdraw(present.identifier);
        changed();
    }

    updateTimer();
}

void MidiInputs::changed()
{
    if (onInputsChanged)
        onInputsChanged();
}

void MidiInputs::updateTimer()
{
    if (opener.probing())
        startTimer(tickMs);
    else
        stopTimer();
}

void MidiInputs::timerCallback()
{
    opener.tick();
    updateTimer();
}

void MidiInputs::addUnopenedTo(juce::XmlElement& deviceSetup) const
{
    // Ticked inputs in the order the user's list shows them; one that is
    // no longer listed goes after those.
    auto ticked = opener.onItsWay();
    for (const auto& kept : inputs)
        ticked.push_back({ kept.device.identifier, { kept.device } });

    const auto present = presentInputs();
    const auto place = [&](const midi::Opener::OnItsWay& d)
    {
        const auto found = std::find_if(present.begin(), present.end(), [&](const midi::Device& p) { return p.identifier == d.openId; });
        return std::distance(present.begin(), found);
    };
    std::stable_sort(ticked.begin(), ticked.end(), [&](const auto& a, const auto& b) { return place(a) < place(b); });

    for (const auto& d : ticked)
        for (const auto& device : d.saved)
            listInput(deviceSetup, device);
    for (const auto& device : opener.unopenedInputs())
        listInput(deviceSetup, device);

    // Never opened: the effect makes no MIDI. Kept as a saved device that
    // did not open is kept.
    listOutput(deviceSetup, opener.unopenedOutput());
}
} // namespace vy::standalone
