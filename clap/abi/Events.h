#pragma once

// Event records and event lists of the CLAP ABI (the core event space only).

#include "Entry.h"

extern "C" {

static const uint16_t CLAP_CORE_EVENT_SPACE_ID = 0;

struct clap_event_header
{
    uint32_t size; // of the whole event, header included
    uint32_t time; // sample offset inside the block
    uint16_t space_id;
    uint16_t type;
    uint32_t flags;
};
typedef clap_event_header clap_event_header_t;

enum
{
    CLAP_EVENT_IS_LIVE = 1 << 0,
    CLAP_EVENT_DONT_RECORD = 1 << 1,
};

enum
{
    CLAP_EVENT_NOTE_ON = 0,
    CLAP_EVENT_NOTE_OFF = 1,
    CLAP_EVENT_NOTE_CHOKE = 2,
    CLAP_EVENT_NOTE_END = 3,
    CLAP_EVENT_NOTE_EXPRESSION = 4,
    CLAP_EVENT_PARAM_VALUE = 5,
    CLAP_EVENT_PARAM_MOD = 6,
    CLAP_EVENT_PARAM_GESTURE_BEGIN = 7,
    CLAP_EVENT_PARAM_GESTURE_END = 8,
    CLAP_EVENT_TRANSPORT = 9,
    CLAP_EVENT_MIDI = 10,
    CLAP_EVENT_MIDI_SYSEX = 11,
    CLAP_EVENT_MIDI2 = 12,
};

struct clap_event_param_value
{
    clap_event_header_t header;
    clap_id param_id;
    void* cookie;
    int32_t note_id; // -1 for all (wildcards below likewise)
    int16_t port_index;
    int16_t channel;
    int16_t key;
    double value;
};
typedef clap_event_param_value clap_event_param_value_t;

struct clap_event_param_gesture
{
    clap_event_header_t header;
    clap_id param_id;
};
typedef clap_event_param_gesture clap_event_param_gesture_t;

// Opaque here: neither side of this project reads the transport.
struct clap_event_transport;
typedef clap_event_transport clap_event_transport_t;

struct clap_input_events
{
    void* ctx;
    uint32_t (*size)(const clap_input_events* list);
    const clap_event_header_t* (*get)(const clap_input_events* list, uint32_t index);
};
typedef clap_input_events clap_input_events_t;

struct clap_output_events
{
    void* ctx;
    bool (*try_push)(const clap_output_events* list, const clap_event_header_t* event);
};
typedef clap_output_events clap_output_events_t;
}
