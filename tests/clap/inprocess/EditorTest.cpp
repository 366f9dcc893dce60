#include "InProcessRig.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdlib>

namespace
{
const clap_plugin_gui_t* guiOf(const claptest::Rig& rig)
{
    return rig.instance.extension<clap_plugin_gui_t>(CLAP_EXT_GUI);
}

// The host's side of the window: its own display connection and a top-level
// window, and, as every real host has, an X error handler that does not end
// the process.
struct HostWindow
{
    HostWindow()
    {
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        display = XOpenDisplay(nullptr);
        if (display == nullptr)
            return;
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 700, 900, 0, 0, 0);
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

    Display* display = nullptr;
    Window window = 0;
};
} // namespace

TEST(ClapEditor, AnEmbeddedX11WindowCreatedOnlyWhenTheHostHasTimers)
{
    claptest::Rig withTimer(claptest::inProcessModule());
    const auto* gui = guiOf(withTimer);
    ASSERT_NE(gui, nullptr);
    const auto* p = withTimer.instance.raw();
    EXPECT_TRUE(gui->is_api_supported(p, CLAP_WINDOW_API_X11, false));
    EXPECT_FALSE(gui->is_api_supported(p, CLAP_WINDOW_API_X11, true));
    EXPECT_FALSE(gui->is_api_supported(p, "wayland", false));
    const char* api = nullptr;
    bool floating = true;
    ASSERT_TRUE(gui->get_preferred_api(p, &api, &floating));
    EXPECT_STREQ(api, CLAP_WINDOW_API_X11);
    EXPECT_FALSE(floating);
    withTimer.instance.destroy();

    claphost::HostOptions options;
    options.timerSupport = false;
    claptest::Rig fdsOnly(claptest::inProcessModule(), claptest::pluginId, options);
    const auto* noTimerGui = guiOf(fdsOnly);
    ASSERT_NE(noTimerGui, nullptr);
    EXPECT_TRUE(noTimerGui->is_api_supported(fdsOnly.instance.raw(), CLAP_WINDOW_API_X11, false));
    EXPECT_FALSE(noTimerGui->create(fdsOnly.instance.raw(), CLAP_WINDOW_API_X11, false));
    EXPECT_EQ(claptest::processorOf(fdsOnly.instance).getActiveEditor(), nullptr);
}

TEST(ClapEditor, EmbedsInTheHostsWindowAndIsDeletedBeforeTheProcessor)
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no display";
#ifdef TARNWICK_CLAP_INSTRUMENTED
    // A real window loads the framework's built-in cursors, whose GIF decoder
    // reads outside its table (juce_GIFLoader.cpp) and stops checked builds.
    GTEST_SKIP() << "the framework's cursor decoder trips the undefined-behaviour check";
#endif

    claptest::Rig rig(claptest::inProcessModule());
    const auto* gui = guiOf(rig);
    ASSERT_NE(gui, nullptr);
    const auto* p = rig.instance.raw();

    HostWindow host;
    ASSERT_NE(host.display, nullptr);

    const auto fdsBefore = rig.host.fds().size();
    ASSERT_TRUE(gui->create(p, CLAP_WINDOW_API_X11, false));
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(gui->get_size(p, &width, &height));
    EXPECT_GT(width, 0u);
    EXPECT_GT(height, 0u);

    clap_window_t window {};
    window.api = CLAP_WINDOW_API_X11;
    window.x11 = host.window;
    ASSERT_TRUE(gui->set_parent(p, &window));
    EXPECT_TRUE(gui->show(p));
    // The editor's display connection joins the descriptors the host watches.
    EXPECT_GT(rig.host.fds().size(), fdsBefore);
    for (const auto& [fd, flags] : rig.host.fds())
        EXPECT_EQ(flags, clap_posix_fd_flags_t(CLAP_POSIX_FD_READ)) << fd;
    rig.host.pump(50);

    auto& processor = claptest::processorOf(rig.instance);
    auto* editor = processor.getActiveEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isOnDesktop());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(host.parentOf(reinterpret_cast<Window>(editor->getWindowHandle())), host.window);
    // A size the editor picks itself is asked of the host.
    editor->setSize(static_cast<int>(width) + 10, static_cast<int>(height) + 20);
    EXPECT_EQ(rig.host.counters.resizeRequests.load(), 1);
    EXPECT_EQ(rig.host.counters.requestedWidth.load(), width + 10);
    EXPECT_EQ(rig.host.counters.requestedHeight.load(), height + 20);

    EXPECT_TRUE(gui->hide(p));
    EXPECT_FALSE(editor->isVisible());

    gui->destroy(p);
    EXPECT_EQ(processor.getActiveEditor(), nullptr);
    EXPECT_FALSE(gui->get_size(p, &width, &height));
}
