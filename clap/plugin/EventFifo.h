#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "../abi/Clap.h"

namespace clapwrap
{
// Parameter changes made on the message thread (gesture begin, value, gesture
// end), waiting for the host's next process or flush call. One producer (the
// message thread), one consumer (process or flush, which never overlap); no
// locks and no allocation on either side.
class EventFifo
{
public:
    struct Item
    {
        uint16_t type = CLAP_EVENT_PARAM_VALUE;
        clap_id id = CLAP_INVALID_ID;
        double value = 0.0;
    };

    // False when full: the change is dropped rather than blocking the editor.
    bool push(const Item& item) noexcept
    {
        const auto w = writePos.load(std::memory_order_relaxed);
        if (w - readPos.load(std::memory_order_acquire) == capacity)
            return false;
        items[w % capacity] = item;
        writePos.store(w + 1, std::memory_order_release);
        return true;
    }

    // Hands the waiting items to the host's output list in order, telling
    // sent() of each one the list took. An item the list refuses stays for
    // the next call.
    template <typename OnSent>
    void drainTo(const clap_output_events_t* out, OnSent&& sent) noexcept
    {
        if (out == nullptr || out->try_push == nullptr)
            return;
        auto r = readPos.load(std::memory_order_relaxed);
        const auto w = writePos.load(std::memory_order_acquire);
        for (; r != w; ++r)
        {
            if (!pushTo(out, items[r % capacity]))
                break;
            sent(items[r % capacity]);
        }
        readPos.store(r, std::memory_order_release);
    }

    bool empty() const noexcept
    {
        return readPos.load(std::memory_order_acquire) == writePos.load(std::memory_order_acquire);
    }

    // One item as the host's event.
    static bool pushTo(const clap_output_events_t* out, const Item& item) noexcept
    {
        if (out == nullptr || out->try_push == nullptr)
            return false;
        if (item.type == CLAP_EVENT_PARAM_VALUE)
        {
            clap_event_param_value_t ev {};
            ev.header = { sizeof(ev), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0 };
            ev.param_id = item.id;
            ev.note_id = -1;
            ev.port_index = -1;
            ev.channel = -1;
            ev.key = -1;
            ev.value = item.value;
            return out->try_push(out, &ev.header);
        }
        clap_event_param_gesture_t ev {};
        ev.header = { sizeof(ev), 0, CLAP_CORE_EVENT_SPACE_ID, item.type, 0 };
        ev.param_id = item.id;
        return out->try_push(out, &ev.header);
    }

private:
    static constexpr uint64_t capacity = 1024;
    std::array<Item, capacity> items {};
    std::atomic<uint64_t> writePos { 0 };
    std::atomic<uint64_t> readPos { 0 };
};
} // namespace clapwrap
