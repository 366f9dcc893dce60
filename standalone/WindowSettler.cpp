#include "WindowSettler.h"

namespace vy::standalone
{
namespace
{
// Checks after the window was shown: 0.25 s on, then after waits twice as
// long each time, up to one of 8 s. A change of the desktop starts them over.
constexpr int firstCheckMs = 250;
constexpr int lastCheckMs = 8000;
// Time for a window manager that unmaps the window to say it iconified it.
constexpr int unmappedCheckMs = 500;
// Until the window shows everything it will show, it is checked at least
// this often.
constexpr int unsettledCheckMs = 1000;

XWindowWatch::Bounds toWatch(juce::Rectangle<int> r) { return { r.getX(), r.getY(), r.getWidth(), r.getHeight() }; }
} // namespace

WindowSettler::WindowSettler(juce::TopLevelWindow& w, std::function<void(bool)> settle, std::function<bool()> ready)
    : window(w), onSettle(std::move(settle)), isReady(std::move(ready)), backOffMs(firstCheckMs)
{
    watch.onDesktopChanged = [this]
    {
        desktopChanged = true;
        if (! settled)
        {
            shown = false;
            watch.markSettled(false);
        }
        backOffMs = firstCheckMs;
        checkSoon(firstCheckMs);
    };
    watch.onWindowChanged = [this]
    {
        if (! watch.isMapped())
            checkSoon(unmappedCheckMs);
        // Shown again (restored) with a change of the desktop not yet fitted
        // to, which a minimised window was not checked for.
        else if (desktopChanged && ! isTimerRunning())
        {
            backOffMs = firstCheckMs;
            checkSoon(firstCheckMs);
        }
    };
    if (const int fd = watch.descriptor(); fd >= 0)
        juce::LinuxEventLoop::registerFdCallback(fd, [this](int) { watch.dispatch(); });
    followWindow();
    settledWorkArea = readWorkArea();
    checkSoon(backOffMs);
}

WindowSettler::~WindowSettler()
{
    if (const int fd = watch.descriptor(); fd >= 0)
        juce::LinuxEventLoop::unregisterFdCallback(fd);
}

bool WindowSettler::isOnScreen() const
{
    const bool mapped = watch.isMapped();
    dispatchQueued();
    return mapped;
}

bool WindowSettler::desktopSettling()
{
    // The window manager says it has arrived before it takes the window on,
    // so what it said is in the queue, or on its way, by now.
    watch.dispatch();
    return desktopChanged && ! settled;
}

void WindowSettler::dispatchQueued() const
{
    if (! watch.hasQueuedEvents())
        return;
    juce::MessageManager::callAsync([settler = juce::WeakReference<WindowSettler>(const_cast<WindowSettler*>(this))]
    {
        if (settler != nullptr)
            settler->watch.dispatch();
    });
}

std::optional<juce::Rectangle<int>> WindowSettler::readWorkArea() const
{
    const auto area = watch.workArea();
    if (! area)
        return std::nullopt;
    return juce::Desktop::getInstance().getDisplays().physicalToLogical(
        juce::Rectangle<int>(area->x, area->y, area->width, area->height));
}

void WindowSettler::checkSoon(int delayMs) { startTimer(delayMs); }

void WindowSettler::timerCallback()
{
    stopTimer();
    const bool still = check();
    const bool ready = ! isReady || isReady();
    if (still && ready)
        shown = true;
    watch.markSettled(shown);
    // The checks end as they would have, unless the window does not show
    // all it will show yet; a window manager that keeps another size is not
    // asked again and again.
    if (backOffMs < lastCheckMs)
        backOffMs *= 2;
    else if (shown || ready)
        return;
    checkSoon(ready ? backOffMs : juce::jmin(backOffMs, unsettledCheckMs));
}

bool WindowSettler::followWindow()
{
    auto* peer = window.getPeer();
    if (peer == nullptr)
        return false;
    watch.follow((unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle());
    if (! window.isUsingNativeTitleBar())
        watch.leaveUndecorated();
    return true;
}

bool WindowSettler::check()
{
    if (! followWindow() || ! window.isVisible() || watch.isIconic())
        return false;

    // Read once the desktop has kept still for a moment.
    const bool changed = std::exchange(desktopChanged, false);
    if (changed)
        settledWorkArea = readWorkArea();
    onSettle(changed);

    // A request the window manager swallowed is asked for again.
    const auto wanted = toWatch(juce::Desktop::getInstance().getDisplays().logicalToPhysical(window.getBounds()));
    const auto server = watch.serverBounds();
    const bool asked = ! watch.isMapped() || (server && (server->width != wanted.width || server->height != wanted.height));
    if (asked)
        watch.showAt(wanted);
    dispatchQueued();

    // A window manager that arrived just now has said so by the time the
    // server answers whether one runs.
    const bool windowManager = watch.hasWindowManager();
    watch.dispatch();
    const bool still = ! asked && ! changed && ! desktopChanged;
    if (still && windowManager)
        settled = true;
    return still;
}
} // namespace vy::standalone
