#pragma once

#include <set>

// The framework's VST3 client (JUCE 7.0.5) counts, in a std::multiset, the
// editors attached to each run loop of the host, and when an editor closes
// erases by value: every entry of that loop goes at once. A host that gives
// all editors one loop (Ardour does) then takes the framework's descriptors
// off its loop while other editors are still open, and those freeze: no X
// events, timers or repaints any more. The client's one multiset becomes this
// count, whose erase by value takes one entry, as a count should. Included
// only by the client's own source, before it.
namespace tarnwick::vst3
{
template <typename Key>
class RunLoopCount : public std::multiset<Key>
{
public:
    using std::multiset<Key>::erase;

    typename std::multiset<Key>::size_type erase(const Key& key)
    {
        const auto it = this->find(key);
        if (it == this->end())
            return 0;
        std::multiset<Key>::erase(it);
        return 1;
    }
};
} // namespace tarnwick::vst3

// The client names the type std::multiset; no other code of the client, the
// framework or the SDK uses that name.
namespace std
{
template <typename Key>
using tarnwick_run_loop_count = ::tarnwick::vst3::RunLoopCount<Key>;
} // namespace std
#define multiset tarnwick_run_loop_count
