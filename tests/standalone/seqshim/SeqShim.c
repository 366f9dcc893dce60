/* A stand-in for the ALSA sequencer, preloaded into the standalone program by
 * its black-box tests: it shows MIDI devices whose port connection (the slow
 * part of opening a real device) takes a chosen time or never answers, and it
 * records misuse of the sequencer:
 *
 *   TARNWICK_SEQ_DEVICES        the devices, "name=ms" separated by commas,
 *                               where ms is the time each connection to that
 *                               device takes, or "hang" for never; device i
 *                               (from 0) is client 20 + i, port 0. Unset: one
 *                               device, "Slow Keys", timed by the next two.
 *   TARNWICK_SEQ_OPEN_DELAY_MS  each port connection takes this long
 *   TARNWICK_SEQ_HANG_FROM      the n-th connection (1-based) and all later
 *                               ones never answer
 *   TARNWICK_SEQ_RELEASE        file whose existence ends the connections
 *                               that never answer (they then fail), so that
 *                               a test can free a program stuck behind one
 *   TARNWICK_SEQ_LOG            file that gets one line per event: "connect
 *                               <name>", "connected <name>" and "overlap" (a
 *                               call on a client that had to wait for another
 *                               thread's call on the same client)
 *
 * Like the kernel, it serialises the calls on one client: a lock per client
 * is held around each call, including a connection that sits in a hanging
 * device's open, so every other call on that client waits behind it.
 */
#define _GNU_SOURCE
#include <alsa/asoundlib.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

enum { fakeClient = 20, fakePort = 0, maxDevices = 16, hangs = -1 };

struct Device
{
    char name[64];
    int delayMs; /* or hangs */
};

/* The devices as the environment describes them; read on every call, so a
 * test may change them while the program runs. */
static int readDevices(struct Device* devices)
{
    const char* text = getenv("TARNWICK_SEQ_DEVICES");
    if (text == NULL)
    {
        strcpy(devices[0].name, "Slow Keys");
        devices[0].delayMs = 0;
        return 1;
    }

    int n = 0;
    while (*text != '\0' && n < maxDevices)
    {
        const char* end = strchr(text, ',');
        const size_t length = end != NULL ? (size_t) (end - text) : strlen(text);
        const char* equals = memchr(text, '=', length);
        const size_t nameLength = equals != NULL ? (size_t) (equals - text) : length;
        struct Device* d = &devices[n++];
        snprintf(d->name, sizeof d->name, "%.*s", (int) nameLength, text);
        d->delayMs = equals == NULL ? 0 : strncmp(equals + 1, "hang", 4) == 0 ? hangs : atoi(equals + 1);
        text += length + (end != NULL ? 1 : 0);
    }
    return n;
}

struct FakeSeq
{
    int id;
    int pipeFds[2];
    pthread_mutex_t lock;
};

static atomic_int connections;
static atomic_int nextPort;
static atomic_int nextClientId = 128;

static void logLine(const char* text, const char* name)
{
    const char* path = getenv("TARNWICK_SEQ_LOG");
    if (path == NULL)
        return;
    const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    char line[128];
    const int n = name != NULL ? snprintf(line, sizeof line, "%s %s\n", text, name) : snprintf(line, sizeof line, "%s\n", text);
    if (n > 0)
        (void) !write(fd, line, (size_t) n);
    close(fd);
}

static void enter(snd_seq_t* handle)
{
    struct FakeSeq* seq = (struct FakeSeq*) handle;
    if (pthread_mutex_trylock(&seq->lock) == 0)
        return;
    logLine("overlap", NULL);
    pthread_mutex_lock(&seq->lock);
}

static void leave(snd_seq_t* handle) { pthread_mutex_unlock(&((struct FakeSeq*) handle)->lock); }

static int released(void)
{
    const char* path = getenv("TARNWICK_SEQ_RELEASE");
    return path != NULL && access(path, F_OK) == 0;
}

static int envInt(const char* name, int fallback)
{
    const char* text = getenv(name);
    return text != NULL && *text != '\0' ? atoi(text) : fallback;
}

static void sleepMs(long ms)
{
    struct timespec t = { ms / 1000, (ms % 1000) * 1000000L };
    while (nanosleep(&t, &t) != 0) {}
}

/* Accessors of the caller's info buffers: their size comes from the real
 * library, their first bytes hold the stand-in's own fields. */
struct ClientFields { int client; };
struct PortFields { int client; int port; };

int snd_seq_open(snd_seq_t** handle, const char* name, int streams, int mode)
{
    (void) name; (void) streams; (void) mode;
    struct FakeSeq* seq = calloc(1, sizeof *seq);
    seq->id = atomic_fetch_add(&nextClientId, 1);
    pthread_mutex_init(&seq->lock, NULL);
    if (pipe2(seq->pipeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        seq->pipeFds[0] = seq->pipeFds[1] = -1;
    *handle = (snd_seq_t*) seq;
    return 0;
}

int snd_seq_close(snd_seq_t* handle)
{
    enter(handle);
    struct FakeSeq* seq = (struct FakeSeq*) handle;
    if (seq->pipeFds[0] >= 0)
    {
        close(seq->pipeFds[0]);
        close(seq->pipeFds[1]);
    }
    leave(handle);
    pthread_mutex_destroy(&seq->lock);
    free(seq);
    return 0;
}

int snd_seq_nonblock(snd_seq_t* handle, int nonblock) { (void) handle; (void) nonblock; return 0; }
int snd_seq_set_client_name(snd_seq_t* handle, const char* name)
{
    (void) name;
    enter(handle);
    leave(handle);
    return 0;
}

int snd_seq_client_id(snd_seq_t* handle) { return ((struct FakeSeq*) handle)->id; }

int snd_seq_system_info(snd_seq_t* handle, snd_seq_system_info_t* info)
{
    (void) info;
    enter(handle);
    leave(handle);
    return 0;
}

int snd_seq_system_info_get_cur_clients(const snd_seq_system_info_t* info)
{
    (void) info;
    struct Device devices[maxDevices];
    return readDevices(devices);
}

int snd_seq_query_next_client(snd_seq_t* handle, snd_seq_client_info_t* info)
{
    enter(handle);
    struct ClientFields* fields = (struct ClientFields*) info;
    struct Device devices[maxDevices];
    const int last = fakeClient + readDevices(devices) - 1;
    const int result = fields->client < fakeClient ? (fields->client = fakeClient, 0)
                       : fields->client < last     ? (fields->client += 1, 0)
                                                   : -2;
    leave(handle);
    return result;
}

int snd_seq_client_info_get_client(const snd_seq_client_info_t* info) { return ((const struct ClientFields*) info)->client; }
int snd_seq_client_info_get_num_ports(const snd_seq_client_info_t* info) { (void) info; return 1; }
void snd_seq_port_info_set_client(snd_seq_port_info_t* info, int client) { ((struct PortFields*) info)->client = client; }
void snd_seq_port_info_set_port(snd_seq_port_info_t* info, int port) { ((struct PortFields*) info)->port = port; }

int snd_seq_query_next_port(snd_seq_t* handle, snd_seq_port_info_t* info)
{
    enter(handle);
    struct PortFields* fields = (struct PortFields*) info;
    const int result = fields->client >= fakeClient && fields->port < fakePort ? (fields->port = fakePort, 0) : -2;
    leave(handle);
    return result;
}

unsigned int snd_seq_port_info_get_capability(const snd_seq_port_info_t* info)
{
    (void) info;
    return SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ | SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
}

const char* snd_seq_port_info_get_name(const snd_seq_port_info_t* info)
{
    static __thread struct Device devices[maxDevices];
    const int n = readDevices(devices);
    const int i = ((const struct PortFields*) info)->client - fakeClient;
    return i >= 0 && i < n ? devices[i].name : "";
}
int snd_seq_port_info_get_port(const snd_seq_port_info_t* info) { return ((const struct PortFields*) info)->port; }

int snd_seq_create_simple_port(snd_seq_t* handle, const char* name, unsigned int caps, unsigned int type)
{
    (void) name; (void) caps; (void) type;
    enter(handle);
    const int port = atomic_fetch_add(&nextPort, 1);
    leave(handle);
    return port;
}

int snd_seq_delete_simple_port(snd_seq_t* handle, int port)
{
    (void) port;
    enter(handle);
    leave(handle);
    return 0;
}

static int connect(snd_seq_t* handle, int client)
{
    enter(handle);
    struct Device devices[maxDevices];
    const int n = readDevices(devices);
    const int i = client - fakeClient;
    const char* name = i >= 0 && i < n ? devices[i].name : "?";
    logLine("connect", name);
    const int count = atomic_fetch_add(&connections, 1) + 1;
    const int hangFrom = envInt("TARNWICK_SEQ_HANG_FROM", 0);
    const int delayMs = i >= 0 && i < n && devices[i].delayMs != 0 ? devices[i].delayMs : envInt("TARNWICK_SEQ_OPEN_DELAY_MS", 0);
    if ((hangFrom > 0 && count >= hangFrom) || delayMs == hangs)
    {
        while (! released())
            sleepMs(20);
        leave(handle);
        return -ENODEV;
    }
    sleepMs(delayMs);
    logLine("connected", name);
    leave(handle);
    return 0;
}

int snd_seq_connect_from(snd_seq_t* handle, int myport, int client, int port)
{
    (void) myport; (void) port;
    return connect(handle, client);
}

int snd_seq_connect_to(snd_seq_t* handle, int myport, int client, int port)
{
    (void) myport; (void) port;
    return connect(handle, client);
}

/* The framework's input thread polls the client and reads its events: a pipe
 * that never carries anything. */
int snd_seq_poll_descriptors_count(snd_seq_t* handle, short events) { (void) handle; (void) events; return 1; }

int snd_seq_poll_descriptors(snd_seq_t* handle, struct pollfd* pfds, unsigned int space, short events)
{
    if (space < 1)
        return 0;
    pfds[0].fd = ((struct FakeSeq*) handle)->pipeFds[0];
    pfds[0].events = events;
    pfds[0].revents = 0;
    return 1;
}

int snd_seq_event_input_pending(snd_seq_t* handle, int fetch) { (void) handle; (void) fetch; return 0; }
int snd_seq_event_input(snd_seq_t* handle, snd_seq_event_t** event) { (void) handle; *event = NULL; return -11; }
int snd_seq_event_output_direct(snd_seq_t* handle, snd_seq_event_t* event) { (void) handle; (void) event; return 0; }
