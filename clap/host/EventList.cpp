/*
 * Keeps CLAP events in one growing buffer of slots and exposes it both as a clap_input_events_t
 * for the plug-in to read and as a clap_output_events_t for it to push into. Each event is copied
 * whole, starting on a slot boundary, and offsets records each event's first slot in order of
 * arrival. clear forgets the events but keeps the memory, so after reserve a process loop need not
 * allocate.
 */
#include "EventList.h"

#include <cstddef>
#include <cstring>

namespace claphost
{
namespace
{
// The slot size keeps every stored event aligned for any of its fields; slotsFor rounds up, so
// with 16-byte slots a 40-byte event takes 3 slots.
constexpr size_t slot = sizeof(std::max_align_t);
size_t slotsFor(size_t bytes) { return (bytes + slot - 1) / slot; }
} // namespace

EventList::EventList()
{
    in.ctx = this;
    in.size = [](const clap_input_events_t* l) { return static_cast<const EventList*>(l->ctx)->size(); };
    in.get = [](const clap_input_events_t* l, uint32_t i) { return static_cast<const EventList*>(l->ctx)->get(i); };
    out.ctx = this;
    out.try_push = [](const clap_output_events_t* l, const clap_event_header_t* e)
    {
        // Rejects a null event, a size too small for a header, and a size above maxEventBytes.
        if (e == nullptr || e->size < sizeof(clap_event_header_t) || e->size > maxEventBytes)
            return false;
        static_cast<EventList*>(l->ctx)->add(*e);
        return true;
    };
}

void EventList::reserve(size_t events)
{
    storage.reserve(events * slotsFor(sizeof(clap_event_param_value_t)));
    offsets.reserve(events);
}

void EventList::clear()
{
    offsets.clear();
    used = 0;
}

void EventList::add(const clap_event_header_t& event)
{
    // The event is copied by its size from the header's address, so the header must begin the full
    // event record. Growing storage can move it, so any pointer an earlier get returned is stale
    // after an add.
    const size_t slots = slotsFor(event.size);
    if (storage.size() < used + slots)
        storage.resize(used + slots);
    std::memcpy(storage.data() + used, &event, event.size);
    offsets.push_back(used);
    used += slots;
}

void EventList::addParamValue(clap_id id, double value, uint32_t time, void* cookie)
{
    clap_event_param_value_t ev {};
    ev.header = { sizeof(ev), time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0 };
    ev.param_id = id;
    ev.cookie = cookie;
    // Sets note, port, channel and key to -1, the wildcard for all.
    ev.note_id = -1;
    ev.port_index = -1;
    ev.channel = -1;
    ev.key = -1;
    ev.value = value;
    add(ev.header);
}

void EventList::addGesture(clap_id id, bool begin, uint32_t time)
{
    clap_event_param_gesture_t ev {};
    ev.header = { sizeof(ev), time, CLAP_CORE_EVENT_SPACE_ID,
                  static_cast<uint16_t>(begin ? CLAP_EVENT_PARAM_GESTURE_BEGIN : CLAP_EVENT_PARAM_GESTURE_END), 0 };
    ev.param_id = id;
    add(ev.header);
}

const clap_event_header_t* EventList::get(uint32_t index) const
{
    // An index past the end gives null.
    if (index >= offsets.size())
        return nullptr;
    return reinterpret_cast<const clap_event_header_t*>(storage.data() + offsets[index]);
}
} // namespace claphost
