#pragma once

// The process call's record and its audio buffers.

#include "Events.h"

extern "C" {

struct clap_audio_buffer
{
    float** data32;
    double** data64;
    uint32_t channel_count;
    uint32_t latency;
    uint64_t constant_mask; // bit i: channel i holds one value throughout
};
typedef clap_audio_buffer clap_audio_buffer_t;

struct clap_process
{
    int64_t steady_time; // -1 when unknown
    uint32_t frames_count;
    const clap_event_transport_t* transport;
    const clap_audio_buffer_t* audio_inputs;
    clap_audio_buffer_t* audio_outputs;
    uint32_t audio_inputs_count;
    uint32_t audio_outputs_count;
    const clap_input_events_t* in_events;
    const clap_output_events_t* out_events;
};
typedef clap_process clap_process_t;
}
