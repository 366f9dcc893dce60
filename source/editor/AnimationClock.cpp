/*
 * Wraps a JUCE timer. reschedule sets the tick rate, advance turns each tick's time into a step
 * that adds to total, and every tick calls onTick.
 */
#include "AnimationClock.h"

#include "EditorMath.h"

void AnimationClock::reschedule(bool showing, bool alienActive, bool logoRunning, bool busy)
{
    const int interval = tarnwick::chooseInterval(showing, alienActive, logoRunning, busy);
    if (interval == getTimerInterval())
        return;
    // A reset lastTickMs marks the next advance as a first tick.
    if (interval != 500)
        lastTickMs = 0.0; // the first tick at the new rate steps by 1/30 s
    startTimer(interval);
}

float AnimationClock::advance(double nowMs)
{
    const float dt = tarnwick::tickStep(nowMs, lastTickMs);
    total += dt;
    lastTickMs = nowMs;
    return dt;
}

void AnimationClock::timerCallback()
{
    if (onTick)
        onTick();
}
