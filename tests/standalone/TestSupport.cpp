/*
 * Helpers for tests of the standalone program: they switch DISPLAY and HOME, forward message
 * pumping to the shared pump, read a link's text and provide a fake audio device. TestHome points
 * HOME at a fresh temporary folder while it lives, then restores the old value. FakeDeviceType
 * creates FakeDevice objects and hands each one its onOpen hook. Each new device becomes
 * FakeDevice::current, and a test calls drive to push one block synchronously through whatever
 * callback start installed.
 */
#include "TestSupport.h"

#include <juce_events/juce_events.h>

#include <cstdlib>
#include <unistd.h>

#include "MessagePump.h"

namespace vy::standalone::test
{
namespace
{
std::string& displayAtStart()
{
    // Holds DISPLAY as it was before hideDisplay overwrote it; it stays empty if hideDisplay never
    // ran or DISPLAY was unset.
    static std::string display;
    return display;
}
} // namespace

const std::string& originalDisplay() { return displayAtStart(); }

void hideDisplay()
{
    // This must be read before the setenv below replaces it.
    if (const char* display = std::getenv("DISPLAY"))
        displayAtStart() = display;
    // No server listens here: the framework finds no display, as on a
    // machine without one.
    setenv("DISPLAY", ":4242", 1);
}

void pumpMessages(int milliseconds) { vy::test::pumpMessages(milliseconds); }

bool pumpUntil(const std::function<bool()>& condition, int timeoutMs) { return vy::test::pumpUntil(condition, timeoutMs); }

std::optional<std::string> linkText(const juce::File& link)
{
    char text[4096];
    // readlink writes no terminator, so the returned length sizes the string.
    const auto length = ::readlink(link.getFullPathName().toRawUTF8(), text, sizeof(text));
    if (length < 0)
        return std::nullopt;
    return std::string(text, (size_t) length);
}

TestHome::TestHome()
{
    // ctest runs each case as its own process, many at once: a name picked by
    // checking what exists would let two of them share (and delete) one home.
    auto pattern = juce::File::getSpecialLocation(juce::File::tempDirectory)
                       .getChildFile("tarnwick-home-XXXXXX").getFullPathName().toStdString();
    // mkdtemp rewrites the XXXXXX in pattern in place and creates the folder in the same step, so
    // no other process can claim the name.
    if (::mkdtemp(pattern.data()) != nullptr)
        dir = juce::File(pattern);
    if (const char* home = std::getenv("HOME"))
    {
        // Tells an unset HOME apart from an empty one, so the destructor can unset it rather than
        // set it to empty.
        hadHome = true;
        previousHome = home;
    }
    setenv("HOME", dir.getFullPathName().toRawUTF8(), 1);
}

TestHome::~TestHome()
{
    if (hadHome)
        setenv("HOME", previousHome.c_str(), 1);
    else
        unsetenv("HOME");
    dir.deleteRecursively();
}

std::optional<juce::String> TestHome::storedValue(const juce::String& key) const
{
    auto xml = settingsXml();
    if (xml == nullptr)
        return std::nullopt;

    // The first VALUE with this name wins. A value stored as XML is a child element, returned as
    // one line of text without a header; a plain value comes from the val attribute.
    for (auto* e : xml->getChildWithTagNameIterator("VALUE"))
        if (e->getStringAttribute("name") == key)
            return e->getFirstChildElement() != nullptr ? e->getFirstChildElement()->toString(juce::XmlElement::TextFormat().singleLine().withoutHeader())
                                                        : e->getStringAttribute("val");
    return std::nullopt;
}

void TestHome::writeSettings(const juce::String& text) const
{
    settingsFile().getParentDirectory().createDirectory();
    settingsFile().replaceWithText(text);
}

FakeDevice* FakeDevice::current = nullptr;

FakeDevice::FakeDevice(int ins, int outs, double sampleRate, int blockSize)
    : juce::AudioIODevice("Fake Device", "Fake"), inputs(ins), outputs(outs), rate(sampleRate), block(blockSize)
{
    // Only the destructor clears current, and only while it still points here, so an older device
    // dying leaves a newer one current.
    current = this;
}

FakeDevice::~FakeDevice()
{
    // Stopping first means the callback gets audioDeviceStopped before the device goes away.
    close();
    if (current == this)
        current = nullptr;
}

juce::StringArray FakeDevice::names(const char* prefix, int count)
{
    juce::StringArray result;
    for (int i = 0; i < count; ++i)
        result.add(juce::String(prefix) + " " + juce::String(i + 1));
    return result;
}

juce::String FakeDevice::open(const juce::BigInteger& inputChannels, const juce::BigInteger& outputChannels, double, int)
{
    if (onOpen)
        onOpen();
    activeInputs = inputChannels;
    // Clears requested bits at or above the channel count. With inputs 2 and bits 0 to 3 set, the
    // range starts at 2 with length 3+1-2=2, leaving bits 0 and 1.
    activeInputs.setRange(inputs, juce::jmax(0, activeInputs.getHighestBit() + 1 - inputs), false);
    activeOutputs = outputChannels;
    activeOutputs.setRange(outputs, juce::jmax(0, activeOutputs.getHighestBit() + 1 - outputs), false);
    opened = true;
    return {};
}

void FakeDevice::close()
{
    stop();
    opened = false;
}

void FakeDevice::start(juce::AudioIODeviceCallback* newCallback)
{
    // A second start while a callback runs is ignored.
    if (newCallback == nullptr || callback != nullptr)
        return;
    newCallback->audioDeviceAboutToStart(this);
    callback = newCallback;
}

void FakeDevice::stop()
{
    // The callback is cleared before it is notified, so a repeated stop does nothing.
    if (auto* old = std::exchange(callback, nullptr))
        old->audioDeviceStopped();
}

std::vector<std::vector<float>> FakeDevice::drive(const std::vector<std::vector<float>>& inputBlock, int numSamples)
{
    std::vector<const float*> ins;
    for (const auto& channel : inputBlock)
        ins.push_back(channel.data());

    // Each output is prefilled with 0.5, so samples the callback leaves untouched read 0.5.
    std::vector<std::vector<float>> outs((size_t) activeOutputs.countNumberOfSetBits(), std::vector<float>((size_t) numSamples, 0.5f));
    std::vector<float*> outPointers;
    for (auto& channel : outs)
        outPointers.push_back(channel.data());

    if (callback != nullptr)
        callback->audioDeviceIOCallbackWithContext(ins.data(), (int) ins.size(), outPointers.data(), (int) outPointers.size(),
                                                   numSamples, {});
    return outs;
}

FakeDeviceType::FakeDeviceType(int ins, int outs, double sampleRate, int blockSize)
    : juce::AudioIODeviceType("Fake"), inputs(ins), outputs(outs), rate(sampleRate), block(blockSize)
{
}

juce::AudioIODevice* FakeDeviceType::createDevice(const juce::String&, const juce::String&)
{
    auto* device = new FakeDevice(inputs, outputs, rate, block);
    // Each device copies the hook as it is at creation; later changes to the type's onOpen do not
    // reach existing devices.
    device->onOpen = onOpen;
    return device;
}
} // namespace vy::standalone::test
