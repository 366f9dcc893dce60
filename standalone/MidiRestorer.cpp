/*
 * Connects the restorer logic to the framework's real MIDI devices and sends its note text into
 * the holder's value. The logic lists devices, opens them through host.open and passes each opened
 * handle to keep, which either starts it as a kept input or holds it as the output. The device
 * manager's change callback drops kept inputs that the manager has enabled, and drops the output
 * once a default is chosen there. A timer ticks the logic while it is probing. When the setup is
 * saved, the kept and still-wanted devices are written back.
 */
#include "MidiRestorer.h"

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
    // Only the identifier is compared, so an entry already there keeps its own name and a second
    // device with the same identifier is not added.
    for (auto* child : deviceSetup.getChildWithTagNameIterator("MIDIINPUT"))
        if (child->getStringAttribute("identifier") == id)
            return;

    auto* child = deviceSetup.createNewChildElement("MIDIINPUT");
    child->setAttribute("name", toJuce(device.name));
    child->setAttribute("identifier", id);
}

void listOutput(juce::XmlElement& deviceSetup, const midi::Device& device)
{
    // The first call that finds the output identifier unset wins, so at the end of addUnopenedTo
    // the kept output beats the saved one and both lose to one the manager already wrote.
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

void MidiRestorer::Forwarder::handleIncomingMidiMessage(juce::MidiInput* source, const juce::MidiMessage& message)
{
    // The destructor nulls the target, so messages from inputs still open after the restorer is
    // gone are dropped here.
    if (auto* t = target.load())
        t->handleIncomingMidiMessage(source, message);
}

// forwarder is declared before logic, so it exists when makeHost captures it for host.open.
MidiRestorer::MidiRestorer(juce::AudioDeviceManager& dm, juce::Value& note, juce::MidiInputCallback* midiTarget)
    : deviceManager(dm), noteText(note), forwarder(std::make_shared<Forwarder>()), logic(makeHost())
{
    forwarder->target = midiTarget;
    deviceManager.addChangeListener(this);
}

MidiRestorer::~MidiRestorer()
{
    stopTimer();
    deviceManager.removeChangeListener(this);
    forwarder->target = nullptr;
}

midi::Host MidiRestorer::makeHost()
{
    midi::Host host;
    host.listInputs = [] { return toDevices(juce::MidiInput::getAvailableDevices()); };
    host.listOutputs = [] { return toDevices(juce::MidiOutput::getAvailableDevices()); };

    // Opened, not started: the input delivers nothing until it is kept.
    host.open = [fwd = forwarder](const midi::Item& item) -> std::shared_ptr<void>
    {
        const auto id = toJuce(item.openId);
        if (item.isOutput)
            return std::shared_ptr<juce::MidiOutput>(juce::MidiOutput::openDevice(id));
        return std::shared_ptr<juce::MidiInput>(juce::MidiInput::openDevice(id, fwd.get()));
    };

    host.enable = [this](const midi::Item& item, std::shared_ptr<void>& handle) { return keep(item, handle); };
    host.note = [this](const std::string& text) { noteText.setValue(toJuce(text)); };
    host.now = [] { return juce::Time::getMillisecondCounterHiRes(); };
    return host;
}

bool MidiRestorer::keep(const midi::Item& item, std::shared_ptr<void>& handle)
{
    const auto id = toJuce(item.openId);
    const midi::Device device { item.name, item.openId };

    if (item.isOutput)
    {
        // The user may have chosen an output in the settings meanwhile.
        if (deviceManager.getDefaultMidiOutputIdentifier().isEmpty())
        {
            output = std::static_pointer_cast<juce::MidiOutput>(handle);
            outputDevice = device;
        }
    }
    else if (stateOf(item.openId) != InputState::on)
    {
        auto input = std::static_pointer_cast<juce::MidiInput>(handle);
        input->start();
        inputs.push_back({ device, std::move(input) });
    }

    // The handle is cleared in every case and true is returned, so the logic no longer holds the
    // device; any device that is kept lives only in inputs or output.
    handle = nullptr;
    return true;
}

void MidiRestorer::changeListenerCallback(juce::ChangeBroadcaster*)
{
    // A kept device that the user switched on in the settings now has its
    // own open in the device manager; one switched off there stays off.
    inputs.erase(std::remove_if(inputs.begin(), inputs.end(), [this](const KeptInput& kept)
                                { return deviceManager.isMidiInputDeviceEnabled(toJuce(kept.device.identifier)); }),
                 inputs.end());

    if (output != nullptr && deviceManager.getDefaultMidiOutputIdentifier().isNotEmpty())
    {
        output = nullptr;
        outputDevice = {};
    }
}

std::vector<midi::Device> MidiRestorer::keptInputs() const
{
    std::vector<midi::Device> devices;
    for (const auto& kept : inputs)
        devices.push_back(kept.device);
    return devices;
}

midi::Device MidiRestorer::keptOutput() const { return outputDevice; }

std::vector<midi::Device> MidiRestorer::presentInputs()
{
    // While a probe is live the previous list is reused. If that list is empty, the logic's
    // available list is used instead.
    if (! logic.probeLive())
        listed = toDevices(juce::MidiInput::getAvailableDevices());
    return listed.empty() ? logic.available : listed;
}

MidiRestorer::InputState MidiRestorer::stateOf(const std::string& identifier) const
{
    const auto isKept = [&](const KeptInput& kept) { return kept.device.identifier == identifier; };
    // An input enabled through the device manager counts as on, just like one kept here.
    if (std::any_of(inputs.begin(), inputs.end(), isKept) || deviceManager.isMidiInputDeviceEnabled(toJuce(identifier)))
        return InputState::on;

    switch (logic.stateOf(identifier))
    {
        case midi::Restorer::State::opening: return InputState::opening;
        case midi::Restorer::State::silent: return InputState::silent;
        case midi::Restorer::State::idle: break;
    }
    return InputState::off;
}

void MidiRestorer::setInputOn(const midi::Device& present, bool on)
{
    if (on)
    {
        if (stateOf(present.identifier) == InputState::off)
            logic.request(present);
    }
    else
    {
        inputs.erase(std::remove_if(inputs.begin(), inputs.end(), [&](const KeptInput& kept)
                                    { return kept.device.identifier == present.identifier; }),
                     inputs.end());
        // Unticking also switches the device off in the device manager and withdraws any probe
        // still out for it.
        if (deviceManager.isMidiInputDeviceEnabled(toJuce(present.identifier)))
            deviceManager.setMidiInputDeviceEnabled(toJuce(present.identifier), false);
        logic.withdraw(present.identifier);
    }

    // After a request the logic may be probing, so the timer starts; after a withdraw with nothing
    // left out, it stops.
    updateTimer();
}

void MidiRestorer::updateTimer()
{
    if (logic.probing())
        startTimer(tickMs);
    else
        stopTimer();
}

void MidiRestorer::timerCallback()
{
    logic.tick();
    updateTimer();
}

void MidiRestorer::addUnopenedTo(juce::XmlElement& deviceSetup) const
{
    // Kept inputs go first, so a wanted device with the same identifier is skipped by listInput.
    for (const auto& kept : inputs)
        listInput(deviceSetup, kept.device);
    for (const auto& device : logic.wanted)
        listInput(deviceSetup, device);

    listOutput(deviceSetup, outputDevice);
    listOutput(deviceSetup, logic.savedOutput);
}
} // namespace vy::standalone
