#pragma once

// Runs the built program as a user would: in a private home, with no sound
// card but a null ALSA device, on a display or without one.

#include <juce_audio_processors/juce_audio_processors.h>

#include "../support/StateBlob.h"

#include <algorithm>
#include <iterator>
#include <csignal>
#include <filesystem>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Settings.h"
#include "TestSupport.h"

extern char** environ;

namespace vy::standalone::test
{
constexpr int startTimeoutMs = 20000;
constexpr int exitTimeoutMs = 20000;

// The unprivileged user the program runs as where permissions matter: root
// ignores permission bits.
constexpr uid_t nobodyUid = 65534;
constexpr gid_t nogroupGid = 65534;

// Gives the home and everything in it (links themselves, not their targets)
// to that user, as a home of its own would be.
inline void giveToNobody(const juce::File& folder)
{
    namespace fs = std::filesystem;
    const fs::path root = folder.getFullPathName().toStdString();
    [[maybe_unused]] int ignored = ::lchown(root.c_str(), nobodyUid, nogroupGid);
    std::error_code error;
    for (auto i = fs::recursive_directory_iterator(root, error); ! error && i != fs::recursive_directory_iterator(); i.increment(error))
        ignored = ::lchown(i->path().c_str(), nobodyUid, nogroupGid);
}

class Program
{
public:
    // The extra variables ("NAME=value") replace inherited ones of the same
    // name, and the home and display given. An empty display leaves DISPLAY
    // unset. Without the null device the program finds no sound card at all.
    // Unprivileged, it runs as nobody, in a home given to nobody first. The
    // signals in startIgnored are ignored when the program starts, as a
    // shell's `trap '' INT` leaves them.
    Program(const TestHome& home, const std::string& display, const std::vector<std::string>& extraEnv = {},
            bool nullSoundCard = true, bool unprivileged = false, const std::vector<int>& startIgnored = {})
    {
        if (nullSoundCard)
            home.folder().getChildFile(".asoundrc").replaceWithText("pcm.!default { type null }\n");
        if (unprivileged)
            giveToNobody(home.folder());

        std::vector<std::string> env = extraEnv;
        const auto given = [&env](const char* entry)
        {
            for (const auto& e : env)
                if (std::strncmp(entry, e.c_str(), e.find('=') + 1) == 0)
                    return true;
            return false;
        };
        for (const auto& own : { "HOME=" + home.folder().getFullPathName().toStdString(), "DISPLAY=" + display })
            if (! given(own.c_str()) && own != "DISPLAY=")
                env.push_back(own);
        for (char** e = environ; *e != nullptr; ++e)
            if (! given(*e) && (! display.empty() || std::strncmp(*e, "DISPLAY=", 8) != 0))
                env.emplace_back(*e);
        // A library preloaded for the program is not setpriv's to load (it
        // may need the program's sanitizer runtime): env hands it on after.
        std::vector<std::string> preload;
        if (unprivileged)
        {
            const auto preloaded = [](const std::string& e) { return e.rfind("LD_PRELOAD=", 0) == 0; };
            std::copy_if(env.begin(), env.end(), std::back_inserter(preload), preloaded);
            env.erase(std::remove_if(env.begin(), env.end(), preloaded), env.end());
        }

        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);

        const auto log = home.folder().getChildFile("program.log").getFullPathName().toStdString();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);

        // The quit signals start at their default action, as from a terminal,
        // whatever the test program inherited.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t quitSignals;
        sigemptyset(&quitSignals);
        for (int s : { SIGINT, SIGTERM, SIGHUP })
            sigaddset(&quitSignals, s);
        posix_spawnattr_setsigdefault(&attributes, &quitSignals);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

        char program[] = TARNWICK_PROGRAM;
        std::vector<char*> argv { program, nullptr };
        std::string trap = "trap ''";
        for (int s : startIgnored)
            trap += std::string(" ") + sigabbrev_np(s);
        trap += "; exec \"$0\"";
        if (! startIgnored.empty())
            argv.insert(argv.begin(), { (char*) "/bin/sh", (char*) "-c", trap.data() });
        if (! preload.empty())
        {
            argv.insert(argv.begin(), (char*) "env");
            for (auto& p : preload)
                argv.insert(argv.begin() + 1, p.data());
        }
        if (unprivileged)
            argv.insert(argv.begin(), { (char*) "setpriv", (char*) "--reuid=nobody", (char*) "--regid=nogroup",
                                        (char*) "--clear-groups" });
        if (posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0)
            pid = -1;
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }

    ~Program()
    {
        if (pid > 0 && ! exited)
        {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    bool started() const { return pid > 0; }

    // Sets the soft limit of a resource of the running program (RLIMIT_FSIZE:
    // a full disk; RLIMIT_AS: a bound on a runaway allocation). The hard limit
    // stays, so that the soft one can be lifted again.
    bool limit(__rlimit_resource resource, rlim_t value) const
    {
        rlimit l {};
        if (::prlimit(pid, resource, nullptr, &l) != 0)
            return false;
        l.rlim_cur = std::min(value, l.rlim_max);
        return ::prlimit(pid, resource, &l, nullptr) == 0;
    }
    pid_t id() const { return pid; }

    // CPU time, in clock ticks, of the audio device's thread; -1 while there
    // is none.
    long audioThreadTicks() const
    {
        long result = -1;
        for (const auto& task : juce::File("/proc/" + juce::String(pid) + "/task").findChildFiles(juce::File::findDirectories, false))
        {
            if (task.getChildFile("comm").loadFileAsString().trim() != "JUCE ALSA")
                continue;
            const auto stat = task.getChildFile("stat").loadFileAsString();
            auto fields = juce::StringArray::fromTokens(stat.fromLastOccurrenceOf(")", false, false), " ", "");
            fields.removeEmptyStrings();
            // After the name: state is field 3, utime 14 and stime 15.
            if (fields.size() > 12)
                result = juce::jmax(result, (long) (fields[11].getLargeIntValue() + fields[12].getLargeIntValue()));
        }
        return result;
    }

    bool waitUntilProcessing() const
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + startTimeoutMs;
        while (juce::Time::getMillisecondCounterHiRes() < end)
        {
            if (audioThreadTicks() > 0)
                return true;
            if (waitpid(pid, nullptr, WNOHANG) != 0)
                return false;
            juce::Thread::sleep(20);
        }
        return false;
    }

    // Whether the program is still running after the given time.
    bool runsFor(int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;
        while (juce::Time::getMillisecondCounterHiRes() < end)
        {
            if (waitpid(pid, nullptr, WNOHANG) == pid)
            {
                exited = true;
                return false;
            }
            juce::Thread::sleep(10);
        }
        return true;
    }

    // The exit status, or -1 when the program did not end by itself in time or
    // ended by a signal.
    int stop(int signal)
    {
        kill(pid, signal);
        return waitForExit();
    }

    int waitForExit()
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + exitTimeoutMs;
        int status = 0;
        while (juce::Time::getMillisecondCounterHiRes() < end)
        {
            if (waitpid(pid, &status, WNOHANG) == pid)
            {
                exited = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            juce::Thread::sleep(10);
        }
        return -1;
    }

private:
    pid_t pid = -1;
    bool exited = false;
};

// What the program wrote to its standard output and error.
inline juce::String programLog(const TestHome& home)
{
    return home.folder().getChildFile("program.log").loadFileAsString();
}

// Waits, bounded, for something the program does.
inline bool pumpUntilTrue(const std::function<bool()>& condition)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + startTimeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return false;
        juce::Thread::sleep(10);
    }
    return true;
}

inline juce::String savedState()
{
    // The settings text of the state blob: order 119 (its only changed value).
    return tarnwicktest::stateBlobWith("order", 119).toBase64Encoding();
}

// The processor state the program saved in the settings, or nullptr.
inline std::unique_ptr<juce::XmlElement> storedStateXml(const TestHome& home)
{
    const auto state = home.storedValue(vy::standalone::settings::filterState);
    juce::MemoryBlock blob;
    if (! state.has_value() || ! vy::standalone::settings::decodeState(*state, blob))
        return nullptr;
    return juce::AudioProcessor::getXmlFromBinary(blob.getData(), (int) blob.getSize());
}

// Runs an X client on the given display; returns its output, trimmed, or
// nothing when it failed.
inline std::optional<juce::String> runOnDisplay(const std::string& display, juce::StringArray command)
{
    command.insert(0, "DISPLAY=" + juce::String(display));
    command.insert(0, "env");
    juce::ChildProcess child;
    if (! child.start(command))
        return std::nullopt;
    const auto output = child.readAllProcessOutput().trim();
    if (! child.waitForProcessToFinish(10000) || child.getExitCode() != 0)
        return std::nullopt;
    return output;
}

// A window's geometry as xdotool reads it: x, y, width, height.
inline std::optional<juce::Rectangle<int>> windowGeometry(const std::string& display, const juce::String& window)
{
    const auto text = runOnDisplay(display, { "xdotool", "getwindowgeometry", "--shell", window });
    if (! text)
        return std::nullopt;
    juce::StringPairArray values;
    for (const auto& line : juce::StringArray::fromLines(*text))
        values.set(line.upToFirstOccurrenceOf("=", false, false), line.fromFirstOccurrenceOf("=", false, false));
    return juce::Rectangle<int>(values["X"].getIntValue(), values["Y"].getIntValue(), values["WIDTH"].getIntValue(),
                                values["HEIGHT"].getIntValue());
}

// The program's main window once it has settled: its X id and its geometry
// (xdotool's X, Y, WIDTH and HEIGHT). Other tests may have windows of their
// own on the display: only this program's window counts.
struct ShownWindow
{
    juce::String id;
    juce::StringPairArray geometry;
};

inline std::optional<ShownWindow> settledWindow(const Program& program, const std::string& display,
                                               int timeoutMs = startTimeoutMs)
{
    std::optional<juce::String> found;
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    while (! found && juce::Time::getMillisecondCounterHiRes() < end)
    {
        found = runOnDisplay(display, { "xdotool", "search", "--all", "--onlyvisible", "--pid", juce::String(program.id()),
                                        "--name", "^Tarnwick$" });
        if (! found)
            juce::Thread::sleep(50);
    }
    if (! found)
        return std::nullopt;
    auto window = juce::StringArray::fromLines(*found)[0];
    // The window may still be placed or resized just after it shows: its
    // geometry counts once two readings 100 ms apart agree. It has a wait of
    // its own, so a slow start still leaves time to read it, and a window
    // that cannot be read (one shown again under a new id) is looked up anew.
    std::optional<juce::String> geometry, previous;
    const auto settled = juce::Time::getMillisecondCounterHiRes() + 10000.0;
    while (juce::Time::getMillisecondCounterHiRes() < settled && (! geometry || geometry != previous))
    {
        previous = geometry;
        juce::Thread::sleep(100);
        geometry = runOnDisplay(display, { "xdotool", "getwindowgeometry", "--shell", window });
        if (! geometry)
            if (const auto again = runOnDisplay(display, { "xdotool", "search", "--all", "--onlyvisible", "--pid",
                                                           juce::String(program.id()), "--name", "^Tarnwick$" }))
                window = juce::StringArray::fromLines(*again)[0];
    }
    if (! geometry)
        return std::nullopt;
    ShownWindow shown { window, {} };
    for (const auto& line : juce::StringArray::fromLines(*geometry))
        shown.geometry.set(line.upToFirstOccurrenceOf("=", false, false), line.fromFirstOccurrenceOf("=", false, false));
    return shown;
}

// Whether the program says on its window that the window has settled with
// every strip it shows (the window's property "_TARNWICK_SETTLED" is 1).
inline bool saysSettled(const std::string& display, const juce::String& window)
{
    const auto text = runOnDisplay(display, { "xprop", "-id", window, "_TARNWICK_SETTLED" });
    return text && text->endsWith("= 1");
}

// Ends a child process of the test's at once and reaps it; -1 afterwards.
inline void killChild(pid_t& pid)
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

// An X server of the test's own (Xvfb), which the test can kill. It does not
// reset when its last client leaves: a reset drops a client that connects
// meanwhile.
class PrivateDisplay
{
public:
    // A dpi above 0 is the screen's (192 makes the framework's own guess of
    // the desktop's scale 2).
    explicit PrivateDisplay(const std::string& size = "1280x1024", int dpi = 0)
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return;
        // Xvfb writes its display number into descriptor 3.
        const int writeEnd = ::fcntl(fds[1], F_DUPFD_CLOEXEC, 10);
        ::close(fds[1]);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, writeEnd, 3);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        std::string screen = size + "x24", dpiText = std::to_string(dpi);
        std::vector<char*> argv { (char*) "Xvfb", (char*) "-displayfd", (char*) "3", (char*) "-screen", (char*) "0",
                                  screen.data(), (char*) "-nolisten", (char*) "tcp", (char*) "-noreset" };
        if (dpi > 0)
            argv.insert(argv.end(), { (char*) "-dpi", dpiText.data() });
        argv.push_back(nullptr);
        if (posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(writeEnd);

        std::string number;
        pollfd p { fds[0], POLLIN, 0 };
        char c = 0;
        while (pid > 0 && ::poll(&p, 1, startTimeoutMs) == 1 && ::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (! number.empty())
            display = ":" + number;
    }

    ~PrivateDisplay() { kill(); }

    void kill() { killChild(pid); }

    // Empty when the server did not start.
    const std::string& name() const { return display; }

private:
    pid_t pid = -1;
    std::string display;
};

// A window manager (openbox) on a display, in the program's home.
class WindowManager
{
public:
    WindowManager(const std::string& displayName, const TestHome& home) : display(displayName)
    {
        env = { "DISPLAY=" + display, "HOME=" + home.folder().getFullPathName().toStdString() };
        for (char** e = environ; *e != nullptr; ++e)
            if (std::strncmp(*e, "DISPLAY=", 8) != 0 && std::strncmp(*e, "HOME=", 5) != 0)
                env.emplace_back(*e);
        start();
    }

    // Whether it has come up on the display and manages its windows: it has
    // named itself and set the desktop's work area on the root window. Waits
    // for it, bounded; one that has not come up after some seconds (now and
    // then openbox does not, on a display just made) is started again.
    bool waitUntilManaging();

    ~WindowManager() { stop(); }

private:
    void start()
    {
        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        char* argv[] = { (char*) "openbox", nullptr };
        if (posix_spawnp(&pid, "openbox", &actions, nullptr, argv, envp.data()) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }

    void stop() { killChild(pid); }

    bool managing() const
    {
        const auto root = runOnDisplay(display, { "xprop", "-root", "_NET_SUPPORTING_WM_CHECK", "_NET_WORKAREA" });
        return root && root->contains("window id") && root->contains("_NET_WORKAREA(CARDINAL) =");
    }

    std::string display;
    std::vector<std::string> env;
    pid_t pid = -1;
};

inline bool WindowManager::waitUntilManaging()
{
    constexpr int attempts = 3;
    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        if (attempt > 0)
        {
            stop();
            start();
        }
        const auto end = juce::Time::getMillisecondCounterHiRes() + startTimeoutMs / attempts;
        while (pid > 0 && juce::Time::getMillisecondCounterHiRes() < end)
        {
            if (managing())
                return true;
            juce::Thread::sleep(50);
        }
    }
    return false;
}

// The program started on a display whose window manager has come up and
// settled (the desktop's own start is another case), and its window once the
// program says it has settled; no window when any step failed.
// What a test of the program's window under openbox on a display of its own
// lacks here; empty when it can run.
inline std::string missingForOpenbox(const PrivateDisplay& screen)
{
    if (screen.name().empty())
        return "needs Xvfb";
    if (! runOnDisplay(screen.name(), { "which", "xdotool", "xprop", "openbox" }))
        return "needs xdotool, xprop and openbox";
    return {};
}

struct SettledProgram
{
    SettledProgram(const TestHome& home, const std::string& display, const std::vector<std::string>& extraEnv = {})
        : windowManager(display, home)
    {
        if (! windowManager.waitUntilManaging())
            return;
        juce::Thread::sleep(2000);
        program = std::make_unique<Program>(home, display, extraEnv);
        if (! program->started())
            return;
        window = settledWindow(*program, display);
        if (window && ! pumpUntilTrue([&] { return saysSettled(display, window->id); }))
            window.reset();
    }

    WindowManager windowManager;
    std::unique_ptr<Program> program;
    std::optional<ShownWindow> window;
};
} // namespace vy::standalone::test
