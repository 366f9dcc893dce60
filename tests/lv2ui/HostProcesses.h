#pragma once

// The programs an LV2 host test runs of its own: an X server (Xvfb, no TCP),
// a JACK server with the dummy driver under a name of its own, and the host,
// each with the test's own home and environment, each ended by the test.

#include <juce_core/juce_core.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace lv2test
{
// A child process with the given environment (added to the test's own), its
// output in a file; ended with SIGTERM, then SIGKILL, and reaped.
class Child
{
public:
    // extraFd becomes the child's descriptor 3; folder, when given, its
    // working folder.
    Child(std::vector<std::string> args, const std::map<std::string, std::string>& env, const std::string& logFile,
          int extraFd = -1, const std::string& folder = {})
    {
        std::vector<std::string> envText;
        for (char** e = environ; *e != nullptr; ++e)
        {
            const std::string entry = *e;
            if (env.count(entry.substr(0, entry.find('='))) == 0)
                envText.push_back(entry);
        }
        for (const auto& [key, value] : env)
            envText.push_back(key + "=" + value);
        // Each child ends with the test's process, also when that is killed.
        args.insert(args.begin(), { "setpriv", "--pdeathsig", "KILL", "--" });
        std::vector<char*> argv, envp;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : envText)
            envp.push_back(e.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (extraFd >= 0)
            posix_spawn_file_actions_adddup2(&actions, extraFd, 3);
        if (!folder.empty())
            posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            pid = -1;
        spawned = pid > 0;
        posix_spawn_file_actions_destroy(&actions);
    }

    ~Child() { stop(); }

    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return spawned; }

    bool running()
    {
        if (pid <= 0)
            return false;
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
        {
            pid = -1;
            return false;
        }
        return true;
    }

    void stop()
    {
        if (pid <= 0)
            return;
        ::kill(pid, SIGTERM);
        for (int i = 0; i < 60 && running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (pid > 0)
        {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            pid = -1;
        }
    }

private:
    pid_t pid = -1;
    bool spawned = false;
};

// Runs a program to its end (at most 20 s); whether it succeeded.
inline bool runToEnd(std::vector<std::string> args, const std::map<std::string, std::string>& env, const std::string& logFile)
{
    Child child(std::move(args), env, logFile);
    for (int i = 0; i < 400 && child.running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return child.started() && !child.running();
}

// Xvfb on a display number it picks itself, which it reports on descriptor 3.
// It does not reset when its last client leaves: a reset drops a client
// that connects meanwhile.
class PrivateDisplay
{
public:
    explicit PrivateDisplay(const std::string& logFile)
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return;
        server = std::make_unique<Child>(std::vector<std::string> { "Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24",
                                                                    "-nolisten", "tcp", "-noreset" },
                                         std::map<std::string, std::string> {}, logFile, fds[1]);
        ::close(fds[1]);
        std::string number;
        pollfd p { fds[0], POLLIN, 0 };
        char c = 0;
        while (::poll(&p, 1, 20000) == 1 && ::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (!number.empty())
            name = ":" + number;
    }

    std::string name; // empty when the server did not start

private:
    std::unique_ptr<Child> server;
};
} // namespace lv2test
