#include "MidiRestorer.h"

namespace vy::standalone
{
namespace
{
MidiRestorer::NullCallback nullCallback;

juce::String toJuce(const std::string& text) { return juce::String::fromUTF8(text.c_str()); }
} // namespace

std::vector<midi::Device> toDevices(const juce::Array<juce::MidiDeviceInfo>& infos)
{
    std::vector<midi::Device> devices;
    devices.reserve((size_t) infos.size());
    for (const auto& info : infos)
        devices.push_back({ info.name.toStdString(), info.identifier.toStdString() });
    return devices;
}

MidiRestorer::MidiRestorer(juce::AudioDeviceManager& dm, juce::Value& note)
    : deviceManager(dm), noteText(note), logic(makeHost())
{
}

MidiRestorer::~MidiRestorer() { stopTimer(); }

midi::Host MidiRestorer::makeHost()
{
    midi::Host host;
    host.listInputs = [] { return toDevices(juce::MidiInput::getAvailableDevices()); };
    host.listOutputs = [] { return toDevices(juce::MidiOutput::getAvailableDevices()); };

    host.open = [](const midi::Item& item) -> std::shared_ptr<void>
    {
        const auto id = toJuce(item.openId);
        if (item.isOutput)
            return std::shared_ptr<juce::MidiOutput>(juce::MidiOutput::openDevice(id));
        return std::shared_ptr<juce::MidiInput>(juce::MidiInput::openDevice(id, &nullCallback));
    };

    // Some drivers refuse a second open of a device: only when the first try
    // fails is the probe's own open closed before trying once more.
    host.enable = [this](const midi::Item& item, std::shared_ptr<void>& handle)
    {
        const auto id = toJuce(item.openId);
        bool ok;
        if (item.isOutput)
        {
            deviceManager.setDefaultMidiOutputDevice(id);
            if (deviceManager.getDefaultMidiOutputIdentifier() != id)
            {
                handle = nullptr;
                deviceManager.setDefaultMidiOutputDevice(id);
            }
            ok = deviceManager.getDefaultMidiOutputIdentifier() == id;
        }
        else
        {
            deviceManager.setMidiInputDeviceEnabled(id, true);
            if (! deviceManager.isMidiInputDeviceEnabled(id))
            {
                handle = nullptr;
                deviceManager.setMidiInputDeviceEnabled(id, true);
            }
            ok = deviceManager.isMidiInputDeviceEnabled(id);
        }
        handle = nullptr;
        return ok;
    };

    host.note = [this](const std::string& text) { noteText.setValue(toJuce(text)); };
    host.now = [] { return juce::Time::getMillisecondCounterHiRes(); };
    return host;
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
    for (const auto& device : logic.wanted)
    {
        const auto id = toJuce(device.identifier);
        bool listed = false;
        for (auto* child : deviceSetup.getChildWithTagNameIterator("MIDIINPUT"))
            listed = listed || child->getStringAttribute("identifier") == id;

        if (! listed)
        {
            auto* child = deviceSetup.createNewChildElement("MIDIINPUT");
            child->setAttribute("name", toJuce(device.name));
            child->setAttribute("identifier", id);
        }
    }

    const auto& output = logic.savedOutput;
    if ((! output.name.empty() || ! output.identifier.empty()) && ! deviceSetup.hasAttribute("defaultMidiOutputDevice"))
    {
        deviceSetup.setAttribute("defaultMidiOutput", toJuce(output.name));
        deviceSetup.setAttribute("defaultMidiOutputDevice", toJuce(output.identifier));
    }
}
} // namespace vy::standalone
