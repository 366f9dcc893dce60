#include "QuitSignals.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace vy::standalone
{
namespace
{
// One pipe for the process's lifetime, never closed: a handler running on
// another thread may hold the write end's number at any moment, and a closed
// number is soon given to a new file, which would get the handler's byte.
struct SignalPipe
{
    int readFd = -1;
    int writeFd = -1;
};

const SignalPipe& signalPipe()
{
    static const SignalPipe pipe = []
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
            return SignalPipe {};
        return SignalPipe { fds[0], fds[1] };
    }();
    return pipe;
}

// Only async-signal-safe work in the handler: one byte into the pipe that
// the message loop watches.
std::atomic<int> writeEnd { -1 };

void forwardSignal(int)
{
    const int savedErrno = errno;
    if (const int fd = writeEnd.load(); fd >= 0)
    {
        const char byte = 1;
        [[maybe_unused]] const auto written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

void drain(int fd)
{
    char bytes[64];
    while (::read(fd, bytes, sizeof(bytes)) > 0) {}
}

bool recorded = false;
bool inheritedIgnored[3] {};
} // namespace

void QuitSignals::recordInherited()
{
    for (int i = 0; i < 3; ++i)
    {
        struct sigaction action {};
        sigaction(signalNumbers[i], nullptr, &action);
        inheritedIgnored[i] = action.sa_handler == SIG_IGN;
    }
    recorded = true;
}

QuitSignals::QuitSignals(std::function<void()> callback) : onQuitRequest(std::move(callback))
{
    const auto& pipe = signalPipe();
    if (pipe.readFd < 0)
        return;

    readFd = pipe.readFd;
    writeEnd.store(pipe.writeFd);
    // A byte from a signal that came after an earlier instance went is stale.
    drain(readFd);

    juce::LinuxEventLoop::registerFdCallback(readFd, [this](int fd)
    {
        drain(fd);
        onQuitRequest();
    });

    struct sigaction action {};
    action.sa_handler = forwardSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (int i = 0; i < 3; ++i)
    {
        sigaction(signalNumbers[i], nullptr, &previous[i]);
        const bool ignored = recorded ? inheritedIgnored[i] : previous[i].sa_handler == SIG_IGN;
        installed[i] = sigaction(signalNumbers[i], ignored ? &ignore : &action, nullptr) == 0;
    }
}

QuitSignals::~QuitSignals()
{
    if (readFd < 0)
        return;

    for (int i = 0; i < 3; ++i)
        if (installed[i])
            sigaction(signalNumbers[i], &previous[i], nullptr);

    juce::LinuxEventLoop::unregisterFdCallback(readFd);
}
} // namespace vy::standalone
