#pragma once

#include <csignal>
#include <functional>

namespace vy::standalone
{
// Turns SIGINT, SIGTERM and SIGHUP into a quit request on the message thread,
// so that a terminal's Ctrl-C, a logout or `kill` end the program through the
// same orderly quit as its window, saving what it would save there. The
// framework alone would end the process without saving on these signals.
// A signal the program was started with ignored stays ignored, so that
// `nohup tarnwick &` survives the terminal closing.
class QuitSignals
{
public:
    explicit QuitSignals(std::function<void()> onQuitRequest);
    ~QuitSignals();

    // Reads which of the signals the program was started with ignored. The
    // framework puts a SIGINT handler of its own in place as it initialises,
    // so the program calls this before; without the call, the dispositions
    // found on construction count as inherited.
    static void recordInherited();

private:
    static constexpr int signalNumbers[] = { SIGINT, SIGTERM, SIGHUP };

    std::function<void()> onQuitRequest;
    int readFd = -1;
    struct sigaction previous[3] {};
    bool installed[3] {};
};
} // namespace vy::standalone
