#pragma once

#include <juce_events/juce_events.h>

#include <functional>

// The editor's one clock: a timer whose interval follows what is moving, and
// the time each tick steps everything by.
class AnimationClock : private juce::Timer
{
public:
    ~AnimationClock() override { stopTimer(); }

    std::function<void()> onTick;

    void start() { startTimerHz(30); }
    void stop() { stopTimer(); }
    int getInterval() const { return getTimerInterval(); }

    // Runs at the rate for what is showing and moving; a new fast rate makes
    // its first step 1/30 s.
    void reschedule(bool showing, bool alienActive, bool logoRunning, bool busy);
    // Seconds since the last step (1/30 on a first, clamped so a stall never
    // makes anything jump), added to the total.
    float advance(double nowMs);
    double getTotal() const { return total; }

private:
    void timerCallback() override;

    double lastTickMs = 0.0;
    double total = 0.0;
};

// Whether the processor still delivers blocks: the meters go stale on the
// seventh tick that sees no new block.
class BlockWatch
{
public:
    explicit BlockWatch(int counter) : last(counter) {}

    bool live(int counter)
    {
        stale = counter == last ? stale + 1 : 0;
        last = counter;
        return stale <= 6;
    }
    int staleTicks() const { return stale; }

private:
    int last;
    int stale = 0;
};
