#include "midi/Opener.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace vy::standalone::midi
{
namespace
{
// A device whose identifier changed since the last run (re-plugged into
// another port) is still found by its name.
const Device* findPresent(const std::vector<Device>& present, const Device& saved)
{
    for (const auto& d : present)
        if (d.identifier == saved.identifier)
            return &d;

    for (const auto& d : present)
        if (d.name == saved.name)
            return &d;

    return nullptr;
}
} // namespace

Opener::Opener(Host hooks) : host(std::move(hooks)) {}

std::atomic<int>& Opener::outstanding()
{
    static std::atomic<int> count { 0 };
    return count;
}

void Opener::start(const std::vector<Device>& savedInputs, const Device& output)
{
    savedOutput = output;
    wanted = savedInputs;
    const auto available = host.listInputs ? host.listInputs() : std::vector<Device> {};

    for (const auto& saved : savedInputs)
        if (const auto* found = findPresent(available, saved); found != nullptr && ! found->identifier.empty())
        {
            Request r;
            r.item = { saved.name, saved.identifier, found->identifier };
            r.queued = true;
            requests.push_back(std::move(r));
        }

    startNextInTurn();
}

void Opener::startNextInTurn()
{
    for (const auto& r : requests)
        if (r.queued && r.probe != nullptr)
            return;

    for (auto& r : requests)
        if (r.queued)
        {
            launch(r);
            return;
        }
}

void Opener::launch(Request& r)
{
    auto started = std::make_shared<Probe>();
    outstanding().fetch_add(1);

    // The task owns copies of everything it touches, so it may outlive the
    // opener. It lets go of the device before it stops counting as
    // outstanding: once the count is 0 the program may run its static
    // destructors, and closing a device after that would touch a framework
    // that is already gone.
    auto task = [p = started, item = r.item, open = host.open]() mutable
    {
        {
            auto handle = open ? open(item) : std::shared_ptr<void> {};
            p->handle = std::move(handle);
            p->done.store(true, std::memory_order_release);
            p = nullptr;
            open = nullptr;
        }
        outstanding().fetch_sub(1);
    };

    r.probe = started;
    r.slow = false;
    r.startMs = host.now ? host.now() : 0.0;

    if (host.spawn)
        host.spawn(r.item, std::move(task));
    else
        std::thread(std::move(task)).detach();
}

bool Opener::tick()
{
    bool answered = false;
    for (auto r = requests.begin(); r != requests.end();)
    {
        if (r->probe != nullptr && settle(*r))
        {
            r = requests.erase(r);
            answered = true;
        }
        else
            ++r;
    }

    // The saved devices wait behind a silent one of theirs.
    if (answered)
        startNextInTurn();

    return probing();
}

bool Opener::settle(Request& r)
{
    if (! r.probe->done.load(std::memory_order_acquire))
    {
        if (! r.slow && (host.now ? host.now() : 0.0) - r.startMs > slowAfterMs)
        {
            r.slow = true;
            if (std::find(silent.begin(), silent.end(), r.item.name) == silent.end())
                silent.push_back(r.item.name);
            updateNote();
        }
        return false;
    }

    const bool on = r.wanted && switchOn(r.item, r.probe->handle);
    r.probe->handle = nullptr;
    r.probe = nullptr;
    // A slow device that came up after all (or that the user no longer
    // wants) leaves the note; one whose open failed stays in it, since it
    // really was skipped.
    if ((on || ! r.wanted) && r.slow)
    {
        silent.erase(std::remove(silent.begin(), silent.end(), r.item.name), silent.end());
        updateNote();
    }
    return true;
}

bool Opener::switchOn(const Item& item, std::shared_ptr<void>& handle)
{
    const bool ok = handle != nullptr && host.enable && host.enable(item, handle);
    if (ok)
        forget(item);
    handle = nullptr;
    return ok;
}

void Opener::forget(const Item& item)
{
    const Device saved { item.name, item.identifier };
    wanted.erase(std::remove(wanted.begin(), wanted.end(), saved), wanted.end());
}

void Opener::request(const Device& present)
{
    for (auto& r : requests)
        if (r.item.openId == present.identifier)
        {
            r.wanted = true;
            // A saved device still waiting its turn goes ahead, and is
            // switched on as the saved device.
            if (r.probe == nullptr)
            {
                r.queued = false;
                launch(r);
                updateNote(); // fewer wait behind
            }
            return;
        }

    Request r;
    r.item = { present.name, present.identifier, present.identifier };
    requests.push_back(std::move(r));
    launch(requests.back());
}

void Opener::withdraw(const std::string& openId)
{
    // One waiting its turn is dropped; one out lets go of its device when it
    // answers.
    for (auto r = requests.begin(); r != requests.end();)
    {
        if (r->item.openId != openId)
        {
            ++r;
            continue;
        }
        forget(r->item);
        if (r->probe == nullptr)
            r = requests.erase(r);
        else
        {
            r->wanted = false;
            ++r;
        }
    }
}

Opener::State Opener::stateOf(const std::string& openId) const
{
    for (const auto& r : requests)
        if (r.item.openId == openId && r.wanted)
            return r.slow ? State::silent : State::opening;
    return State::idle;
}

size_t Opener::waitingTurn() const
{
    return (size_t) std::count_if(requests.begin(), requests.end(),
                                  [](const Request& r) { return r.queued && r.probe == nullptr; });
}

void Opener::updateNote()
{
    if (host.note)
        host.note(silentNote(silent, waitingTurn()));
}

std::string silentNote(const std::vector<std::string>& silentNames, size_t waiting)
{
    const auto k = silentNames.size();
    if (k == 0)
        return {};

    const bool one = k == 1;
    std::string text = one ? "MIDI device " : "MIDI devices ";

    for (size_t i = 0; i < k; ++i)
        text += (i > 0 ? ", \"" : "\"") + silentNames[i] + "\"";

    text += " did not answer, so ";
    text += one ? "it was" : "they were";
    text += " skipped";

    if (waiting > 0)
        text += " (" + std::to_string(waiting) + " more " + (waiting == 1 ? "waits" : "wait") + " behind)";

    text += ". Unplug ";
    text += one ? "it" : "them";
    text += " and plug back in, then restart the app.";
    return text;
}
} // namespace vy::standalone::midi
