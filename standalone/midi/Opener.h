#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Opens MIDI inputs without letting a device that hangs in its open call
// freeze the program: each device is first opened on a detached probe thread
// and only switched on (on the message thread) once its probe has answered.
// The inputs of the last run are probed one at a time, in saved order; one
// the user switches on is probed at once. Plain C++: the framework is reached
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
    std::string name;       // as saved, or as listed when the user asked
    std::string identifier; // as saved, or as listed when the user asked
    std::string openId;     // the identifier of the present device to open
};

struct Host
{
    std::function<std::vector<Device>()> listInputs;
    // Runs on the probe thread; returns the opened device, or null.
    std::function<std::shared_ptr<void>(const Item&)> open;
    // Runs the probe task for the item; when empty, each task gets its own
    // detached thread.
    std::function<void(const Item&, std::function<void()>)> spawn;
    // Message thread: switches the device on; may release the probe's handle.
    std::function<bool(const Item&, std::shared_ptr<void>& handle)> enable;
    std::function<void(const std::string&)> note;
    std::function<double()> now; // milliseconds
};

// Message thread only, but for the probes' own work.
class Opener
{
public:
    struct Probe
    {
        std::atomic<bool> done { false };
        std::shared_ptr<void> handle; // written before done is set
    };

    static constexpr double slowAfterMs = 1000.0;

    enum class State
    {
        idle,    // nothing asked for the device
        opening, // waiting, or its probe is out and under the limit
        silent   // its probe passed the limit and has not answered
    };

    explicit Opener(Host hooks);

    // Queues the saved inputs that are present and starts the first probe.
    // The saved output is only kept, to be written back: the effect makes no
    // MIDI.
    void start(const std::vector<Device>& savedInputs, const Device& savedOutput);

    // One poll while a probe is out. Returns whether a probe is out afterwards.
    bool tick();

    // Whether there is anything left to poll for.
    bool probing() const { return ! requests.empty(); }

    // The user switches a present input on or off (message thread).
    void request(const Device& present);
    void withdraw(const std::string& openId);
    State stateOf(const std::string& openId) const;

    // The saved inputs not switched on (missing, failed, or never reached),
    // in saved order, and the saved output, which is never opened.
    const std::vector<Device>& unopenedInputs() const { return wanted; }
    const Device& unopenedOutput() const { return savedOutput; }

    // Probe threads started and not yet returned from their open call.
    static std::atomic<int>& outstanding();

private:
    Host host;
    std::vector<Device> wanted;
    Device savedOutput;

    // A device to open. The saved ones wait in saved order and are probed one
    // at a time; one the user asked for is probed at once, beside them.
    struct Request
    {
        Item item;
        bool queued = false;          // one of the saved ones, probed in turn
        std::shared_ptr<Probe> probe; // null while it waits its turn
        double startMs = 0.0;
        bool slow = false;  // its probe passed the limit
        bool wanted = true; // false: the device is let go when it answers
    };

    std::vector<Request> requests;
    std::vector<std::string> silent;

    void launch(Request& r);
    // Starts the next saved request unless one of them is out.
    void startNextInTurn();
    // One tick of a started request: true once it has answered and was dealt
    // with (and released), false while it waits.
    bool settle(Request& r);
    // Whether the device is on; the probe's handle is released either way.
    bool switchOn(const Item& item, std::shared_ptr<void>& handle);
    void forget(const Item& item);
    size_t waitingTurn() const;
    void updateNote();
};

// The text of the device note for the given silent devices and the number of
// requests still waiting behind them; empty when no device is silent.
std::string silentNote(const std::vector<std::string>& silentNames, size_t waiting);
} // namespace vy::standalone::midi
