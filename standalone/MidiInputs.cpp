#include "MidiInputs.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace vy::standalone
{
namespace
{
juce::String toJuce(const std::string& text) { return juce::String::fromUTF8(text.c_str()); }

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
        case midi::Opener::State::failed: return InputState::failed;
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
    // no longer listed goes after those, and the saved ones not present at
    // all after those, in their saved order.
    const auto present = presentInputs();
    std::unordered_map<std::string, size_t> places;
    for (size_t i = 0; i < present.size(); ++i)
        places.emplace(present[i].identifier, i);
    const auto placeOf = [&](const std::string& id)
    {
        const auto found = places.find(id);
        return found != places.end() ? found->second : present.size();
    };

    struct Ticked
    {
        size_t place;
        std::vector<midi::Device> saved;
    };
    std::vector<Ticked> ticked;
    for (auto& d : opener.onItsWay())
        ticked.push_back({ placeOf(d.openId), std::move(d.saved) });
    for (const auto& kept : inputs)
        ticked.push_back({ placeOf(kept.device.identifier), { kept.device } });
    std::stable_sort(ticked.begin(), ticked.end(), [](const Ticked& x, const Ticked& y) { return x.place < y.place; });

    // Each entry once. An input the device manager lists already is there
    // in its own words; two devices may share an identifier (one unplugged,
    // another moved up into its place), so entries count as the same only
    // by name and identifier together.
    std::unordered_set<std::string> managers, listed;
    std::vector<juce::XmlElement*> children;
    while (auto* child = deviceSetup.getFirstChildElement())
    {
        deviceSetup.removeChildElement(child, false);
        children.push_back(child);
        if (child->hasTagName("MIDIINPUT"))
            managers.insert(child->getStringAttribute("identifier").toStdString());
    }
    const auto add = [&](const midi::Device& device)
    {
        if (managers.count(device.identifier) > 0 || ! listed.insert(device.name + '\0' + device.identifier).second)
            return;
        auto* child = new juce::XmlElement("MIDIINPUT");
        child->setAttribute("name", toJuce(device.name));
        child->setAttribute("identifier", toJuce(device.identifier));
        children.push_back(child);
    };
    for (const auto& t : ticked)
        for (const auto& device : t.saved)
            add(device);
    for (const auto& device : opener.absentInputs())
        add(device);

    // Put back in order from the end: adding at the front takes no walk
    // through the children already there, however many are saved.
    for (auto c = children.rbegin(); c != children.rend(); ++c)
        deviceSetup.prependChildElement(*c);

    // Never opened: the effect makes no MIDI. Kept as a saved device that
    // did not open is kept.
    listOutput(deviceSetup, opener.unopenedOutput());
}
} // namespace vy::standalone
