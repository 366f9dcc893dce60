#pragma once

// Byte streams through which a host saves and loads a plug-in's state. Either
// side may move fewer bytes than asked for; -1 is an error, 0 the end.

#include <cstdint>

extern "C" {

struct clap_istream
{
    void* ctx;
    int64_t (*read)(const clap_istream* stream, void* buffer, uint64_t size);
};
typedef clap_istream clap_istream_t;

struct clap_ostream
{
    void* ctx;
    int64_t (*write)(const clap_ostream* stream, const void* buffer, uint64_t size);
};
typedef clap_ostream clap_ostream_t;
}
