#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "../abi/Clap.h"

namespace claphost
{
// A list of CLAP events that serves as the plug-in's input list or as the
// list it pushes its own events to. Reserve before use where a process call
// must not allocate.
class EventList
{
public:
    EventList();
    EventList(const EventList&) = delete; // the lists' records point at this object
    EventList& operator=(const EventList&) = delete;

    void reserve(size_t events);
    void clear();

    void addParamValue(clap_id id, double value, uint32_t time = 0, void* cookie = nullptr);
    void addGesture(clap_id id, bool begin, uint32_t time = 0);
    void add(const clap_event_header_t& event);

    uint32_t size() const { return static_cast<uint32_t>(offsets.size()); }
    const clap_event_header_t* get(uint32_t index) const;

    const clap_input_events_t* input() const { return &in; }
    const clap_output_events_t* output() const { return &out; }

private:
    static constexpr size_t maxEventBytes = 1024;

    std::vector<std::max_align_t> storage;
    std::vector<size_t> offsets;
    size_t used = 0;
    clap_input_events_t in {};
    clap_output_events_t out {};
};
} // namespace claphost
