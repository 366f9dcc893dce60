// The editor's one clock: every animation and meter moves on this tick, and
// the tick re-chooses its own interval from what is moving.
#include "PluginEditor.h"
#include "SectionPlate.h"

void TarnwickEditor::updateAnimation()
{
    const int interval = tarnwick::chooseInterval(isShowing(), alien.active(), logoRunning, busy);
    if (interval == animator.getTimerInterval())
        return;
    if (interval != 500)
        lastTickMs = 0.0; // the first tick at the new rate steps by 1/30 s
    animator.startTimer(interval);
}

void TarnwickEditor::visibilityChanged()
{
    updateAnimation();
}

void TarnwickEditor::parentHierarchyChanged()
{
    updateAnimation();
}

void TarnwickEditor::tick()
{
    updateAnimation();
    if (!isShowing())
        return; // hidden: nothing advances, polls or repaints
    step(juce::Time::getMillisecondCounterHiRes());
}

void TarnwickEditor::step(double nowMs)
{
    const float dt = tarnwick::tickStep(nowMs, lastTickMs);
    total += dt;
    lastTickMs = nowMs;

    // The meters go stale on the seventh tick without a new block.
    const int counter = processor.blockCounter.load();
    staleTicks = counter == lastBlockCounter ? staleTicks + 1 : 0;
    lastBlockCounter = counter;
    const bool live = staleTicks <= 6;

    rack.followParameter();
    const bool rackBusy = rack.glide(dt);

    updateLitLayers();
    const bool s3 = stage3();

    const bool compIn = param(tarnwick::params::compIn.id) > 0.5f;
    const bool metersBusy = meters.step(dt, { live, compIn, s3, processor.gateGrDb.load(), processor.compGrDb.load(),
                                              processor.outputPower.load() });
    plates[2]->setLevel(gateLedLayer, meters.getGateLamp());
    faderMoved();
    updateLcd();

    if (logoRunning)
    {
        logoRunning = false;
        const double now = nowMs * 0.001;
        for (auto& plate : plates)
            if (plate->logoTick(now))
                logoRunning = true;
    }

    const bool alienRunning = alien.step(dt, total);

    if (stage3Effects.step(dt, s3, driveOffsetY()))
    {
        plates[0]->setLevel(scorchLayer, 1.0f);
        plates[0]->setLevel(lampLayer, stage3Effects.getLampLevel());
        busy = true;
        return;
    }
    plates[0]->setLevel(scorchLayer, 0.0f);
    plates[0]->setLevel(lampLayer, 0.0f);

    busy = rackBusy || alienRunning || metersBusy || lcd.shownLit();
}
