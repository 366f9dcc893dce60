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
// Only async-signal-safe work in the handler: one byte into a pipe that the
// message loop watches.
std::atomic<int> signalPipe { -1 };

void forwardSignal(int)
{
    const int savedErrno = errno;
    if (const int fd = signalPipe.load(); fd >= 0)
    {
        const char byte = 1;
        [[maybe_unused]] const auto written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}
} // namespace

QuitSignals::QuitSignals(std::function<void()> callback) : onQuitRequest(std::move(callback))
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;

    readFd = fds[0];
    writeFd = fds[1];
    signalPipe.store(writeFd);

    juce::LinuxEventLoop::registerFdCallback(readFd, [this](int fd)
    {
        char bytes[64];
        while (::read(fd, bytes, sizeof(bytes)) > 0) {}
        onQuitRequest();
    });

    struct sigaction action {};
    action.sa_handler = forwardSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i)
    {
        sigaction(signalNumbers[i], nullptr, &previous[i]);
        installed[i] = previous[i].sa_handler != SIG_IGN && sigaction(signalNumbers[i], &action, nullptr) == 0;
    }
}

QuitSignals::~QuitSignals()
{
    if (readFd < 0)
        return;

    for (int i = 0; i < 3; ++i)
        if (installed[i])
            sigaction(signalNumbers[i], &previous[i], nullptr);

    signalPipe.store(-1);
    juce::LinuxEventLoop::unregisterFdCallback(readFd);
    ::close(readFd);
    ::close(writeFd);
}
} // namespace vy::standalone
