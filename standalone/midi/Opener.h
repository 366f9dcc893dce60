#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Opens MIDI inputs without letting a device that hangs in its open call
// freeze the program: each device is first opened on a detached probe thread
// and only switched on (on the message thread) once its probe has answered.
// Every device is probed at once, beside the others, since each opens through
// a sequencer client of its own: one that hangs holds no other back. Only a
// device already on its way gets no second probe. Plain C++: the framework
// is reached only through the hooks in Host.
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
        opening, // its probe is out and under the limit
        silent,  // its probe passed the limit and has not answered
        waiting, // asked for again while a probe given up on still hangs:
                 // it is tried again once that probe ends
        failed   // its open failed: still wanted, and saved, until the
                 // user gives it up
    };

    explicit Opener(Host hooks);

    // Starts a probe for each saved input that is present. A saved input is
    // the present device of its name and identifier, else the present device
    // of its name (plugged into another port since): never another device
    // that took its identifier, as identifiers move up when a device before
    // them is unplugged. The saved output is only kept, to be written back:
    // the effect makes no MIDI.
    void start(const std::vector<Device>& savedInputs, const Device& savedOutput);

    // One poll while a probe is out. Returns whether a probe is out afterwards.
    bool tick();

    // Whether there is anything left to poll for: a device given up on is
    // not, even while its probe hangs.
    bool probing() const { return ! requests.empty(); }
    // Whether a probe is out that has not yet passed the limit: its device
    // may still be named in the note.
    bool anyOpening() const;

    // The user switches a present input on or off (message thread). Off, a
    // saved device is no longer written back, even while its probe hangs.
    void request(const Device& present);
    void withdraw(const std::string& openId);
    State stateOf(const std::string& openId) const;

    // The devices wanted and not on (opening, not answering, waiting or
    // failed), each by the identifier it opens with and the entries to write
    // back for it.
    struct OnItsWay
    {
        std::string openId;
        std::vector<Device> saved;
    };
    std::vector<OnItsWay> onItsWay() const;

    // The saved inputs not switched on (missing, failed, or never reached),
    // in saved order, and the saved output, which is never opened.
    const std::vector<Device>& unopenedInputs() const { return wanted; }
    const Device& unopenedOutput() const { return savedOutput; }
    // The saved inputs that no present device matched, in saved order.
    const std::vector<Device>& absentInputs() const { return absent; }

    // Probe threads started and not yet returned from their open call.
    static std::atomic<int>& outstanding();

private:
    Host host;
    std::vector<Device> wanted;
    std::vector<Device> absent;
    Device savedOutput;

    // One present device to open, with its probe.
    struct Request
    {
        Item item;
        // The saved entries it stands for (one device may be saved twice,
        // under an old identifier and its present one), or the device as
        // listed when the user asked for it.
        std::vector<Device> saved;
        std::shared_ptr<Probe> probe;
        // A probe given up on that still hangs: the device is tried again
        // once it ends (the open it hangs in holds the device meanwhile).
        std::shared_ptr<Probe> before;
        double startMs = 0.0;
        bool slow = false; // its probe passed the limit
    };

    // A probe given up on. Only its thread keeps it: it ends, and closes
    // what it opened, on its own, and nothing polls it.
    struct GivenUp
    {
        std::string openId;
        std::weak_ptr<Probe> probe;
    };

    std::vector<Request> requests;
    // Requests whose open (or switch-on) failed; their probes are done.
    std::vector<Request> failed;
    std::vector<GivenUp> givenUp;
    std::vector<std::string> silent;

    Request* find(const std::string& openId);
    Request* findFailed(const std::string& openId);
    // The probe of a device given up on, while it still hangs.
    std::shared_ptr<Probe> stillHanging(const std::string& openId);
    void launch(Request& r);
    // One tick of a request: true once it has answered and was dealt with
    // (and released), false while it waits.
    bool settle(Request& r);
    // Whether the device is on; the probe's handle is released either way.
    bool switchOn(const Request& r);
    // Its saved entries are no longer written back.
    void forget(const Request& r);
    // Its name enters the note, or leaves it if it was there.
    void silence(const Request& r);
    void unsilence(const Request& r);
    void updateNote();
};

// The text of the device note for the given silent devices; empty when no
// device is silent.
std::string silentNote(const std::vector<std::string>& silentNames);
} // namespace vy::standalone::midi
