#include "midi/Opener.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <thread>
#include <utility>

namespace vy::standalone::midi
{
namespace
{
// Which present device each saved input stands for (an index into present,
// or -1): first the device of its name and identifier, then, for those left,
// the device of its name whose identifier changed (re-plugged into another
// port), a device left over before one already matched. A device whose
// identifier alone matches is another device.
std::vector<int> matchPresent(const std::vector<Device>& present, const std::vector<Device>& saved)
{
    std::map<std::pair<std::string, std::string>, int> byBoth;
    std::map<std::string, std::vector<int>> byName;
    for (size_t i = 0; i < present.size(); ++i)
    {
        byBoth.emplace(std::make_pair(present[i].name, present[i].identifier), (int) i);
        byName[present[i].name].push_back((int) i);
    }

    std::vector<int> match(saved.size(), -1);
    std::vector<bool> taken(present.size(), false);
    for (size_t s = 0; s < saved.size(); ++s)
        if (const auto found = byBoth.find({ saved[s].name, saved[s].identifier }); found != byBoth.end())
            taken[(size_t) (match[s] = found->second)] = true;

    for (size_t s = 0; s < saved.size(); ++s)
    {
        const auto named = byName.find(saved[s].name);
        if (match[s] >= 0 || named == byName.end())
            continue;
        const auto& candidates = named->second;
        const auto free = std::find_if(candidates.begin(), candidates.end(), [&](int i) { return ! taken[(size_t) i]; });
        match[s] = free != candidates.end() ? *free : candidates.front();
        taken[(size_t) match[s]] = true;
    }
    return match;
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
    const auto match = matchPresent(available, savedInputs);

    // One request per present device (one device may be saved twice).
    std::map<std::string, size_t> requestOf;
    for (size_t i = 0; i < savedInputs.size(); ++i)
    {
        const auto& saved = savedInputs[i];
        if (match[i] < 0)
        {
            absent.push_back(saved);
            continue;
        }
        const auto& found = available[(size_t) match[i]];
        if (found.identifier.empty())
        {
            absent.push_back(saved);
            continue;
        }
        if (const auto r = requestOf.find(found.identifier); r != requestOf.end())
        {
            requests[r->second].saved.push_back(saved);
            continue;
        }
        requestOf[found.identifier] = requests.size();
        Request r;
        r.item = { saved.name, saved.identifier, found.identifier };
        r.saved = { saved };
        requests.push_back(std::move(r));
    }

    for (auto& r : requests)
        launch(r);
}

Opener::Request* Opener::find(const std::string& openId)
{
    const auto r = std::find_if(requests.begin(), requests.end(), [&](const Request& q) { return q.item.openId == openId; });
    return r != requests.end() ? &*r : nullptr;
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
    for (auto r = requests.begin(); r != requests.end();)
        r = settle(*r) ? requests.erase(r) : std::next(r);
    return probing();
}

bool Opener::anyOpening() const
{
    return std::any_of(requests.begin(), requests.end(), [](const Request& r) { return r.before == nullptr && ! r.slow; });
}

Opener::Request* Opener::findFailed(const std::string& openId)
{
    const auto r = std::find_if(failed.begin(), failed.end(), [&](const Request& q) { return q.item.openId == openId; });
    return r != failed.end() ? &*r : nullptr;
}

bool Opener::settle(Request& r)
{
    if (r.before != nullptr)
    {
        // The device is free again: what the old probe got is let go, and
        // the device is tried anew.
        if (r.before->done.load(std::memory_order_acquire))
        {
            r.before = nullptr;
            launch(r);
        }
        return false;
    }

    if (! r.probe->done.load(std::memory_order_acquire))
    {
        if (! r.slow && (host.now ? host.now() : 0.0) - r.startMs > slowAfterMs)
        {
            r.slow = true;
            silence(r);
        }
        return false;
    }

    const bool on = switchOn(r);
    r.probe->handle = nullptr;
    r.probe = nullptr;
    // A slow device that came up after all leaves the note; one whose open
    // failed stays in it, since it really was skipped. It stays wanted, and
    // saved, until the user gives it up.
    if (on)
        unsilence(r);
    else
        failed.push_back(r);
    return true;
}

bool Opener::switchOn(const Request& r)
{
    auto& handle = r.probe->handle;
    const bool ok = handle != nullptr && host.enable && host.enable(r.item, handle);
    if (ok)
        forget(r);
    handle = nullptr;
    return ok;
}

void Opener::forget(const Request& r)
{
    for (const auto& saved : r.saved)
        wanted.erase(std::remove(wanted.begin(), wanted.end(), saved), wanted.end());
}

void Opener::silence(const Request& r)
{
    if (std::find(silent.begin(), silent.end(), r.item.name) == silent.end())
        silent.push_back(r.item.name);
    updateNote();
}

void Opener::unsilence(const Request& r)
{
    if (! r.slow)
        return;
    silent.erase(std::remove(silent.begin(), silent.end(), r.item.name), silent.end());
    updateNote();
}

void Opener::request(const Device& present)
{
    // A device already on its way gets no second probe: one that hangs
    // would only hang again. One whose open failed is tried anew.
    if (find(present.identifier) != nullptr)
        return;
    failed.erase(std::remove_if(failed.begin(), failed.end(), [&](const Request& q) { return q.item.openId == present.identifier; }),
                 failed.end());

    Request r;
    r.item = { present.name, present.identifier, present.identifier };
    r.saved = { present };
    r.before = stillHanging(present.identifier);
    requests.push_back(std::move(r));
    if (requests.back().before == nullptr)
        launch(requests.back());
}

std::shared_ptr<Opener::Probe> Opener::stillHanging(const std::string& openId)
{
    std::shared_ptr<Probe> hanging;
    givenUp.erase(std::remove_if(givenUp.begin(), givenUp.end(),
                                 [&](const GivenUp& g)
                                 {
                                     auto p = g.probe.lock();
                                     if (p == nullptr || p->done.load(std::memory_order_acquire))
                                         return true;
                                     if (g.openId == openId)
                                         hanging = std::move(p);
                                     return false;
                                 }),
                  givenUp.end());
    return hanging;
}

void Opener::withdraw(const std::string& openId)
{
    // Its probe may hang for good: the device is given up now and no longer
    // polled; the probe's thread lets go of it when (if ever) it answers.
    if (auto* f = findFailed(openId))
    {
        forget(*f);
        unsilence(*f);
        failed.erase(failed.begin() + (f - failed.data()));
    }
    const auto r = std::find_if(requests.begin(), requests.end(), [&](const Request& q) { return q.item.openId == openId; });
    if (r == requests.end())
        return;

    forget(*r);
    unsilence(*r);
    const auto& hanging = r->before != nullptr ? r->before : r->probe;
    if (hanging != nullptr && ! hanging->done.load(std::memory_order_acquire))
        givenUp.push_back({ openId, hanging });
    requests.erase(r);
}

Opener::State Opener::stateOf(const std::string& openId) const
{
    for (const auto& r : requests)
        if (r.item.openId == openId)
            return r.before != nullptr ? State::waiting : r.slow ? State::silent : State::opening;
    for (const auto& r : failed)
        if (r.item.openId == openId)
            return State::failed;
    return State::idle;
}

std::vector<Opener::OnItsWay> Opener::onItsWay() const
{
    std::vector<OnItsWay> devices;
    for (const auto* list : { &requests, &failed })
        for (const auto& r : *list)
            devices.push_back({ r.item.openId, r.saved });
    return devices;
}

void Opener::updateNote()
{
    if (host.note)
        host.note(silentNote(silent));
}

std::string silentNote(const std::vector<std::string>& silentNames)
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
    text += " skipped. Unplug ";
    text += one ? "it" : "them";
    text += " and plug back in, then restart the app.";
    return text;
}
} // namespace vy::standalone::midi
