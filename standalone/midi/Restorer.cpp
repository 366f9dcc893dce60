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
    if (queue.empty())
    {
        probe = nullptr;
        return;
    }

    current = queue.front();
    queue.erase(queue.begin());

    probe = std::make_shared<Probe>();
    slow = false;
    startMs = host.now ? host.now() : 0.0;
    outstanding().fetch_add(1);

    // The task owns copies of everything it touches, so it may outlive the
    // restorer. It lets go of the device before it stops counting as
    // outstanding: once the count is 0 the program may run its static
    // destructors, and closing a device after that would touch a framework
    // that is already gone.
    auto task = [p = probe, item = current, open = host.open]() mutable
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
}

bool Restorer::tick()
{
    if (probe == nullptr)
        return false;

    if (probe->done.load(std::memory_order_acquire))
    {
        if (audioReady)
        {
            // A slow device that came up after all leaves the note; one whose
            // open failed stays in it, since it really was skipped.
            if (switchOn() && slow)
            {
                silent.erase(std::remove(silent.begin(), silent.end(), current.name), silent.end());
                updateNote();
            }

            startNext();
        }
    }
    else if (! slow && (host.now ? host.now() : 0.0) - startMs > slowAfterMs)
    {
        slow = true;
        if (std::find(silent.begin(), silent.end(), current.name) == silent.end())
            silent.push_back(current.name);
        updateNote();
    }

    return probe != nullptr;
}

bool Restorer::switchOn()
{
    auto& handle = probe->handle;
    const bool ok = handle != nullptr && host.enable && host.enable(current, handle);

    if (ok)
    {
        if (current.isOutput)
            savedOutput = {};
        else
        {
            const Device done { current.name, current.identifier };
            wanted.erase(std::remove(wanted.begin(), wanted.end(), done), wanted.end());
        }
    }

    handle = nullptr;
    probe = nullptr;
    return ok;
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
