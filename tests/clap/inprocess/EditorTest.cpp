#include <gtest/gtest.h>

// The framework's own X11 declarations, to flush the editor's connection.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "InProcessRig.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <set>
#include <thread>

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

// X errors on any connection of the process, counted from the moment the test
// installs the handler (after the framework has installed its own).
std::atomic<int> xErrors { 0 };

int countXError(Display*, XErrorEvent* error)
{
    // Without a window manager (a bare Xvfb) the window manager's atoms do not
    // exist, so the framework reads and writes properties named by atom 0;
    // with a desktop those calls succeed. Every other error counts.
    constexpr unsigned char changeProperty = 18, getProperty = 20;
    const bool missingAtom = error->error_code == BadAtom
                          && (error->request_code == changeProperty || error->request_code == getProperty);
    if (! missingAtom)
        ++xErrors;
    return 0;
}

// A host's audio thread: blocks of a test signal, one after another, until
// the test ends it.
class AudioThread
{
public:
    explicit AudioThread(claphost::Instance& i) : instance(i), block(256)
    {
        claptest::fillSignal(block.left, 48000.0, 3, 0);
        claptest::fillSignal(block.right, 48000.0, 4, 0);
        thread = std::thread([this]
        {
            while (! stop.load())
            {
                if (instance.process(block.in, block.out, 2, 256) != CLAP_PROCESS_CONTINUE
                    || claptest::firstBadSample(block.out[0], 256) >= 0)
                    ++failures;
                ++blocks;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }

    ~AudioThread() { finish(); }

    void finish()
    {
        stop = true;
        if (thread.joinable())
            thread.join();
    }

    std::atomic<int> blocks { 0 }, failures { 0 };

private:
    claphost::Instance& instance;
    claptest::StereoBlock block;
    std::atomic<bool> stop { false };
    std::thread thread;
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

TEST(ClapEditor, EmbedsResizesAndIsDeletedBeforeTheProcessorWhileAudioRuns)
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
    rig.start(48000.0, 256);
    AudioThread audio(rig.instance);

    HostWindow host;
    ASSERT_NE(host.display, nullptr);

    const auto fdsBefore = rig.host.fds().size();
    ASSERT_TRUE(gui->create(p, CLAP_WINDOW_API_X11, false));
    const auto previousHandler = XSetErrorHandler(countXError);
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
    rig.host.pump(300);

    auto& processor = claptest::processorOf(rig.instance);
    auto* editor = processor.getActiveEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isOnDesktop());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(host.parentOf(reinterpret_cast<Window>(editor->getWindowHandle())), host.window);
    // The first paint takes its time on a loaded machine: the host keeps
    // running its loop until the window shows it, for up to 10 s.
    size_t colours = host.coloursShown(width, height);
    for (int round = 0; round < 100 && colours <= 100u; ++round)
    {
        rig.host.pump(100);
        colours = host.coloursShown(width, height);
    }
    EXPECT_GT(colours, 100u);

    // The host resizes: free in both directions, held to the editor's limits.
    EXPECT_TRUE(gui->can_resize(p));
    clap_gui_resize_hints_t hints {};
    ASSERT_TRUE(gui->get_resize_hints(p, &hints));
    EXPECT_TRUE(hints.can_resize_horizontally);
    EXPECT_TRUE(hints.can_resize_vertically);
    EXPECT_FALSE(hints.preserve_aspect_ratio);
    uint32_t small = 10, tiny = 10;
    ASSERT_TRUE(gui->adjust_size(p, &small, &tiny));
    EXPECT_EQ(small, 380u); // 0.6 of the 634 x 840 canvas
    EXPECT_EQ(tiny, 504u);
    ASSERT_TRUE(gui->set_size(p, 500, 700));
    rig.host.pump(100);
    EXPECT_EQ(editor->getWidth(), 500);
    EXPECT_EQ(editor->getHeight(), 700);
    // A size the host set is not asked back of the host.
    EXPECT_EQ(rig.host.counters.resizeRequests.load(), 0);

    // A size the editor picks itself is asked of the host.
    editor->setSize(static_cast<int>(width) + 10, static_cast<int>(height) + 20);
    EXPECT_EQ(rig.host.counters.resizeRequests.load(), 1);
    EXPECT_EQ(rig.host.counters.requestedWidth.load(), width + 10);
    EXPECT_EQ(rig.host.counters.requestedHeight.load(), height + 20);

    EXPECT_TRUE(gui->hide(p));
    EXPECT_FALSE(editor->isVisible());
    rig.host.pump(50);

    gui->destroy(p);
    EXPECT_EQ(processor.getActiveEditor(), nullptr);
    EXPECT_FALSE(gui->get_size(p, &width, &height));

    XSync(host.display, False);
    if (auto* editorDisplay = juce::XWindowSystem::getInstance()->getDisplay())
        juce::X11Symbols::getInstance()->xSync(editorDisplay, False);
    XSetErrorHandler(previousHandler);
    EXPECT_EQ(xErrors.load(), 0);

    audio.finish();
    EXPECT_GT(audio.blocks.load(), 20);
    EXPECT_EQ(audio.failures.load(), 0);
}
