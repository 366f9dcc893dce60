#pragma once

#include <memory>

#include "../abi/Clap.h"
#include "EventFifo.h"
#include "ParamTable.h"

namespace clapwrap
{
// The gestures the host has been told of, as the host's event lists saw
// them: while one is open, every process call's output carries the
// parameter's value, also while the user holds the control still, so that
// a host that records automation block by block writes the whole movement
// and not only the blocks in which the pointer moved. Used by whoever
// drains the editor's events (process, or flush, which never overlaps it);
// sized once, no allocation after.
class HeldValues
{
public:
    explicit HeldValues(const ParamTable& params);

    // Before a call's events are drained.
    void startCall() noexcept;
    // An event the host's list took.
    void sent(const EventFifo::Item& item) noexcept;
    // After the drain: the value of every open gesture that sent none in this call.
    void repeatOpen(const clap_output_events_t* out) noexcept;

private:
    struct State
    {
        bool open = false;
        bool sentThisCall = false;
        double value = 0.0;
    };

    const ParamTable& params;
    std::unique_ptr<State[]> states;
    int openCount = 0;
};
} // namespace clapwrap
