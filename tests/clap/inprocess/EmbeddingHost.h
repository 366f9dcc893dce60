#pragma once

// A host's side of an embedded editor: its own display connection and
// top-level window, and the user's pointer and keys through the X server.
// The including file must ask the framework for its X11 declarations before
// it includes any of the framework's headers.

#include "EditorTestAccess.h"
#include "InProcessRig.h"
#include "XdoTool.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>

namespace claptest
{
inline const clap_plugin_gui_t* guiOf(const Rig& rig)
{
    return rig.instance.extension<clap_plugin_gui_t>(CLAP_EXT_GUI);
}

// A top-level window of the host's own, with, as every real host has, an X
// error handler that does not end the process.
struct HostWindow
{
    explicit HostWindow(juce::Rectangle<int> area = { 0, 0, 700, 900 })
    {
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        display = openDisplay();
        if (display == nullptr)
            return;
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), area.getX(), area.getY(),
                                     static_cast<unsigned>(area.getWidth()), static_cast<unsigned>(area.getHeight()), 0, 0, 0);
        XMapWindow(display, window);
        XSync(display, False);
    }

    ~HostWindow()
    {
        if (display == nullptr)
            return;
        XDestroyWindow(display, window);
        XCloseDisplay(display);
    }

    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    // Where a window manager would put the window.
    void moveTo(int x, int y) const
    {
        XMoveWindow(display, window, x, y);
        XSync(display, False);
    }

    Window parentOf(Window child) const
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, child, &root, &parent, &children, &count) == 0)
            return 0;
        if (children != nullptr)
            XFree(children);
        return parent;
    }

    // The number of distinct colours in the window: a window the editor has
    // painted into holds hundreds, an unpainted one one or two.
    size_t coloursShown(uint32_t width, uint32_t height) const
    {
        XImage* image = XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap);
        if (image == nullptr)
            return 0;
        std::set<unsigned long> colours;
        for (uint32_t y = 0; y < height; y += 2)
            for (uint32_t x = 0; x < width; x += 2)
                colours.insert(XGetPixel(image, static_cast<int>(x), static_cast<int>(y)));
        if (const char* folder = std::getenv("TARNWICK_SCREENSHOT_DIR"))
            save(*image, juce::File(folder).getChildFile("clap-embedded.png"));
        XDestroyImage(image);
        return colours.size();
    }

    Display* display = nullptr;
    Window window = 0;

private:
    // A server that resets when its last client leaves (Xvfb's default) drops
    // a client that connects during the reset ("Connection reset by peer"):
    // that is waited out, for a few seconds; any other failure is final.
    static Display* openDisplay()
    {
        for (int attempt = 0;; ++attempt)
        {
            errno = 0;
            if (auto* d = XOpenDisplay(nullptr))
                return d;
            if (errno != ECONNRESET || attempt == 50)
                return nullptr;
            juce::Thread::sleep(100);
        }
    }

    // For looking at what a host shows; only when asked for.
    static void save(XImage& image, const juce::File& file)
    {
        juce::Image picture(juce::Image::RGB, image.width, image.height, false);
        const juce::Image::BitmapData pixels(picture, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
            {
                const auto value = XGetPixel(&image, x, y);
                pixels.setPixelColour(x, y, juce::Colour((juce::uint8) (value >> 16), (juce::uint8) (value >> 8), (juce::uint8) value));
            }
        file.deleteFile();
        juce::FileOutputStream out(file);
        juce::PNGImageFormat().writeImageToStream(picture, out);
    }
};

// The editor of a rig put into a host's window and shown, as a host embeds it.
inline TarnwickEditor* embed(Rig& rig, const HostWindow& host)
{
    const auto* gui = guiOf(rig);
    const auto* p = rig.instance.raw();
    clap_window_t window {};
    window.api = CLAP_WINDOW_API_X11;
    window.x11 = host.window;
    if (gui == nullptr || ! gui->create(p, CLAP_WINDOW_API_X11, false) || ! gui->set_parent(p, &window) || ! gui->show(p))
        return nullptr;
    rig.host.pump(200);
    return dynamic_cast<TarnwickEditor*>(processorOf(rig.instance).getActiveEditor());
}

inline bool realWindowsAllowed()
{
#ifdef TARNWICK_CLAP_INSTRUMENTED
    // A real window loads the framework's built-in cursors, whose GIF decoder
    // reads outside its table (juce_GIFLoader.cpp) and stops checked builds.
    return false;
#else
    return std::getenv("DISPLAY") != nullptr;
#endif
}

// The gesture and value events the plug-in sent the host in one output
// list, by parameter: the event types, and the values sent.
struct HostEvents
{
    std::vector<uint16_t> types;
    std::vector<double> values;

    long count(uint16_t type) const { return std::count(types.begin(), types.end(), type); }
};

inline std::map<clap_id, HostEvents> eventsByParameter(const claphost::EventList& out)
{
    std::map<clap_id, HostEvents> events;
    for (uint32_t i = 0; i < out.size(); ++i)
    {
        const auto* h = out.get(i);
        if (h->type == CLAP_EVENT_PARAM_VALUE)
        {
            const auto& v = *reinterpret_cast<const clap_event_param_value_t*>(h);
            events[v.param_id].types.push_back(h->type);
            events[v.param_id].values.push_back(v.value);
        }
        else if (h->type == CLAP_EVENT_PARAM_GESTURE_BEGIN || h->type == CLAP_EVENT_PARAM_GESTURE_END)
        {
            events[reinterpret_cast<const clap_event_param_gesture_t*>(h)->param_id].types.push_back(h->type);
        }
    }
    return events;
}

// What the plug-in sends the host when the host next flushes.
inline std::map<clap_id, HostEvents> flushedEvents(Rig& rig)
{
    claphost::EventList in, out;
    rig.instance.flush(in, out);
    return eventsByParameter(out);
}

// Gives the X focus to a window, as a host does when the user switches to it.
inline void focusWindow(Rig& rig, Display* display, Window window)
{
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    rig.host.pump(150);
}

// A user's pointer and keys, through the X server to the window under the
// pointer or with the focus (xdotool), while the host runs its loop.
class UserInput
{
public:
    // pump runs the host's loop for about the given milliseconds.
    UserInput(Display* d, std::function<void(int)> hostLoop) : display(d), pump(std::move(hostLoop)) {}

    static bool available() { return vy::test::haveXdotool(); }

    // Where a point of a control lies on the screen, read from the server.
    juce::Point<int> onScreen(juce::Component& c, juce::Point<int> local) const
    {
        auto& top = *c.getTopLevelComponent();
        const auto inTop = top.getLocalPoint(&c, local);
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(display, reinterpret_cast<Window>(top.getWindowHandle()), DefaultRootWindow(display), 0, 0,
                              &x, &y, &child);
        return { x + inTop.x, y + inTop.y };
    }

    juce::Point<int> centreOf(juce::Component& c) const { return onScreen(c, c.getLocalBounds().getCentre()); }

    void moveTo(juce::Point<int> at) { run({ "mousemove", juce::String(at.x), juce::String(at.y) }); }
    void click(juce::Point<int> at) { run({ "mousemove", juce::String(at.x), juce::String(at.y), "click", "1" }); }
    void click(juce::Component& c, juce::Point<int> local) { click(onScreen(c, local)); }
    void doubleClick(juce::Point<int> at)
    {
        run({ "mousemove", juce::String(at.x), juce::String(at.y), "click", "--repeat", "2", "--delay", "80", "1" });
    }
    // Notches away from the user (up) when positive.
    void wheel(juce::Point<int> at, int notches)
    {
        run({ "mousemove", juce::String(at.x), juce::String(at.y), "click", "--repeat", juce::String(std::abs(notches)),
              "--delay", "30", notches > 0 ? "4" : "5" });
    }
    // Pressed at `at`, moved up by `up` pixels in steps, released there.
    void dragUp(juce::Point<int> at, int up)
    {
        juce::StringArray args { "mousemove", juce::String(at.x), juce::String(at.y), "mousedown", "1" };
        for (int step = 1; step <= 4; ++step)
            args.addArray({ "sleep", "0.03", "mousemove", juce::String(at.x), juce::String(at.y - up * step / 4) });
        args.addArray({ "mouseup", "1" });
        run(args);
    }

    // A key held down (or let go) until told otherwise: "shift".
    void hold(const char* key, bool down) { run({ down ? "keydown" : "keyup", key }); }

    void keys(juce::StringArray names)
    {
        names.insert(0, "key");
        run(names);
    }

    // A drag in steps: the press at a point of the control, moves through
    // the control's points given, and no release (release() ends it), so
    // keys can come in between.
    void press(juce::Component& c, juce::Point<int> local, std::initializer_list<juce::Point<int>> through)
    {
        const auto at = onScreen(c, local);
        juce::StringArray args { "mousemove", juce::String(at.x), juce::String(at.y), "mousedown", "1" };
        for (const auto point : through)
        {
            const auto to = onScreen(c, point);
            args.addArray({ "mousemove", juce::String(to.x), juce::String(to.y) });
        }
        run(args);
    }
    void move(juce::Component& c, juce::Point<int> local) { moveTo(onScreen(c, local)); }
    void release(int button = 1) { run({ "mouseup", juce::String(button) }); }
    // Another button pressed where the pointer is, during a drag.
    void pressButton(int button) { run({ "mousedown", juce::String(button) }); }

    // Runs the host's loop until the condition holds, for at most 3 s.
    bool waitFor(const std::function<bool()>& condition)
    {
        for (int i = 0; i < 150 && ! condition(); ++i)
            pump(20);
        return condition();
    }

private:
    void run(const juce::StringArray& args)
    {
        EXPECT_TRUE(vy::test::xdotool(args)) << args.joinIntoString(" ");
        pump(150);
    }

    Display* display;
    std::function<void(int)> pump;
};

// An instance with its editor embedded in a host window of its own, the
// user's pointer and keys on it, and the X focus on the host's window.
struct EmbeddedEditor
{
    EmbeddedEditor() : editor(embed(rig, host)), user(host.display, [this](int ms) { rig.host.pump(ms); })
    {
        if (editor != nullptr)
            focusWindow(rig, host.display, host.window);
    }

    ~EmbeddedEditor()
    {
        if (editor != nullptr)
            guiOf(rig)->destroy(rig.instance.raw());
    }

    EmbeddedEditor(const EmbeddedEditor&) = delete;
    EmbeddedEditor& operator=(const EmbeddedEditor&) = delete;

    Rig rig { inProcessModule() };
    HostWindow host;
    TarnwickEditor* editor;
    UserInput user;
};
} // namespace claptest
