#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Re-opens the MIDI devices of the last run without letting a device that
// hangs in its open call freeze the program: each device is first opened on a
// detached probe thread, one at a time, and only switched on (on the message
// thread) once its probe has answered. Plain C++: the framework is reached
// only through the hooks in Host.
namespace vy::standalone::midi
{
struct Device
{
    std::string name;
    std::string identifier;

    bool operator==(const Device& other) const { return name == other.name && identifier == other.identifier; }
    bool operator!=(const Device& other) const { return ! (*this == other); }
};

// One open request.
struct Item
{
    std::string name;       // as saved
    std::string identifier; // as saved
    std::string openId;     // the identifier of the present device that matched
    bool isOutput = false;
};

struct Host
{
    std::function<std::vector<Device>()> listInputs;
    std::function<std::vector<Device>()> listOutputs;
    // Runs on the probe thread; returns the opened device, or null.
    std::function<std::shared_ptr<void>(const Item&)> open;
    // Runs a probe task; when empty, each task gets its own detached thread.
    std::function<void(std::function<void()>)> spawn;
    // Message thread: switches the device on; may release the probe's handle.
    std::function<bool(const Item&, std::shared_ptr<void>& handle)> enable;
    std::function<void(const std::string&)> note;
    std::function<double()> now; // milliseconds
};

class Restorer
{
public:
    struct Probe
    {
        std::atomic<bool> done { false };
        std::shared_ptr<void> handle; // written before done is set
    };

    static constexpr double slowAfterMs = 1000.0;

    explicit Restorer(Host hooks);

    // Queues the saved devices that are present and starts the first probe.
    void start(const std::vector<Device>& savedInputs, const Device& savedOutput);

    // One poll while a probe is out. Returns whether a probe is out afterwards.
    bool tick();

    bool probing() const { return probe != nullptr; }

    // Probe threads started and not yet returned from their open call.
    static std::atomic<int>& outstanding();

    Host host;
    bool audioReady = false;
    std::vector<Device> available;
    std::vector<Device> wanted;
    Device savedOutput;
    std::vector<Item> queue;
    Item current;
    std::shared_ptr<Probe> probe;
    bool slow = false;
    double startMs = 0.0;
    std::vector<std::string> silent;

private:
    void startNext();
    bool switchOn(); // whether the device is on
    void updateNote();
};

// The text of the device note for the given silent devices and the number of
// requests still waiting behind them; empty when no device is silent.
std::string silentNote(const std::vector<std::string>& silentNames, size_t waiting);
} // namespace vy::standalone::midi
