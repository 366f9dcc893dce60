/*
 * Declares in plain C the CLAP entry, factory, host and plug-in records, with their version, id
 * and status constants, so that a host and a plug-in built against these headers exchange the same
 * pointers and function tables. A host reaches the plug-in through clap_plugin_entry: init with
 * the plug-in's path, then get_factory with CLAP_PLUGIN_FACTORY_ID, then create_plugin with a
 * descriptor id. From then on each side calls the other through the function pointers in
 * clap_plugin and clap_host. Field order and field types fix the binary layout, so none may be
 * reordered or retyped.
 */
#pragma once

// The project's own declarations of the parts of the CLAP 1.2 plug-in ABI that
// Tarnwick and its test host use: plain C layouts, binary-compatible with
// every CLAP host and plug-in. Only what is used is declared.

#include <cstdint>

extern "C" {

typedef uint32_t clap_id;
// The reserved id that means no id at all; it is the largest value a clap_id can hold.
static const clap_id CLAP_INVALID_ID = UINT32_MAX;

struct clap_version
{
    uint32_t major;
    uint32_t minor;
    uint32_t revision;
};
typedef clap_version clap_version_t;

#define CLAP_VERSION_MAJOR 1
#define CLAP_VERSION_MINOR 2
#define CLAP_VERSION_REVISION 7
// A brace initialiser for a clap_version_t field, giving the 1.2.7 version these declarations
// follow.
#define CLAP_VERSION_INIT { CLAP_VERSION_MAJOR, CLAP_VERSION_MINOR, CLAP_VERSION_REVISION }

// Every 1.x host and plug-in speaks the same ABI.
inline bool clap_version_is_compatible(clap_version_t v) { return v.major >= 1; }

// Capacities in bytes of the fixed char arrays in later records; text written into them must fit
// with its terminating zero.
enum
{
    CLAP_NAME_SIZE = 256,
    CLAP_PATH_SIZE = 1024,
};

struct clap_host
{
    clap_version_t clap_version;
    // Opaque to the plug-in; the host uses it to find its own state when one of its callbacks
    // receives this record.
    void* host_data;
    const char* name;
    const char* vendor;
    const char* url;
    const char* version;
    // Returns the host's function table for an extension id, or null when the host offers none.
    const void* (*get_extension)(const clap_host* host, const char* extension_id);
    void (*request_restart)(const clap_host* host);
    void (*request_process)(const clap_host* host);
    void (*request_callback)(const clap_host* host);
};
typedef clap_host clap_host_t;

struct clap_plugin_descriptor
{
    clap_version_t clap_version;
    const char* id;
    const char* name;
    const char* vendor;
    const char* url;
    const char* manual_url;
    const char* support_url;
    const char* version;
    const char* description;
    const char* const* features; // null-terminated
};
typedef clap_plugin_descriptor clap_plugin_descriptor_t;

// Declared here so that clap_plugin::process can take a pointer to it; the full record is in
// Process.h.
struct clap_process;

// The value process returns; zero means the call failed.
typedef int32_t clap_process_status;
enum
{
    CLAP_PROCESS_ERROR = 0,
    CLAP_PROCESS_CONTINUE = 1,
    CLAP_PROCESS_CONTINUE_IF_NOT_QUIET = 2,
    CLAP_PROCESS_TAIL = 3,
    CLAP_PROCESS_SLEEP = 4,
};

struct clap_plugin
{
    const clap_plugin_descriptor_t* desc;
    // The plug-in's own pointer, playing the same part that host_data plays on the host side.
    void* plugin_data;
    bool (*init)(const clap_plugin* plugin);
    void (*destroy)(const clap_plugin* plugin);
    // Receives the sample rate and the smallest and largest frame counts the host will later pass
    // to process.
    bool (*activate)(const clap_plugin* plugin, double sample_rate, uint32_t min_frames_count,
                     uint32_t max_frames_count);
    void (*deactivate)(const clap_plugin* plugin);
    bool (*start_processing)(const clap_plugin* plugin);
    void (*stop_processing)(const clap_plugin* plugin);
    void (*reset)(const clap_plugin* plugin);
    clap_process_status (*process)(const clap_plugin* plugin, const clap_process* process);
    // The plug-in side of extension lookup, taking the same CLAP_EXT_ id strings that the host
    // side takes.
    const void* (*get_extension)(const clap_plugin* plugin, const char* id);
    void (*on_main_thread)(const clap_plugin* plugin);
};
typedef clap_plugin clap_plugin_t;

static const char CLAP_PLUGIN_FACTORY_ID[] = "clap.plugin-factory";

struct clap_plugin_factory
{
    uint32_t (*get_plugin_count)(const clap_plugin_factory* factory);
    const clap_plugin_descriptor_t* (*get_plugin_descriptor)(const clap_plugin_factory* factory,
                                                             uint32_t index);
    const clap_plugin_t* (*create_plugin)(const clap_plugin_factory* factory, const clap_host_t* host,
                                          const char* plugin_id);
};
typedef clap_plugin_factory clap_plugin_factory_t;

struct clap_plugin_entry
{
    clap_version_t clap_version;
    bool (*init)(const char* plugin_path);
    void (*deinit)(void);
    // Looks a factory up by its id, such as CLAP_PLUGIN_FACTORY_ID.
    const void* (*get_factory)(const char* factory_id);
};
typedef clap_plugin_entry clap_plugin_entry_t;

// Feature strings for the null-terminated features array of a descriptor.
static const char CLAP_PLUGIN_FEATURE_AUDIO_EFFECT[] = "audio-effect";
static const char CLAP_PLUGIN_FEATURE_STEREO[] = "stereo";
static const char CLAP_PLUGIN_FEATURE_MONO[] = "mono";
}
