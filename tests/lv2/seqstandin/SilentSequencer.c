/* A silent stand-in for the ALSA sequencer, preloaded into qtractor by the LV2
 * tests on machines without /dev/snd/seq: qtractor starts its engines only
 * when it can open the sequencer. It is a client with no other clients to
 * see, whose ports and queue accept every call and whose input never has an
 * event. Only the calls that take the sequencer's handle are replaced; the
 * info records are the ALSA library's own.
 */
#define _GNU_SOURCE
#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

struct SilentSeq
{
    int pipeFds[2]; /* the read end is polled and never becomes readable */
    int nextPort;
};

int snd_seq_open(snd_seq_t** handle, const char* name, int streams, int mode)
{
    (void) name, (void) streams, (void) mode;
    struct SilentSeq* seq = calloc(1, sizeof *seq);
    if (seq == NULL || pipe2(seq->pipeFds, O_CLOEXEC | O_NONBLOCK) != 0)
    {
        free(seq);
        return -ENOMEM;
    }
    *handle = (snd_seq_t*) seq;
    return 0;
}

int snd_seq_close(snd_seq_t* handle)
{
    struct SilentSeq* seq = (struct SilentSeq*) handle;
    close(seq->pipeFds[0]);
    close(seq->pipeFds[1]);
    free(seq);
    return 0;
}

int snd_seq_client_id(snd_seq_t* handle) { (void) handle; return 128; }
int snd_seq_set_client_name(snd_seq_t* handle, const char* name) { (void) handle, (void) name; return 0; }
int snd_seq_alloc_queue(snd_seq_t* handle) { (void) handle; return 0; }
int snd_seq_free_queue(snd_seq_t* handle, int q) { (void) handle, (void) q; return 0; }

int snd_seq_create_simple_port(snd_seq_t* handle, const char* name, unsigned int caps, unsigned int type)
{
    (void) name, (void) caps, (void) type;
    return ((struct SilentSeq*) handle)->nextPort++;
}

int snd_seq_delete_simple_port(snd_seq_t* handle, int port) { (void) handle, (void) port; return 0; }
int snd_seq_drain_output(snd_seq_t* handle) { (void) handle; return 0; }
int snd_seq_drop_input(snd_seq_t* handle) { (void) handle; return 0; }
int snd_seq_drop_output(snd_seq_t* handle) { (void) handle; return 0; }
int snd_seq_event_input_pending(snd_seq_t* handle, int fetch) { (void) handle, (void) fetch; return 0; }
int snd_seq_event_input(snd_seq_t* handle, snd_seq_event_t** ev) { (void) handle; *ev = NULL; return -EAGAIN; }
int snd_seq_event_output(snd_seq_t* handle, snd_seq_event_t* ev) { (void) handle, (void) ev; return 0; }
int snd_seq_event_output_direct(snd_seq_t* handle, snd_seq_event_t* ev) { (void) handle, (void) ev; return 0; }
int snd_seq_poll_descriptors_count(snd_seq_t* handle, short events) { (void) handle, (void) events; return 1; }

int snd_seq_poll_descriptors(snd_seq_t* handle, struct pollfd* pfds, unsigned int space, short events)
{
    if (space < 1)
        return 0;
    pfds[0].fd = ((struct SilentSeq*) handle)->pipeFds[0];
    pfds[0].events = events;
    pfds[0].revents = 0;
    return 1;
}

/* No other client and no port of theirs. */
int snd_seq_get_any_client_info(snd_seq_t* handle, int client, snd_seq_client_info_t* info)
{
    (void) handle, (void) client, (void) info;
    return -ENOENT;
}
int snd_seq_get_any_port_info(snd_seq_t* handle, int client, int port, snd_seq_port_info_t* info)
{
    (void) handle, (void) client, (void) port, (void) info;
    return -ENOENT;
}
int snd_seq_get_port_info(snd_seq_t* handle, int port, snd_seq_port_info_t* info)
{
    (void) handle;
    snd_seq_port_info_set_port(info, port);
    return 0;
}
int snd_seq_set_port_info(snd_seq_t* handle, int port, snd_seq_port_info_t* info) { (void) handle, (void) port, (void) info; return 0; }
int snd_seq_query_next_client(snd_seq_t* handle, snd_seq_client_info_t* info) { (void) handle, (void) info; return -ENOENT; }
int snd_seq_query_next_port(snd_seq_t* handle, snd_seq_port_info_t* info) { (void) handle, (void) info; return -ENOENT; }
int snd_seq_query_port_subscribers(snd_seq_t* handle, snd_seq_query_subscribe_t* subs) { (void) handle, (void) subs; return -ENOENT; }
int snd_seq_subscribe_port(snd_seq_t* handle, snd_seq_port_subscribe_t* sub) { (void) handle, (void) sub; return 0; }
int snd_seq_unsubscribe_port(snd_seq_t* handle, snd_seq_port_subscribe_t* sub) { (void) handle, (void) sub; return 0; }
int snd_seq_remove_events(snd_seq_t* handle, snd_seq_remove_events_t* rm) { (void) handle, (void) rm; return 0; }

/* The queue: its status and tempo records stay as the library made them. */
int snd_seq_get_queue_status(snd_seq_t* handle, int q, snd_seq_queue_status_t* status) { (void) handle, (void) q, (void) status; return 0; }
int snd_seq_get_queue_tempo(snd_seq_t* handle, int q, snd_seq_queue_tempo_t* tempo) { (void) handle, (void) q, (void) tempo; return 0; }
int snd_seq_set_queue_tempo(snd_seq_t* handle, int q, snd_seq_queue_tempo_t* tempo) { (void) handle, (void) q, (void) tempo; return 0; }
int snd_seq_set_queue_timer(snd_seq_t* handle, int q, snd_seq_queue_timer_t* timer) { (void) handle, (void) q, (void) timer; return 0; }
int snd_seq_control_queue(snd_seq_t* handle, int q, int type, int value, snd_seq_event_t* ev)
{
    (void) handle, (void) q, (void) type, (void) value, (void) ev;
    return 0;
}
