#pragma once

// Audacity 3.2.4 as a user runs it, with the plug-in's bundle, on a display
// of its own with openbox, in a home of its own; driven through its
// scripting module (mod-script-pipe, enabled in the private configuration)
// and through the keyboard and the pointer (xdotool).
//
// Audacity's first start in a new home scans every LV2 plug-in it finds (it
// adds the system's folders to LV2_PATH) in a process of its own, which
// loads the scripting module too and makes the pipe's files anew: the first
// Audacity then waits on files that no longer have a name. So Audacity
// starts twice: once to register the plug-ins, then for the test. The pipe
// is named after the user, so the runs of one user take turns.

#include "HostProcesses.h"
#include "HostRun.h"


#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include <filesystem>
#include <fstream>
#include <functional>

// Last: it brings in Xlib, whose macros clash with other headers.
#include "X11Windows.h"

namespace lv2test
{
class AudacityRun
{
public:
    AudacityRun()
    {
        std::filesystem::create_directories(home.home() + "/.config/audacity");
        std::filesystem::create_directories(tempDir());
        // Audacity crashed at its start in lilv when started from the
        // project's folder; it starts in a folder of the test's.
        std::filesystem::create_directories(home.path("cwd"));
        display = std::make_unique<PrivateDisplay>(log("xvfb"));
        if (display->name.empty())
            return;
        env = { { "HOME", home.home() },
                { "DISPLAY", display->name },
                { "LV2_PATH", home.lv2Path() },
                { "NO_AT_BRIDGE", "1" },
                { "GDK_BACKEND", "x11" } };
        windowManager = std::make_unique<Child>(std::vector<std::string> { "openbox" }, env, log("openbox"));
        x = XOpenDisplay(display->name.c_str());
        if (x == nullptr)
            return;
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });

        writeConfiguration(false);
        start();
        const bool registered = waitFor([this] { return shownWindow("Audacity") != 0; }, 240000);
        audacity.reset();
        if (!registered)
            return;
        // What the stopped run left for crash recovery goes; the settings
        // are written anew, now with the scripting module.
        std::filesystem::remove_all(tempDir());
        std::filesystem::create_directories(tempDir());
        writeConfiguration(true);
        start();
        if (waitFor([this] { return shownWindow("Audacity") != 0; }, 60000))
            openPipe();
    }

    ~AudacityRun()
    {
        if (toAudacity >= 0)
            ::close(toAudacity);
        if (fromAudacity >= 0)
            ::close(fromAudacity);
        audacity.reset();
        windowManager.reset();
        if (x != nullptr)
            XCloseDisplay(x);
        display.reset();
    }

    AudacityRun(const AudacityRun&) = delete;
    AudacityRun& operator=(const AudacityRun&) = delete;

    bool ready() const { return toAudacity >= 0 && fromAudacity >= 0; }
    std::string path(const std::string& name) const { return home.path(name); }
    // A command line with the test's home and LV2 folder (lv2apply).
    std::string toolCommand(const std::string& line, int seconds) const { return home.command(line, seconds); }

    // What the servers and Audacity wrote, for a failure's message.
    std::string hostLog() const
    {
        std::string text;
        for (const char* name : { "xvfb", "openbox", "audacity" })
        {
            std::ifstream in(log(name));
            text += std::string("--- ") + name + ":\n" + std::string(std::istreambuf_iterator<char>(in), {});
        }
        return text;
    }

    // A scripting command; Audacity's answer, up to its closing empty line
    // (empty when none came in time). Never while a modal dialog is open:
    // the command would wait for it and hold the pipe.
    std::string command(const std::string& line, int milliseconds = 30000)
    {
        const std::string text = line + "\n";
        if (::write(toAudacity, text.data(), text.size()) != (ssize_t) text.size())
            return {};
        std::string answer;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (answer.find("BatchCommand finished") == std::string::npos || answer.find("\n\n", answer.find("BatchCommand finished")) == std::string::npos)
        {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
            pollfd p { fromAudacity, POLLIN, 0 };
            char buffer[4096];
            if (left <= 0 || ::poll(&p, 1, (int) left) != 1)
                return {};
            const auto n = ::read(fromAudacity, buffer, sizeof(buffer));
            if (n > 0)
                answer.append(buffer, (size_t) n);
            else if (n == 0 || errno == EAGAIN)
                // Audacity has not opened its end for writing yet.
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            else
                return {};
        }
        return answer;
    }

    bool xdotool(std::vector<std::string> args) const
    {
        args.insert(args.begin(), "xdotool");
        return runToEnd(std::move(args), env, log("xdotool"));
    }

    // The keyboard in the main window, as the user's.
    void keysToMainWindow(const std::vector<std::string>& keys) const
    {
        const Window main = shownWindow("Audacity");
        xdotool({ "windowactivate", "--sync", std::to_string(main) });
        for (const auto& key : keys)
            xdotool({ "key", key, "sleep", "0.3" });
    }

    // A shown top-level window whose title is the text, or 0.
    Window shownWindow(const std::string& title) const
    {
        Window found = 0;
        forEachClient(DefaultRootWindow(x), [&](Window w)
                      {
                          char* name = nullptr;
                          XWindowAttributes a {};
                          if (XFetchName(x, w, &name) != 0 && name != nullptr && title == name && XGetWindowAttributes(x, w, &a) != 0
                              && a.map_state == IsViewable)
                              found = w;
                          if (name != nullptr)
                              XFree(name);
                      });
        return found;
    }

    // The editor's window in a window: at least of the editor's smallest size.
    Window editorIn(Window dialog) const { return editorWindowIn(x, dialog, 380, 504); }

    juce::Rectangle<int> area(Window w) const { return windowArea(x, w); }

    // The window's pixels as the X server shows them (24-bit RGB).
    std::vector<uint32_t> pixels(Window w) const
    {
        const auto r = area(w);
        std::vector<uint32_t> rgb;
        XImage* image = XGetImage(x, w, 0, 0, (unsigned) r.getWidth(), (unsigned) r.getHeight(), AllPlanes, ZPixmap);
        if (image == nullptr)
            return rgb;
        for (int yy = 0; yy < image->height; ++yy)
            for (int xx = 0; xx < image->width; ++xx)
                rgb.push_back((uint32_t) XGetPixel(image, xx, yy) & 0xffffffu);
        XDestroyImage(image);
        return rgb;
    }

    static bool waitFor(const std::function<bool()>& condition, int milliseconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (!condition())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return true;
    }

private:
    std::string tempDir() const { return home.home() + "/tmp"; }
    std::string log(const std::string& name) const { return home.path(name + ".log"); }
    static std::string pipe(const char* way) { return "/tmp/audacity_script_pipe." + std::string(way) + "." + std::to_string(::getuid()); }

    // Audacity's settings: its temporary folder inside the home (so that a
    // stopped run leaves nothing elsewhere), no welcome dialog, and the
    // scripting module when asked for.
    void writeConfiguration(bool scripting) const
    {
        std::ofstream cfg(home.home() + "/.config/audacity/audacity.cfg", std::ios::trunc);
        cfg << "PrefsVersion=1.1.1r1\n[Version]\nMajor=3\nMinor=2\nMicro=4\n[GUI]\nShowSplashScreen=0\n"
            << "[Directories]\nTempDir=" << tempDir() << "\n";
        if (!scripting)
            return;
        const char* module = "/usr/lib/audacity/modules/mod-script-pipe.so";
        struct stat st {};
        char stamp[32] = "";
        if (::stat(module, &st) == 0)
            std::strftime(stamp, sizeof(stamp), "%Y-%m-%dT%H:%M:%S", std::localtime(&st.st_mtime));
        cfg << "[Module]\nmod-script-pipe=1\n[ModulePath]\nmod-script-pipe=" << module << "\n[ModuleDateTime]\nmod-script-pipe="
            << stamp << "\n";
    }

    void start()
    {
        audacity = std::make_unique<Child>(std::vector<std::string> { "audacity" }, env, log("audacity"), -1, home.path("cwd"));
    }

    // Audacity opens its end for reading first, then the other for writing.
    void openPipe()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        fromAudacity = ::open(pipe("from").c_str(), O_RDONLY | O_NONBLOCK);
        while (toAudacity < 0 && std::chrono::steady_clock::now() < end)
        {
            if (fromAudacity < 0)
                fromAudacity = ::open(pipe("from").c_str(), O_RDONLY | O_NONBLOCK);
            toAudacity = ::open(pipe("to").c_str(), O_WRONLY | O_NONBLOCK);
            if (toAudacity < 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (toAudacity >= 0)
            ::fcntl(toAudacity, F_SETFL, ::fcntl(toAudacity, F_GETFL) & ~O_NONBLOCK);
    }

    // Every window of the tree below the top level, as openbox frames them.
    void forEachClient(Window w, const std::function<void(Window)>& visit) const
    {
        for (Window c : childrenOf(x, w))
        {
            visit(c);
            if (w == DefaultRootWindow(x))
                forEachClient(c, visit);
        }
    }

    PrivateHome home;
    std::map<std::string, std::string> env;
    std::unique_ptr<PrivateDisplay> display;
    std::unique_ptr<Child> windowManager, audacity;
    Display* x = nullptr;
    int toAudacity = -1, fromAudacity = -1;
};
} // namespace lv2test
