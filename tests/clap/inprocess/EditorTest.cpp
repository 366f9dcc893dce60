#include <gtest/gtest.h>

// The framework's own X11 declarations, to flush the editor's connection.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "EmbeddingHost.h"
#include "FatalXErrors.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <optional>
#include <thread>

namespace
{
using claptest::guiOf;
using claptest::HostWindow;
using claptest::embed;
using claptest::flushedEvents;
using claptest::focusWindow;
using claptest::realWindowsAllowed;
using claptest::UserInput;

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
// the test ends it; a value the host sets goes with the next block.
class AudioThread
{
public:
    explicit AudioThread(claphost::Instance& i) : instance(i), block(256)
    {
        claptest::fillSignal(block.left, 48000.0, 3, 0);
        claptest::fillSignal(block.right, 48000.0, 4, 0);
        events.reserve(4);
        thread = std::thread([this]
        {
            while (! stop.load())
            {
                const bool sending = pending.load();
                if (sending)
                    events.addParamValue(pendingId, pendingValue);
                if (instance.process(block.in, block.out, 2, 256, &events) != CLAP_PROCESS_CONTINUE
                    || claptest::firstBadSample(block.out[0], 256) >= 0)
                    ++failures;
                events.clear();
                if (sending)
                    pending = false;
                ++blocks;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }

    ~AudioThread() { finish(); }

    // Returns once the block that carried the value has been processed.
    void hostSets(clap_id id, double value)
    {
        pendingId = id;
        pendingValue = value;
        pending = true;
        while (pending.load() && ! stop.load())
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }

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
    claphost::EventList events;
    clap_id pendingId = CLAP_INVALID_ID;
    double pendingValue = 0.0;
    std::atomic<bool> pending { false };
    std::atomic<bool> stop { false };
    std::thread thread;
};
} // namespace

// A user opens the editor, clicks into it and closes it, forty times, in a
// host whose X error handler ends the process. Every other time the host
// destroys its window, and the editor's window in it, before it destroys the
// editor (Ardour's order with its windows): the plug-in's framework then
// still holds a window that is gone, and the events the host sent it.
TEST(ClapEditor, FortyOpenClickAndCloseCyclesRaiseNoXError)
{
    if (! realWindowsAllowed() || ! UserInput::available())
        GTEST_SKIP() << "needs a display, xdotool and an unchecked build";
    claptest::Rig rig(claptest::inProcessModule());
    const auto* gui = guiOf(rig);
    ASSERT_NE(gui, nullptr);
    for (int cycle = 0; cycle < 40; ++cycle)
    {
        HostWindow host;
        ASSERT_NE(host.display, nullptr);
        const auto previous = vy::test::makeXErrorsFatal(host.display);
        auto* editor = embed(rig, host);
        ASSERT_NE(editor, nullptr) << cycle;
        UserInput user(host.display, [&](int ms) { rig.host.pump(ms); });
        auto& plate = EditorTestAccess(*editor).plate(4);
        user.click(plate, plate.getLocalBounds().getCentre().withX(4));
        if (cycle % 2 == 1)
        {
            XDestroyWindow(host.display, host.window);
            XSync(host.display, False);
            rig.host.pump(20);
            host.window = XCreateSimpleWindow(host.display, DefaultRootWindow(host.display), 0, 0, 1, 1, 0, 0, 0);
        }
        gui->destroy(rig.instance.raw());
        rig.host.pump(20);
        XSetErrorHandler(previous);
    }
}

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

// How soon a host answers the plug-in's request_callback: real hosts answer
// at once, late, or never.
struct CallbackAnswer
{
    const char* name;
    int delayMs; // below 0: never
};

class ClapEditorFollowsTheHost : public ::testing::TestWithParam<CallbackAnswer>
{
};

// A value the host sets while audio runs turns the editor's knob on the
// plug-in's next timer tick, however the host answers request_callback, and
// the state the host saves holds it.
TEST_P(ClapEditorFollowsTheHost, AHostValueTurnsTheKnobOnTheNextTimerTick)
{
    if (! realWindowsAllowed())
        GTEST_SKIP() << "needs a display and an unchecked build";
    claphost::HostOptions options;
    options.callbackDelayMs = GetParam().delayMs;
    claptest::Rig rig(claptest::inProcessModule(), claptest::pluginId, options);
    rig.start(48000.0, 256);
    HostWindow host;
    ASSERT_NE(host.display, nullptr);
    auto* editor = embed(rig, host);
    ASSERT_NE(editor, nullptr);
    AudioThread audio(rig.instance);

    auto& knob = EditorTestAccess(*editor).ratioKnob();
    const auto& ratio = claptest::parameterOf(rig.instance, "comp_ratio");
    for (const double value : { 0.8, 0.15, 0.5 })
    {
        SCOPED_TRACE(value);
        audio.hostSets(claptest::paramId("comp_ratio"), value);
        const int fired = rig.host.counters.timerFires.load();
        const auto end = juce::Time::getMillisecondCounter() + 2000;
        while (rig.host.counters.timerFires.load() == fired && juce::Time::getMillisecondCounter() < end)
            rig.host.pump(0);
        const double expected = ratio.convertFrom0to1(static_cast<float>(value));
        EXPECT_NEAR(knob.slider.getValue(), expected, 1e-4 * std::abs(expected));
    }
    audio.finish();
    EXPECT_EQ(audio.failures.load(), 0);

    std::vector<uint8_t> saved;
    ASSERT_TRUE(rig.instance.saveState(saved));
    claptest::Rig other(claptest::inProcessModule());
    ASSERT_TRUE(other.instance.loadState(saved));
    EXPECT_EQ(other.instance.paramValue(claptest::paramId("comp_ratio")), std::optional<double>(0.5));
    guiOf(rig)->destroy(rig.instance.raw());
}

INSTANTIATE_TEST_SUITE_P(Hosts, ClapEditorFollowsTheHost,
                         ::testing::Values(CallbackAnswer { "AtOnce", 0 }, CallbackAnswer { "Late", 1500 },
                                           CallbackAnswer { "Never", -1 }),
                         [](const auto& info) { return std::string(info.param.name); });

namespace
{
// Every parameter's value, to see that keys moved none.
std::vector<float> valuesOf(const juce::AudioProcessor& processor)
{
    std::vector<float> values;
    for (const auto* p : processor.getParameters())
        values.push_back(p->getValue());
    return values;
}

bool aControlHasTheFocus(const TarnwickEditor& editor)
{
    const auto* focused = juce::Component::getCurrentlyFocusedComponent();
    return focused != nullptr && editor.isParentOf(focused);
}

juce::Component& badgeOf(TarnwickEditor& editor)
{
    for (auto* c : editor.getChildren())
        if (auto* badge = dynamic_cast<vy::EditorBase::LogoBadge*>(c))
            return *badge;
    std::abort();
}

// Why a test of the user's pointer and keys cannot run here, or null.
const char* whyNoUserInput()
{
    if (! realWindowsAllowed())
        return "needs a display and an unchecked build";
    return UserInput::available() ? nullptr : "needs xdotool";
}
} // namespace

// The window's activation, as a host gives it, focuses no control, and a
// click that is not on the focused control takes the focus away: keys after
// clicks on a knob and a plate move nothing. The keys do reach the editor:
// Tab, then Up, move Input.
TEST(ClapEditorFocus, ActivationFocusesNothingAndAClickTakesTheFocusAway)
{
    if (const auto* why = whyNoUserInput())
        GTEST_SKIP() << why;

    struct Activation
    {
        const char* name;
        bool toEditorWindow; // else the host's own window takes the focus
    };
    for (const Activation activation : { Activation { "the host's window", false }, Activation { "the editor's window", true } })
    {
        SCOPED_TRACE(activation.name);
        claptest::Rig rig(claptest::inProcessModule());
        HostWindow host;
        ASSERT_NE(host.display, nullptr);
        auto* editor = embed(rig, host);
        ASSERT_NE(editor, nullptr);
        EditorTestAccess access(*editor);
        UserInput user(host.display, [&](int ms) { rig.host.pump(ms); });
        const auto& processor = claptest::processorOf(rig.instance);
        auto& plateFace = access.plate(4);
        const auto faceAt = plateFace.getLocalBounds().getCentre().withX(4);
        auto& lowGain = access.control("eq_lf_gain");

        const auto activate = [&]
        {
            const auto window = activation.toEditorWindow ? reinterpret_cast<Window>(editor->getWindowHandle()) : host.window;
            XSetInputFocus(host.display, window, RevertToParent, CurrentTime);
            XSync(host.display, False);
            rig.host.pump(150);
        };
        activate();
        EXPECT_FALSE(aControlHasTheFocus(*editor));

        const auto before = valuesOf(processor);
        user.click(lowGain, lowGain.getLocalBounds().getCentre());
        EXPECT_FALSE(aControlHasTheFocus(*editor));
        user.keys({ "Up", "Up", "Up" });
        user.click(plateFace, faceAt);
        user.keys({ "Down", "Down" });
        EXPECT_EQ(valuesOf(processor), before);

        auto& input = claptest::parameterOf(rig.instance, "input");
        const float atStart = input.getValue();
        user.keys({ "Tab", "Up" });
        EXPECT_TRUE(access.inputKnob().slider.hasKeyboardFocus(false));
        const float moved = input.getValue();
        EXPECT_GT(moved, atStart);
        user.click(plateFace, faceAt);
        EXPECT_FALSE(aControlHasTheFocus(*editor));
        user.keys({ "Down", "Down" });
        EXPECT_EQ(input.getValue(), moved);

        // The same after the host took the focus while a control had it.
        user.keys({ "Tab" });
        ASSERT_TRUE(access.inputKnob().slider.hasKeyboardFocus(false));
        XSetInputFocus(host.display, host.window, RevertToParent, CurrentTime);
        XSync(host.display, False);
        rig.host.pump(150);
        user.click(plateFace, faceAt);
        EXPECT_FALSE(aControlHasTheFocus(*editor));
        user.keys({ "Down", "Down" });
        EXPECT_EQ(input.getValue(), moved);

        guiOf(rig)->destroy(rig.instance.raw());
    }
}

// The user switches to another of the host's windows and back, with a
// control focused from the keyboard: the window comes back with no control
// focused, so an arrow key moves nothing, and Tab starts at Input, Shift-Tab
// at the badge, not at the control that had the focus before.
TEST(ClapEditorFocus, AfterASwitchToAnotherWindowAndBackTabStartsAtEitherEnd)
{
    if (const auto* why = whyNoUserInput())
        GTEST_SKIP() << why;

    struct Row
    {
        const char* key;
        bool toInput; // else to the badge
    };
    for (const Row row : { Row { "Tab", true }, Row { "shift+Tab", false } })
    {
        SCOPED_TRACE(row.key);
        claptest::Rig rig(claptest::inProcessModule());
        HostWindow host, mainWindow;
        ASSERT_NE(host.display, nullptr);
        ASSERT_NE(mainWindow.display, nullptr);
        // The host's main window lies beside the editor's, not over it.
        XMoveResizeWindow(mainWindow.display, mainWindow.window, 760, 0, 300, 300);
        XSync(mainWindow.display, False);
        auto* editor = embed(rig, host);
        ASSERT_NE(editor, nullptr);
        EditorTestAccess access(*editor);
        UserInput user(host.display, [&](int ms) { rig.host.pump(ms); });
        const auto& processor = claptest::processorOf(rig.instance);
        auto& fader = access.fader();
        auto& plateFace = access.plate(4);

        focusWindow(rig, host.display, host.window);
        user.click(plateFace, plateFace.getLocalBounds().getCentre().withX(4));
        user.keys({ "shift+Tab", "shift+Tab" });
        ASSERT_TRUE(fader.hasKeyboardFocus(false));

        focusWindow(rig, mainWindow.display, mainWindow.window);
        focusWindow(rig, host.display, host.window);
        EXPECT_FALSE(aControlHasTheFocus(*editor));
        const auto before = valuesOf(processor);
        user.keys({ "Up", "Down", "Down" });
        EXPECT_EQ(valuesOf(processor), before);

        user.keys({ row.key });
        rig.host.pump(300); // the window's activation that the key brought
        juce::Component& expected = row.toInput ? static_cast<juce::Component&>(access.inputKnob().slider)
                                                : badgeOf(*editor);
        EXPECT_TRUE(expected.hasKeyboardFocus(false));
        EXPECT_FALSE(fader.hasKeyboardFocus(false));
        // An arrow key now moves the control that shows the focus, not the fader.
        const auto& faderParameter = claptest::parameterOf(rig.instance, "fader");
        const float faderBefore = faderParameter.getValue();
        user.keys({ "Up" });
        EXPECT_EQ(faderParameter.getValue(), faderBefore);

        guiOf(rig)->destroy(rig.instance.raw());
    }
}


// While the mouse drags a knob or the fader, Tab and Shift-Tab move no focus,
// so the arrow keys move no other control; Escape puts the dragged control
// back to its value at the press and ends the host's one gesture there, and
// the rest of the drag and the release change nothing more.
TEST(ClapEditorFocus, EscapeCancelsAKnobOrFaderDragAndTabMovesNoFocusDuringIt)
{
    if (const auto* why = whyNoUserInput())
        GTEST_SKIP() << why;

    struct Row
    {
        const char* id;
        const char* tab;
    };
    for (const Row row : { Row { "comp_thr", "Tab" }, Row { "gate_range", "shift+Tab" }, Row { "fader", "Tab" } })
    {
        SCOPED_TRACE(row.id);
        claptest::EmbeddedEditor embedded;
        ASSERT_NE(embedded.editor, nullptr);
        auto& rig = embedded.rig;
        auto& user = embedded.user;
        EditorTestAccess access(*embedded.editor);
        juce::Component& control = access.dragged(row.id);
        const auto& parameter = claptest::parameterOf(rig.instance, row.id);
        const auto& input = claptest::parameterOf(rig.instance, "input");
        const float before = parameter.getValue(), inputBefore = input.getValue();
        const auto centre = control.getLocalBounds().getCentre();

        user.press(control, centre, { centre + juce::Point<int>(0, -10), centre + juce::Point<int>(0, -30) });
        EXPECT_TRUE(user.waitFor([&] { return parameter.getValue() != before; })) << "the drag moved nothing";
        user.keys({ row.tab, "Up", "Escape" });
        EXPECT_TRUE(user.waitFor([&] { return juce::approximatelyEqual(parameter.getValue(), before); }));
        EXPECT_FALSE(aControlHasTheFocus(*embedded.editor));
        EXPECT_EQ(input.getValue(), inputBefore);
        user.move(control, centre + juce::Point<int>(0, -50));
        user.release();
        EXPECT_TRUE(user.waitFor([&] { return ! control.isMouseButtonDown(); }));
        EXPECT_FLOAT_EQ(parameter.getValue(), before);
        EXPECT_EQ(input.getValue(), inputBefore);
        EXPECT_FALSE(aControlHasTheFocus(*embedded.editor));

        auto all = flushedEvents(rig);
        EXPECT_EQ(all.count(claptest::paramId("input")), 0u);
        const auto& events = all[claptest::paramId(row.id)];
        ASSERT_GE(events.types.size(), 3u);
        EXPECT_EQ(events.types.front(), CLAP_EVENT_PARAM_GESTURE_BEGIN);
        EXPECT_EQ(events.types.back(), CLAP_EVENT_PARAM_GESTURE_END);
        EXPECT_EQ(std::count(events.types.begin(), events.types.end(), CLAP_EVENT_PARAM_GESTURE_BEGIN), 1);
        EXPECT_EQ(std::count(events.types.begin(), events.types.end(), CLAP_EVENT_PARAM_GESTURE_END), 1);
        ASSERT_FALSE(events.values.empty());
        EXPECT_NEAR(events.values.back(), before, 1e-6);
    }
}

// In a host's window as in the standalone one: Shift makes the drag of a
// knob and of the fader a fifth as far; while the mouse drags the focused
// fader, arrow and Page keys move nothing; Page Up and Page Down move the
// focused fader a tenth of its travel.
TEST(ClapEditorFocus, ShiftDragsKeysDuringADragAndPageKeysOnTheFader)
{
    if (const auto* why = whyNoUserInput())
        GTEST_SKIP() << why;

    claptest::EmbeddedEditor embedded;
    ASSERT_NE(embedded.editor, nullptr);
    auto& rig = embedded.rig;
    auto& user = embedded.user;
    EditorTestAccess access(*embedded.editor);
    auto& fader = access.fader();
    const auto setTo = [&](juce::RangedAudioParameter& p, float v)
    {
        p.setValueNotifyingHost(v);
        rig.host.pump(100);
    };

    for (const char* id : { "eq_lmf_freq", "fader" })
    {
        SCOPED_TRACE(id);
        juce::Component& control = access.dragged(id);
        auto& param = claptest::parameterOf(rig.instance, id);
        const auto centre = control.getLocalBounds().getCentre();
        const auto travel = [&](bool shift)
        {
            setTo(param, 0.3f);
            if (shift)
                user.hold("shift", true);
            user.press(control, centre, { centre.translated(0, -10), centre.translated(0, -20), centre.translated(0, -30),
                                          centre.translated(0, -40), centre.translated(0, -50) });
            user.release();
            if (shift)
                user.hold("shift", false);
            return param.getValue() - 0.3f;
        };
        const float plain = travel(false), fine = travel(true);
        EXPECT_GT(plain, 0.05f);
        EXPECT_NEAR(fine, plain / 5.0f, plain * 0.04f) << "plain " << plain << ", with Shift " << fine;
    }

    auto& level = claptest::parameterOf(rig.instance, "fader");
    setTo(level, 0.5f);
    user.click(access.plate(4), access.plate(4).getLocalBounds().getCentre().withX(4));
    user.keys({ "shift+Tab", "shift+Tab" });
    ASSERT_TRUE(fader.hasKeyboardFocus(false));
    user.keys({ "Page_Up" });
    EXPECT_NEAR(level.getValue(), 0.6f, 1e-4f);
    user.keys({ "Page_Down", "Page_Down" });
    EXPECT_NEAR(level.getValue(), 0.4f, 1e-4f);

    const auto centre = fader.getLocalBounds().getCentre();
    user.press(fader, centre, { centre.translated(0, -10), centre.translated(0, -20) });
    ASSERT_TRUE(user.waitFor([&] { return level.getValue() > 0.41f; }));
    const float dragged = level.getValue();
    user.keys({ "Up", "Up", "Page_Up", "Down" });
    EXPECT_FLOAT_EQ(level.getValue(), dragged);
    user.release();
    EXPECT_TRUE(fader.hasKeyboardFocus(false));
}
