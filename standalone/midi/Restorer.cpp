#include "midi/Restorer.h"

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

Restorer::Restorer(Host hooks) : host(std::move(hooks)) {}

std::atomic<int>& Restorer::outstanding()
{
    static std::atomic<int> count { 0 };
    return count;
}

void Restorer::start(const std::vector<Device>& savedInputs, const Device& output)
{
    savedOutput = output;
    available = host.listInputs ? host.listInputs() : std::vector<Device> {};
    wanted = savedInputs;

    for (const auto& saved : savedInputs)
        if (const auto* found = findPresent(available, saved); found != nullptr && ! found->identifier.empty())
            queue.push_back({ saved.name, saved.identifier, found->identifier, false });

    if (! savedOutput.name.empty() || ! savedOutput.identifier.empty())
    {
        const auto outputs = host.listOutputs ? host.listOutputs() : std::vector<Device> {};
        if (const auto* found = findPresent(outputs, savedOutput); found != nullptr && ! found->identifier.empty())
            queue.push_back({ savedOutput.name, savedOutput.identifier, found->identifier, true });
    }

    startNext();
}

void Restorer::startNext()
{
    probe = nullptr;
    if (queue.empty() || probeLive())
        return;

    current = queue.front();
    queue.erase(queue.begin());
    currentWanted = true;

    slow = false;
    startMs = host.now ? host.now() : 0.0;
    probe = launch(current);
}

std::shared_ptr<Restorer::Probe> Restorer::launch(const Item& item)
{
    auto started = std::make_shared<Probe>();
    outstanding().fetch_add(1);

    // The task owns copies of everything it touches, so it may outlive the
    // restorer. It lets go of the device before it stops counting as
    // outstanding: once the count is 0 the program may run its static
    // destructors, and closing a device after that would touch a framework
    // that is already gone.
    auto task = [p = started, item, open = host.open]() mutable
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

    if (host.spawn)
        host.spawn(std::move(task));
    else
        std::thread(std::move(task)).detach();

    return started;
}

bool Restorer::tick()
{
    if (probe != nullptr && settle(current, probe, slow, startMs, currentWanted))
        startNext();

    pollRequests();

    // The queue waits while another probe is live, and behind a silent one.
    if (probe == nullptr)
        startNext();

    return probing();
}

bool Restorer::settle(const Item& item, std::shared_ptr<Probe>& out, bool& isSlow, double since, bool wantedIt)
{
    if (! out->done.load(std::memory_order_acquire))
    {
        if (! isSlow && passedLimit(since, item.name))
            isSlow = true;
        return false;
    }

    // An answered probe keeps its device open until the audio runs.
    if (! audioReady)
        return false;

    const bool on = wantedIt && switchOn(item, out->handle);
    out->handle = nullptr;
    out = nullptr;
    // A slow device that came up after all (or that the user no longer
    // wants) leaves the note; one whose open failed stays in it, since it
    // really was skipped.
    if ((on || ! wantedIt) && isSlow)
        answeredAfterLimit(item.name);
    return true;
}

bool Restorer::passedLimit(double since, const std::string& name)
{
    if ((host.now ? host.now() : 0.0) - since <= slowAfterMs)
        return false;

    if (std::find(silent.begin(), silent.end(), name) == silent.end())
        silent.push_back(name);
    updateNote();
    return true;
}

void Restorer::answeredAfterLimit(const std::string& name)
{
    silent.erase(std::remove(silent.begin(), silent.end(), name), silent.end());
    updateNote();
}

bool Restorer::switchOn(const Item& item, std::shared_ptr<void>& handle)
{
    const bool ok = handle != nullptr && host.enable && host.enable(item, handle);

    if (ok)
    {
        if (item.isOutput)
            savedOutput = {};
        else
        {
            const Device done { item.name, item.identifier };
            wanted.erase(std::remove(wanted.begin(), wanted.end(), done), wanted.end());
        }
    }

    handle = nullptr;
    return ok;
}

void Restorer::pollRequests()
{
    for (auto r = requests.begin(); r != requests.end();)
    {
        if (r->probe != nullptr && settle(r->item, r->probe, r->slow, r->startMs, r->wanted))
            r = requests.erase(r);
        else
            ++r;
    }

    // One live probe at a time; a silent one keeps no request waiting.
    for (auto& r : requests)
    {
        if (probeLive())
            break;
        if (r.probe == nullptr)
        {
            r.startMs = host.now ? host.now() : 0.0;
            r.probe = launch(r.item);
        }
    }
}

bool Restorer::probeLive() const
{
    const auto live = [](const std::shared_ptr<Probe>& p, bool isSlow)
    { return p != nullptr && ! isSlow && ! p->done.load(std::memory_order_acquire); };

    if (live(probe, slow))
        return true;
    return std::any_of(requests.begin(), requests.end(), [&](const Request& r) { return live(r.probe, r.slow); });
}

void Restorer::request(const Device& present)
{
    const auto& id = present.identifier;
    if (probe != nullptr && ! current.isOutput && current.openId == id)
    {
        currentWanted = true;
        return;
    }

    for (auto& r : requests)
        if (r.item.openId == id)
        {
            r.wanted = true;
            return;
        }

    // A saved device still waiting in the queue goes ahead of it, and is
    // switched on as the saved device.
    Item item { present.name, id, id, false };
    for (auto q = queue.begin(); q != queue.end(); ++q)
        if (! q->isOutput && q->openId == id)
        {
            item = *q;
            queue.erase(q);
            updateNote(); // fewer wait behind
            break;
        }

    Request r;
    r.item = item;
    requests.push_back(std::move(r));
    pollRequests();
}

void Restorer::withdraw(const std::string& openId)
{
    const auto forget = [this](const Item& item)
    { wanted.erase(std::remove(wanted.begin(), wanted.end(), Device { item.name, item.identifier }), wanted.end()); };

    if (probe != nullptr && ! current.isOutput && current.openId == openId)
    {
        currentWanted = false;
        forget(current);
    }

    for (auto q = queue.begin(); q != queue.end();)
        if (! q->isOutput && q->openId == openId)
        {
            forget(*q);
            q = queue.erase(q);
        }
        else
            ++q;

    // A request not yet started is dropped; a started one lets go of its
    // device when it answers.
    requests.erase(std::remove_if(requests.begin(), requests.end(), [&](const Request& r)
                                  { return r.item.openId == openId && r.probe == nullptr; }),
                   requests.end());
    for (auto& r : requests)
        if (r.item.openId == openId)
        {
            r.wanted = false;
            forget(r.item);
        }
}

Restorer::State Restorer::stateOf(const std::string& openId) const
{
    if (probe != nullptr && ! current.isOutput && current.openId == openId)
        return ! currentWanted ? State::idle : slow ? State::silent : State::opening;

    for (const auto& r : requests)
        if (r.item.openId == openId && r.wanted)
            return r.slow ? State::silent : State::opening;

    for (const auto& q : queue)
        if (! q.isOutput && q.openId == openId)
            return State::opening;

    return State::idle;
}

void Restorer::updateNote()
{
    if (host.note)
        host.note(silentNote(silent, queue.size()));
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
