/*
 * Keeps, for each parameter, whether a gesture the host was told of is still open and the last
 * value it carried, so that process can repeat that value in blocks where the editor sent none.
 * sendToHost calls startCall, then sent for each event the host's list took, then repeatOpen.
 * openCount lets the first and last of these return at once when no gesture is open.
 */
#include "HeldValues.h"

namespace clapwrap
{
HeldValues::HeldValues(const ParamTable& table) : params(table), states(std::make_unique<State[]>(table.count())) {}

void HeldValues::startCall() noexcept
{
    if (openCount == 0)
        return;
    for (uint32_t i = 0; i < params.count(); ++i)
        states[i].sentThisCall = false;
}

void HeldValues::sent(const EventFifo::Item& item) noexcept
{
    const auto* e = params.find(item.id);
    if (e == nullptr)
        return;
    auto& s = states[(size_t) params.indexOf(*e)];
    switch (item.type)
    {
        case CLAP_EVENT_PARAM_GESTURE_BEGIN:
            // The open check keeps a repeated begin from counting twice, so openCount stays equal
            // to the number of open states.
            if (!s.open)
                ++openCount;
            s.open = true;
            // Until the gesture's first value, the value the host has.
            s.value = ParamTable::fromNormalised(*e, e->param->getValue());
            s.sentThisCall = false;
            break;
        case CLAP_EVENT_PARAM_GESTURE_END:
            if (s.open)
                --openCount;
            s.open = false;
            break;
        case CLAP_EVENT_PARAM_VALUE:
            s.value = item.value;
            s.sentThisCall = true;
            break;
        default: break;
    }
}

void HeldValues::repeatOpen(const clap_output_events_t* out) noexcept
{
    if (openCount == 0)
        return;
    for (uint32_t i = 0; i < params.count(); ++i)
    {
        const auto& s = states[i];
        if (s.open && !s.sentThisCall)
            EventFifo::pushTo(out, { CLAP_EVENT_PARAM_VALUE, params.at(i)->id, s.value });
    }
}
} // namespace clapwrap
