/*
 * Declares, for each extension, its id string, the records it fills and the function tables that
 * each side exposes. A plug-in's table (a clap_plugin_ type) is what its get_extension returns for
 * that id, and a host's table (a clap_host_ type) is what the host's get_extension returns. Every
 * function takes the owning plug-in or host record as its first argument, so one static table can
 * serve many instances. Records with fixed char arrays are filled by the callee into memory the
 * caller owns. Flag enums are single bits whose positions are part of the ABI.
 */
#pragma once

// The CLAP extensions this project offers or uses: their ids, records and
// function tables, for the plug-in side and the host side.

#include "Events.h"
#include "Stream.h"

extern "C" {

// ---- audio ports ----------------------------------------------------------
static const char CLAP_EXT_AUDIO_PORTS[] = "clap.audio-ports";
// Values for port_type and for the main port types of a configuration.
static const char CLAP_PORT_MONO[] = "mono";
static const char CLAP_PORT_STEREO[] = "stereo";

enum
{
    // Bits for clap_audio_port_info::flags.
    CLAP_AUDIO_PORT_IS_MAIN = 1 << 0,
    CLAP_AUDIO_PORT_SUPPORTS_64BITS = 1 << 1,
    CLAP_AUDIO_PORT_PREFERS_64BITS = 1 << 2,
    CLAP_AUDIO_PORT_REQUIRES_COMMON_SAMPLE_SIZE = 1 << 3,
};

struct clap_audio_port_info
{
    clap_id id;
    char name[CLAP_NAME_SIZE];
    uint32_t flags;
    uint32_t channel_count;
    const char* port_type;
    // The id of the port on the opposite side that may share this port's buffers, or
    // CLAP_INVALID_ID when there is none.
    clap_id in_place_pair;
};
typedef clap_audio_port_info clap_audio_port_info_t;

struct clap_plugin_audio_ports
{
    // is_input selects whether input ports or output ports are counted.
    uint32_t (*count)(const clap_plugin_t* plugin, bool is_input);
    // Fills info for the index-th port on the chosen side; index runs from 0 to count minus one.
    bool (*get)(const clap_plugin_t* plugin, uint32_t index, bool is_input, clap_audio_port_info_t* info);
};
typedef clap_plugin_audio_ports clap_plugin_audio_ports_t;

struct clap_host_audio_ports
{
    bool (*is_rescan_flag_supported)(const clap_host_t* host, uint32_t flag);
    // The plug-in asks the host to read its ports again, with flags saying what has changed.
    void (*rescan)(const clap_host_t* host, uint32_t flags);
};
typedef clap_host_audio_ports clap_host_audio_ports_t;

// ---- audio port configurations -------------------------------------------
static const char CLAP_EXT_AUDIO_PORTS_CONFIG[] = "clap.audio-ports-config";

// One complete port layout that the host may pick as a whole by its id.
struct clap_audio_ports_config
{
    clap_id id;
    char name[CLAP_NAME_SIZE];
    uint32_t input_port_count;
    uint32_t output_port_count;
    bool has_main_input;
    uint32_t main_input_channel_count;
    const char* main_input_port_type;
    bool has_main_output;
    uint32_t main_output_channel_count;
    const char* main_output_port_type;
};
typedef clap_audio_ports_config clap_audio_ports_config_t;

struct clap_plugin_audio_ports_config
{
    uint32_t (*count)(const clap_plugin_t* plugin);
    bool (*get)(const clap_plugin_t* plugin, uint32_t index, clap_audio_ports_config_t* config);
    // Picks a layout by its id, not by its index in count and get.
    bool (*select)(const clap_plugin_t* plugin, clap_id config_id);
};
typedef clap_plugin_audio_ports_config clap_plugin_audio_ports_config_t;

// ---- parameters -----------------------------------------------------------
static const char CLAP_EXT_PARAMS[] = "clap.params";

enum
{
    // Bits for clap_param_info::flags; bits 6 to 9 and 11 to 14 are left undeclared here, and each
    // declared value must stay at its own bit.
    CLAP_PARAM_IS_STEPPED = 1 << 0,
    CLAP_PARAM_IS_PERIODIC = 1 << 1,
    CLAP_PARAM_IS_HIDDEN = 1 << 2,
    CLAP_PARAM_IS_READONLY = 1 << 3,
    CLAP_PARAM_IS_BYPASS = 1 << 4,
    CLAP_PARAM_IS_AUTOMATABLE = 1 << 5,
    CLAP_PARAM_IS_MODULATABLE = 1 << 10,
    CLAP_PARAM_REQUIRES_PROCESS = 1 << 15,
    CLAP_PARAM_IS_ENUM = 1 << 16,
};
typedef uint32_t clap_param_info_flags;

struct clap_param_info
{
    clap_id id;
    clap_param_info_flags flags;
    // The plug-in's pointer for this parameter, handed back to it in the cookie field of param
    // value events.
    void* cookie;
    char name[CLAP_NAME_SIZE];
    // A path-like group name for the parameter.
    char module[CLAP_PATH_SIZE];
    double min_value;
    double max_value;
    // The bounds and the default, in the parameter's plain units rather than normalised.
    double default_value;
};
typedef clap_param_info clap_param_info_t;

struct clap_plugin_params
{
    uint32_t (*count)(const clap_plugin_t* plugin);
    bool (*get_info)(const clap_plugin_t* plugin, uint32_t param_index, clap_param_info_t* param_info);
    // Writes the current plain value of param_id into out_value and returns false when there is
    // none to give.
    bool (*get_value)(const clap_plugin_t* plugin, clap_id param_id, double* out_value);
    // Writes at most out_buffer_capacity bytes of text for value, terminator included.
    bool (*value_to_text)(const clap_plugin_t* plugin, clap_id param_id, double value, char* out_buffer,
                          uint32_t out_buffer_capacity);
    bool (*text_to_value)(const clap_plugin_t* plugin, clap_id param_id, const char* param_value_text,
                          double* out_value);
    // Takes parameter events while process is not running, and may push events of its own to out.
    void (*flush)(const clap_plugin_t* plugin, const clap_input_events_t* in, const clap_output_events_t* out);
};
typedef clap_plugin_params clap_plugin_params_t;

enum
{
    // Bits telling the host what to read again after rescan.
    CLAP_PARAM_RESCAN_VALUES = 1 << 0,
    CLAP_PARAM_RESCAN_TEXT = 1 << 1,
    CLAP_PARAM_RESCAN_INFO = 1 << 2,
    CLAP_PARAM_RESCAN_ALL = 1 << 3,
};
typedef uint32_t clap_param_rescan_flags;
typedef uint32_t clap_param_clear_flags;

struct clap_host_params
{
    void (*rescan)(const clap_host_t* host, clap_param_rescan_flags flags);
    void (*clear)(const clap_host_t* host, clap_id param_id, clap_param_clear_flags flags);
    // The plug-in asks the host to call flush.
    void (*request_flush)(const clap_host_t* host);
};
typedef clap_host_params clap_host_params_t;

// ---- state ----------------------------------------------------------------
static const char CLAP_EXT_STATE[] = "clap.state";

struct clap_plugin_state
{
    // Writes the whole state through stream; as Stream.h notes, a single write may move fewer
    // bytes than asked.
    bool (*save)(const clap_plugin_t* plugin, const clap_ostream_t* stream);
    // Reads back a state that save wrote.
    bool (*load)(const clap_plugin_t* plugin, const clap_istream_t* stream);
};
typedef clap_plugin_state clap_plugin_state_t;

struct clap_host_state
{
    // Tells the host that the plug-in's state has changed since it was last saved.
    void (*mark_dirty)(const clap_host_t* host);
};
typedef clap_host_state clap_host_state_t;

// ---- latency and tail -----------------------------------------------------
static const char CLAP_EXT_LATENCY[] = "clap.latency";
static const char CLAP_EXT_TAIL[] = "clap.tail";

struct clap_plugin_latency
{
    // The latency in samples.
    uint32_t (*get)(const clap_plugin_t* plugin);
};
typedef clap_plugin_latency clap_plugin_latency_t;

struct clap_plugin_tail
{
    // The length in samples of the output that continues after the input stops.
    uint32_t (*get)(const clap_plugin_t* plugin);
};
typedef clap_plugin_tail clap_plugin_tail_t;

struct clap_host_latency
{
    // Tells the host that latency has changed, so it reads get again.
    void (*changed)(const clap_host_t* host);
};
typedef clap_host_latency clap_host_latency_t;

struct clap_host_tail
{
    void (*changed)(const clap_host_t* host);
};
typedef clap_host_tail clap_host_tail_t;

// ---- render ---------------------------------------------------------------
static const char CLAP_EXT_RENDER[] = "clap.render";

enum
{
    // Values passed to clap_plugin_render::set.
    CLAP_RENDER_REALTIME = 0,
    CLAP_RENDER_OFFLINE = 1,
};
typedef int32_t clap_plugin_render_mode;

struct clap_plugin_render
{
    bool (*has_hard_realtime_requirement)(const clap_plugin_t* plugin);
    bool (*set)(const clap_plugin_t* plugin, clap_plugin_render_mode mode);
};
typedef clap_plugin_render clap_plugin_render_t;

// ---- note ports and note names --------------------------------------------
static const char CLAP_EXT_NOTE_PORTS[] = "clap.note-ports";
static const char CLAP_EXT_NOTE_NAME[] = "clap.note-name";

struct clap_note_port_info
{
    clap_id id;
    // Bit sets of the note dialects the port accepts, and the one dialect it prefers.
    uint32_t supported_dialects;
    uint32_t preferred_dialect;
    char name[CLAP_NAME_SIZE];
};
typedef clap_note_port_info clap_note_port_info_t;

struct clap_plugin_note_ports
{
    uint32_t (*count)(const clap_plugin_t* plugin, bool is_input);
    bool (*get)(const clap_plugin_t* plugin, uint32_t index, bool is_input, clap_note_port_info_t* info);
};
typedef clap_plugin_note_ports clap_plugin_note_ports_t;

struct clap_note_name
{
    char name[CLAP_NAME_SIZE];
    // The port, key and channel that the name applies to.
    int16_t port;
    int16_t key;
    int16_t channel;
};
typedef clap_note_name clap_note_name_t;

struct clap_plugin_note_name
{
    uint32_t (*count)(const clap_plugin_t* plugin);
    bool (*get)(const clap_plugin_t* plugin, uint32_t index, clap_note_name_t* note_name);
};
typedef clap_plugin_note_name clap_plugin_note_name_t;

// ---- track info -----------------------------------------------------------
static const char CLAP_EXT_TRACK_INFO[] = "clap.track-info/1";
// Two ids for the same extension, the current one and the draft one, so that a peer using either
// can be matched.
static const char CLAP_EXT_TRACK_INFO_COMPAT[] = "clap.track-info.draft/1";

enum
{
    // Bits of clap_track_info::flags saying which of the following fields hold values.
    CLAP_TRACK_INFO_HAS_TRACK_NAME = 1 << 0,
    CLAP_TRACK_INFO_HAS_TRACK_COLOR = 1 << 1,
    CLAP_TRACK_INFO_HAS_AUDIO_CHANNEL = 1 << 2,
};

struct clap_color
{
    // The byte order alpha, red, green, blue is part of the layout.
    uint8_t alpha;
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};
typedef clap_color clap_color_t;

struct clap_track_info
{
    uint64_t flags;
    char name[CLAP_NAME_SIZE];
    clap_color_t color;
    int32_t audio_channel_count;
    const char* audio_port_type;
};
typedef clap_track_info clap_track_info_t;

struct clap_plugin_track_info
{
    // The host tells the plug-in that track info has changed; the plug-in can then read it through
    // the host's get.
    void (*changed)(const clap_plugin_t* plugin);
};
typedef clap_plugin_track_info clap_plugin_track_info_t;

struct clap_host_track_info
{
    bool (*get)(const clap_host_t* host, clap_track_info_t* info);
};
typedef clap_host_track_info clap_host_track_info_t;

// ---- threads, timers and file descriptors ---------------------------------
static const char CLAP_EXT_THREAD_CHECK[] = "clap.thread-check";
static const char CLAP_EXT_TIMER_SUPPORT[] = "clap.timer-support";
static const char CLAP_EXT_POSIX_FD_SUPPORT[] = "clap.posix-fd-support";

struct clap_host_thread_check
{
    // Lets the plug-in check which thread is calling it.
    bool (*is_main_thread)(const clap_host_t* host);
    bool (*is_audio_thread)(const clap_host_t* host);
};
typedef clap_host_thread_check clap_host_thread_check_t;

struct clap_plugin_timer_support
{
    void (*on_timer)(const clap_plugin_t* plugin, clap_id timer_id);
};
typedef clap_plugin_timer_support clap_plugin_timer_support_t;

struct clap_host_timer_support
{
    // period_ms is the timer period, and timer_id receives the id that is later passed to
    // on_timer.
    bool (*register_timer)(const clap_host_t* host, uint32_t period_ms, clap_id* timer_id);
    bool (*unregister_timer)(const clap_host_t* host, clap_id timer_id);
};
typedef clap_host_timer_support clap_host_timer_support_t;

enum
{
    // Bits for the events of interest on a file descriptor, or for those that occurred.
    CLAP_POSIX_FD_READ = 1 << 0,
    CLAP_POSIX_FD_WRITE = 1 << 1,
    CLAP_POSIX_FD_ERROR = 1 << 2,
};
typedef uint32_t clap_posix_fd_flags_t;

struct clap_plugin_posix_fd_support
{
    void (*on_fd)(const clap_plugin_t* plugin, int fd, clap_posix_fd_flags_t flags);
};
typedef clap_plugin_posix_fd_support clap_plugin_posix_fd_support_t;

struct clap_host_posix_fd_support
{
    bool (*register_fd)(const clap_host_t* host, int fd, clap_posix_fd_flags_t flags);
    bool (*modify_fd)(const clap_host_t* host, int fd, clap_posix_fd_flags_t flags);
    bool (*unregister_fd)(const clap_host_t* host, int fd);
};
typedef clap_host_posix_fd_support clap_host_posix_fd_support_t;

// ---- embedded editor window -----------------------------------------------
static const char CLAP_EXT_GUI[] = "clap.gui";
static const char CLAP_WINDOW_API_X11[] = "x11";

struct clap_window
{
    // Names which union member holds the window: x11 holds an X11 window id as an integer, and the
    // other members hold pointers.
    const char* api;
    union
    {
        void* cocoa;
        unsigned long x11;
        void* win32;
        void* ptr;
    };
};
typedef clap_window clap_window_t;

struct clap_gui_resize_hints
{
    bool can_resize_horizontally;
    bool can_resize_vertically;
    bool preserve_aspect_ratio;
    uint32_t aspect_ratio_width;
    uint32_t aspect_ratio_height;
};
typedef clap_gui_resize_hints clap_gui_resize_hints_t;

struct clap_plugin_gui
{
    // is_floating asks about a separate top-level window instead of one embedded in the host's
    // window.
    bool (*is_api_supported)(const clap_plugin_t* plugin, const char* api, bool is_floating);
    bool (*get_preferred_api)(const clap_plugin_t* plugin, const char** api, bool* is_floating);
    bool (*create)(const clap_plugin_t* plugin, const char* api, bool is_floating);
    void (*destroy)(const clap_plugin_t* plugin);
    bool (*set_scale)(const clap_plugin_t* plugin, double scale);
    bool (*get_size)(const clap_plugin_t* plugin, uint32_t* width, uint32_t* height);
    bool (*can_resize)(const clap_plugin_t* plugin);
    bool (*get_resize_hints)(const clap_plugin_t* plugin, clap_gui_resize_hints_t* hints);
    // Rewrites width and height in place to the nearest size the plug-in accepts.
    bool (*adjust_size)(const clap_plugin_t* plugin, uint32_t* width, uint32_t* height);
    bool (*set_size)(const clap_plugin_t* plugin, uint32_t width, uint32_t height);
    // Embeds the editor in the given host window.
    bool (*set_parent)(const clap_plugin_t* plugin, const clap_window_t* window);
    // For a floating editor, names the window it should stay above.
    bool (*set_transient)(const clap_plugin_t* plugin, const clap_window_t* window);
    void (*suggest_title)(const clap_plugin_t* plugin, const char* title);
    bool (*show)(const clap_plugin_t* plugin);
    bool (*hide)(const clap_plugin_t* plugin);
};
typedef clap_plugin_gui clap_plugin_gui_t;

struct clap_host_gui
{
    void (*resize_hints_changed)(const clap_host_t* host);
    bool (*request_resize)(const clap_host_t* host, uint32_t width, uint32_t height);
    bool (*request_show)(const clap_host_t* host);
    bool (*request_hide)(const clap_host_t* host);
    // was_destroyed tells the host whether the plug-in has also destroyed its editor.
    void (*closed)(const clap_host_t* host, bool was_destroyed);
};
typedef clap_host_gui clap_host_gui_t;
}
