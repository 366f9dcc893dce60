#include "PluginProcessor.h"
#include "EditorFactory.h"
#include "ParameterTable.h"
#include "ValueTexts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

namespace
{
double inputGain(double db)
{
    return std::pow(10.0, juce::jlimit(-20.0, 20.0, db) / 20.0);
}

double faderGain(double position)
{
    if (position > 1.0)
        return std::pow(10.0, 10.0 / 20.0);
    const double db = valuetext::faderDb(position);
    return std::isinf(db) ? 0.0 : std::pow(10.0, db / 20.0);
}

// A NaN or infinity from the host is heard as silence: one compare keeps it
// out of every filter and detector memory, where it would take the sections
// their own reset and settling time to recover.
double finiteOrSilent(float x)
{
    return std::isfinite(x) ? static_cast<double>(x) : 0.0;
}

// finiteOrSilent(in[i]) * g over a run, in integer and float operations
// that run as vector code: a sample whose exponent bits are all set (NaN or
// infinity) has all its bits cleared, to +0.
void readScaled(const float* in, double* out, int n, double g) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        uint32_t bits;
        std::memcpy(&bits, in + i, sizeof bits);
        bits &= (bits & 0x7f800000u) == 0x7f800000u ? 0u : ~0u;
        float x;
        std::memcpy(&x, &bits, sizeof x);
        out[i] = static_cast<double>(x) * g;
    }
}

void writeScaled(const double* in, float* out, int n, double g) noexcept
{
    for (int i = 0; i < n; ++i)
        out[i] = static_cast<float>(in[i] * g);
}

// Four partial sums break the add chain's latency and let the loop
// vectorise; the meter needs no particular summation order.
double sumOfSquares(const juce::AudioBuffer<float>& buffer, int channels) noexcept
{
    const int numSamples = buffer.getNumSamples();
    double partial[4] = {};
    for (int ch = 0; ch < channels; ++ch)
    {
        const float* data = buffer.getReadPointer(ch);
        int i = 0;
        for (; i + 4 <= numSamples; i += 4)
            for (int k = 0; k < 4; ++k)
                partial[k] += static_cast<double>(data[i + k]) * data[i + k];
        for (; i < numSamples; ++i)
            partial[0] += static_cast<double>(data[i]) * data[i];
    }
    return (partial[0] + partial[1]) + (partial[2] + partial[3]);
}

void silenceNonFinite(juce::AudioBuffer<float>& buffer, int channels) noexcept
{
    for (int ch = 0; ch < channels; ++ch)
    {
        float* data = buffer.getWritePointer(ch);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite(data[i]))
                data[i] = 0.0f;
    }
}

// Nearest integer with an exact half going to the even neighbour, clamped.
int nearestIndex(float v, int maxIndex)
{
    return juce::jlimit(0, maxIndex, static_cast<int>(std::nearbyint(static_cast<double>(v))));
}
} // namespace

TarnwickProcessor::TarnwickProcessor()
    : juce::AudioProcessor(BusesProperties()
                               .withInput("Input", juce::AudioChannelSet::stereo(), true)
                               .withOutput("Output", juce::AudioChannelSet::stereo(), true)),
      apvts(*this, nullptr, "STATE", createParameterLayout())
{
    static_assert(numRawSlots == tarnwick::numParameters);
    static_assert(tarnwick::params::fader.slot == faderSlot && tarnwick::params::order.slot == orderSlot
                  && tarnwick::params::eqIn.slot == eqInSlot
                  && tarnwick::params::eqLfFreq.slot == eqFreqSlot
                  && tarnwick::params::eqLfGain.slot == eqGainSlot
                  && tarnwick::params::eqLfBell.slot == eqLfBellSlot
                  && tarnwick::params::compAuto.slot == compAutoSlot);
    for (const auto& p : tarnwick::parameterTable)
        raw[(size_t) p.slot] = apvts.getRawParameterValue(p.id);
    inbox = std::make_unique<vy::plugin::HostValueInbox>(*this, *this);
}

TarnwickProcessor::~TarnwickProcessor() = default;

juce::AudioProcessorEditor* TarnwickProcessor::createEditor()
{
    return tarnwickCreateEditor(*this);
}

bool TarnwickProcessor::isBusesLayoutSupported(const BusesLayout& layout) const
{
    const auto out = layout.getMainOutputChannelSet();
    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
        return false;
    return layout.getMainInputChannelSet() == out;
}

cstrip::Params TarnwickProcessor::readParams() const
{
    RawArray values;
    for (int slot = 0; slot < numRawSlots; ++slot)
        values[slot] = raw[slot]->load(std::memory_order_relaxed);
    return paramsFrom(values);
}

cstrip::Params TarnwickProcessor::paramsFrom(const RawArray& values) noexcept
{
    // A non-finite raw value (from a host or a state file) never reaches the
    // chains: it reads as the record's default.
    const cstrip::Params defaults;
    const auto num = [&values](int slot, double fallback)
    {
        const float v = values[slot];
        return std::isfinite(v) ? static_cast<double>(v) : fallback;
    };
    const auto on = [&values](int slot) { return values[slot] > 0.5f; };
    const auto index = [&values](int slot, int fallback, int maxIndex)
    {
        const float v = values[slot];
        return std::isfinite(v) ? nearestIndex(v, maxIndex) : fallback;
    };

    cstrip::Params p;
    p.inputDb = num(inputSlot, defaults.inputDb);
    p.fader = num(faderSlot, defaults.fader);
    p.order = index(orderSlot, defaults.order, cstrip::numOrders - 1);
    p.driveIn = on(driveInSlot);
    p.drive = num(driveSlot, defaults.drive);
    p.driveStage = index(driveStageSlot, defaults.driveStage, 2);
    p.filtIn = on(filtInSlot);
    p.hpf = num(hpfSlot, defaults.hpf);
    p.lpf = num(lpfSlot, defaults.lpf);
    p.gateIn = on(gateInSlot);
    p.gateThr = num(gateThrSlot, defaults.gateThr);
    p.gateRange = num(gateRangeSlot, defaults.gateRange);
    p.gateAtt = num(gateAttSlot, defaults.gateAtt);
    p.gateHold = num(gateHoldSlot, defaults.gateHold);
    p.gateRel = num(gateRelSlot, defaults.gateRel);
    p.eqIn = on(eqInSlot);
    for (int band = 0; band < 4; ++band)
    {
        p.eqFreq[band] = num(eqFreqSlot + band, defaults.eqFreq[band]);
        p.eqGain[band] = num(eqGainSlot + band, defaults.eqGain[band]);
    }
    p.eqLfBell = on(eqLfBellSlot);
    p.eqHfBell = on(eqHfBellSlot);
    p.compIn = on(compInSlot);
    p.compThr = num(compThrSlot, defaults.compThr);
    p.compRatio = num(compRatioSlot, defaults.compRatio);
    p.compAtt = num(compAttSlot, defaults.compAtt);
    p.compRel = num(compRelSlot, defaults.compRel);
    p.compMakeup = num(compMakeupSlot, defaults.compMakeup);
    p.compAuto = on(compAutoSlot);
    return p;
}

bool TarnwickProcessor::refreshParams() noexcept
{
    // Compared as bit patterns while loading, so that even a sign of zero
    // counts as a change.
    const auto bits = [](float v)
    {
        uint32_t b = 0;
        std::memcpy(&b, &v, sizeof b);
        return b;
    };
    RawArray values;
    uint32_t differs = 0;
    for (int slot = 0; slot < numRawSlots; ++slot)
    {
        values[slot] = raw[slot]->load(std::memory_order_relaxed);
        differs |= bits(values[slot]) ^ bits(loadedRaw[slot]);
    }
    if (differs == 0)
        return false;
    loadedRaw = values;
    params = paramsFrom(values);
    paramsHaveNaN = std::any_of(values.begin(), values.end(), [](float v) { return v != v; });
    return true;
}

void TarnwickProcessor::retargetRamps() noexcept
{
    if (rampKey.changed({ params.inputDb, params.fader }))
    {
        inputTarget = inputGain(params.inputDb);
        faderTarget = faderGain(params.fader);
    }
    inputRamp.retarget(inputTarget, rampLength);
    faderRamp.retarget(faderTarget, rampLength);
}

void TarnwickProcessor::orderStep(int requested) noexcept
{
    auto& active = chains[activeChain];

    if (crossfading)
    {
        // Only the latest request waits; asking for the order now playing
        // cancels it.
        pendingOrder = requested == active.orderIndex ? -1 : requested;
        return;
    }

    if (requested == active.orderIndex)
        return;

    if (active.isIdle())
    {
        active.setOrder(requested);
        return;
    }

    const int other = 1 - activeChain;
    chains[other] = active;
    chains[other].setOrder(requested);
    crossfadePos = 0.0;
    crossfading = true;
    fadingChain = activeChain;
    activeChain = other;
}

void TarnwickProcessor::prepareToPlay(double newSampleRate, int)
{
    stereo = getTotalNumOutputChannels() > 1;
    sampleRate = newSampleRate;

    rampLength = std::max(1, static_cast<int>(std::lround(0.02 * sampleRate)));
    crossfadeStep = 0.02 * sampleRate > 1.0 ? 1.0 / (0.02 * sampleRate) : 1.0;

    chains[0].prepare(sampleRate);
    chains[1].prepare(sampleRate);
    hostBypass.prepare(sampleRate, std::max(getTotalNumInputChannels(), getTotalNumOutputChannels()),
                       bypassParameter.get());

    crossfading = false;
    activeChain = 0;
    phase = 0;

    refreshParams();
    retargetRamps();

    chains[0].setTargets(params, false);
    chains[1].setTargets(params, false);
    orderStep(params.order);

    inputRamp.finish();
    faderRamp.finish();

    chains[0].setTargets(params, true);
    chains[1].setTargets(params, true);
    chains[0].snapToTargets();
    chains[1].snapToTargets();

    crossfading = false;
    chains[activeChain].setOrder(params.order);
    pendingOrder = -1;
    phase = 0;
    targetsCurrent = false;
}

bool TarnwickProcessor::updateTargets(bool paramsChanged) noexcept
{
    auto& active = chains[activeChain];
    // A chain that took this record at its last call and has nothing gliding,
    // fading or waiting since would come out of the call unchanged.
    // A NaN setting never equals a glide's target, so every call restarts
    // that glide: such a record is always passed on.
    if (! crossfading && targetsCurrent && ! paramsChanged && ! paramsHaveNaN && active.holdsTargets(params))
        return active.isIdle();

    // The other chain is heard only during an order crossfade; otherwise the
    // next crossfade starts it as a copy of the active one.
    active.setTargets(params, false);
    if (crossfading)
        chains[fadingChain].setTargets(params, false);

    targetsCurrent = ! crossfading;
    return active.isIdle();
}

void TarnwickProcessor::releaseResources() {}

void TarnwickProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    hostBypass.run(buffer, bypassParameter.get(),
                   [this](juce::AudioBuffer<float>& b) { processBlockFrom(b.getArrayOfReadPointers(), b); });
}

void TarnwickProcessor::processBlockFrom(const float* const* inputs, juce::AudioBuffer<float>& buffer)
{
    // The framework's denormal guard writes the control register twice per
    // block; hosts mostly run with denormals flushed already, and then the
    // guard would change nothing and is left out.
    std::optional<juce::ScopedNoDenormals> noDenormals;
    if (! juce::FloatVectorOperations::areDenormalsDisabled())
        noDenormals.emplace();

    const int numSamples = buffer.getNumSamples();
    for (int ch = getTotalNumInputChannels(); ch < getTotalNumOutputChannels(); ++ch)
        if (ch < buffer.getNumChannels())
            buffer.clear(ch, 0, numSamples);

    if (buffer.getNumChannels() == 0 || numSamples == 0)
        return;

    // Where a channel's input is not its output, the output starts as a copy
    // of it wherever nothing below reads the input: a channel with no input
    // of its own (cleared above), one the chain leaves alone, or the whole
    // block when nothing is heard.
    const auto inputOf = [&](int ch) -> const float* {
        return ch < getTotalNumInputChannels() ? inputs[ch] : buffer.getReadPointer(ch);
    };
    const auto copyInput = [&](int ch) {
        const float* in = inputOf(ch);
        float* out = buffer.getWritePointer(ch);
        if (in != out)
            std::memcpy(out, in, static_cast<size_t>(numSamples) * sizeof(float));
    };

    // Unchanged values leave the ramps' and the chain's targets as they are.
    const bool changed = refreshParams();
    if (changed)
        retargetRamps();
    const bool idle = updateTargets(changed);
    orderStep(params.order);

    // A plain load first: the exchange (a locked instruction) only runs when a
    // restore is actually waiting.
    if (restorePending.load(std::memory_order_relaxed) && restorePending.exchange(false, std::memory_order_acquire))
    {
        const float restored = restoredAutoMatchDb.load(std::memory_order_relaxed);
        if (std::isfinite(restored))
        {
            const double db = juce::jlimit(-18.0, 18.0, static_cast<double>(restored));
            chains[0].comp.resetMatch(db);
            chains[1].comp.resetMatch(db);
            targetsCurrent = false;
        }
    }

    float* left = buffer.getWritePointer(0);
    float* right = stereo && buffer.getNumChannels() > 1 ? buffer.getWritePointer(1) : nullptr;
    const float* inLeft = inputOf(0);
    const float* inRight = right != nullptr ? inputOf(1) : nullptr;
    for (int ch = right != nullptr ? 2 : 1; ch < buffer.getNumChannels(); ++ch)
        copyInput(ch);

    const bool fastPath = ! crossfading && ! inputRamp.moving() && ! faderRamp.moving() && inputRamp.current == 1.0
                          && faderRamp.current == 1.0 && idle;

    if (fastPath)
    {
        copyInput(0);
        if (right != nullptr)
            copyInput(1);
        phase = (phase + numSamples) % cstrip::tickLength;
    }
    else
    {
        for (int offset = 0; offset < numSamples; offset += maxSlice)
        {
            const int m = std::min(maxSlice, numSamples - offset);
            double* r = right != nullptr ? scratchR : nullptr;

            if (inputRamp.moving())
            {
                for (int i = 0; i < m; ++i)
                {
                    inputRamp.advance();
                    const double g = inputRamp.current;
                    scratchL[i] = finiteOrSilent(inLeft[offset + i]) * g;
                    if (right != nullptr)
                        scratchR[i] = finiteOrSilent(inRight[offset + i]) * g;
                }
            }
            else
            {
                // A steady gain: the same products, in loops that run as
                // vector code.
                const double g = inputRamp.current;
                readScaled(inLeft + offset, scratchL, m, g);
                if (right != nullptr)
                    readScaled(inRight + offset, scratchR, m, g);
            }

            if (! crossfading)
            {
                chains[activeChain].process(scratchL, r, m, phase);
            }
            else
            {
                std::copy(scratchL, scratchL + m, fadeL);
                if (right != nullptr)
                    std::copy(scratchR, scratchR + m, fadeR);

                chains[activeChain].process(scratchL, r, m, phase);
                chains[fadingChain].process(fadeL, right != nullptr ? fadeR : nullptr, m, phase);

                for (int i = 0; i < m; ++i)
                {
                    crossfadePos = std::min(crossfadePos + crossfadeStep, 1.0);
                    scratchL[i] = fadeL[i] + (scratchL[i] - fadeL[i]) * crossfadePos;
                    if (right != nullptr)
                        scratchR[i] = fadeR[i] + (scratchR[i] - fadeR[i]) * crossfadePos;
                }

                if (crossfadePos >= 1.0)
                {
                    crossfading = false;
                    if (pendingOrder >= 0)
                    {
                        const int next = pendingOrder;
                        pendingOrder = -1;
                        orderStep(next);
                    }
                }
            }

            if (faderRamp.moving())
            {
                for (int i = 0; i < m; ++i)
                {
                    faderRamp.advance();
                    const double f = faderRamp.current;
                    left[offset + i] = static_cast<float>(scratchL[i] * f);
                    if (right != nullptr)
                        right[offset + i] = static_cast<float>(scratchR[i] * f);
                }
            }
            else
            {
                const double f = faderRamp.current;
                writeScaled(scratchL, left + offset, m, f);
                if (right != nullptr)
                    writeScaled(scratchR, right + offset, m, f);
            }

            phase = (phase + m) % cstrip::tickLength;
        }
    }

    // A NaN or infinity from the host passes the untouched path as it came,
    // and a section that still produced one is reset only after its run: the
    // host gets silence in place of every sample that is not a number.
    const int channels = std::min(2, buffer.getNumChannels());
    const double sum = sumOfSquares(buffer, channels);
    if (! std::isfinite(sum))
        silenceNonFinite(buffer, channels);
    publishMeters(sum, numSamples, channels);
}

void TarnwickProcessor::publishMeters(double sum, int numSamples, int channels) noexcept
{
    const auto& chain = chains[activeChain];

    const auto& comp = chain.comp;
    const bool compHeard = comp.on || comp.fade != 0.0;
    // Each meter is atomic on its own; readers need no ordering between them.
    constexpr auto order = std::memory_order_relaxed;
    compGrDb.store(compHeard ? static_cast<float>(comp.gainReductionDb * comp.fade) : 0.0f, order);

    currentAutoMatchDb.store(static_cast<float>(comp.matchDb), order);

    const auto& gate = chain.gate;
    float gateDb = 0.0f;
    // A fully open gate reduces nothing: its meter is 0 dB without the two
    // logarithms (a level that is not a number still takes the long way).
    if ((gate.on || gate.fade != 0.0) && ! (gate.gain == 1.0 && gate.level == gate.level))
    {
        // Weight rises from 0 at a level of -80 dB to 1 at -60 dB, so a gate
        // closing on near-silence shows little reduction.
        const double w = gate.level < 1e-9 ? 0.0 : juce::jlimit(0.0, 1.0, (20.0 * std::log10(gate.level) + 80.0) / 20.0);
        const double g = gate.gain < 1e-6 ? 1e-6 : gate.gain;
        gateDb = static_cast<float>(20.0 * std::log10(g) * gate.fade * w);
    }
    gateGrDb.store(gateDb, order);

    blockCounter.fetch_add(1, order);

    const double mean = sum / static_cast<double>(numSamples * channels);

    // The smoothing coefficient depends only on the block size and the rate,
    // which rarely change: recompute it only then.
    const double rate = getSampleRate();
    if (numSamples != smootherBlock || rate != smootherRate)
    {
        smootherBlock = numSamples;
        smootherRate = rate;
        smootherK = rate > 0.0 ? std::exp(static_cast<float>(-numSamples / (0.01 * rate))) : 0.0f;
    }
    const float k = smootherK;
    powerState = powerState + (static_cast<float>(mean) - powerState) * (1.0f - k);
    if (! std::isfinite(powerState) || powerState < 1e-12f)
        powerState = 0.0f;
    outputPower.store(powerState, order);
}

// This creates new instances of the plugin.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TarnwickProcessor();
}
