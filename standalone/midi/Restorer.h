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

    // An input the user switched on: opened on a probe of its own, beside
    // the queue, so that a device hanging in the queue keeps no other waiting.
    struct Request
    {
        Item item;
        std::shared_ptr<Probe> probe; // null until started
        double startMs = 0.0;
        bool slow = false;
        bool wanted = true; // false: the device is let go when it answers
    };

    enum class State
    {
        idle,    // nothing asked for the device
        opening, // queued, or its probe is out and under the limit
        silent   // its probe passed the limit and has not answered
    };

    explicit Restorer(Host hooks);

    // Queues the saved devices that are present and starts the first probe.
    void start(const std::vector<Device>& savedInputs, const Device& savedOutput);

    // One poll while a probe is out. Returns whether a probe is out afterwards.
    bool tick();

    // Whether there is anything left to poll for.
    bool probing() const { return probe != nullptr || ! queue.empty() || ! requests.empty(); }

    // Whether a probe is out that has neither answered nor passed the limit.
    // The framework's MIDI layer is not safe to enter from two threads while
    // its client may come and go; a probe blocked in a device's open keeps
    // that client alive, so once it is silent others may go in beside it.
    bool probeLive() const;

    // The user switches a present input on or off (message thread).
    void request(const Device& present);
    void withdraw(const std::string& openId);
    State stateOf(const std::string& openId) const;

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
    bool currentWanted = true; // false: the user switched it off meanwhile
    std::vector<Request> requests;

private:
    void startNext();
    std::shared_ptr<Probe> launch(const Item& item);
    // Whether the device is on; the probe's handle is released either way.
    bool switchOn(const Item& item, std::shared_ptr<void>& handle);
    // One tick of a probe that is out: true once it has answered and was
    // dealt with (and released), false while it waits.
    bool settle(const Item& item, std::shared_ptr<Probe>& out, bool& isSlow, double since, bool wantedIt);
    bool passedLimit(double startMs, const std::string& name);
    void answeredAfterLimit(const std::string& name);
    void pollRequests();
    void updateNote();
};

// The text of the device note for the given silent devices and the number of
// requests still waiting behind them; empty when no device is silent.
std::string silentNote(const std::vector<std::string>& silentNames, size_t waiting);
} // namespace vy::standalone::midi
