// Output fingerprint of the processor and of a bare chain: minutes of audio
// through randomly automated parameters (every parameter, order and stage
// changes, re-prepares, state reloads), at several rates, block sizes and
// layouts, with a fixed seed. Prints one hash per case and one over all.
// A speed-up that keeps every hash has kept the output bit for bit.
//
//   build/bench/tarnwick_fingerprint           # all cases
//   build/bench/tarnwick_fingerprint 10        # 10 s of audio per case (120 by default)

#include "PluginProcessor.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
// FNV-1a over raw bytes.
struct Hash
{
    uint64_t h = 0xcbf29ce484222325ull;

    void bytes(const void* p, size_t n)
    {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i)
            h = (h ^ b[i]) * 0x100000001b3ull;
    }

    template <typename T>
    void value(T v)
    {
        bytes(&v, sizeof v);
    }
};

// A small generator of its own, so that the sequence never depends on the
// standard library's distributions.
struct Random
{
    uint64_t s;

    uint64_t next()
    {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return s;
    }
    double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); } // [0, 1)
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
    bool chance(double p) { return unit() < p; }
};

// Test signal: segments of noise, tones, silence and bursts at random levels.
struct Source
{
    Random& rng;
    double rate;
    int left = 0;
    int kind = 0;
    double level = 0.0;
    double phaseStep = 0.0;
    double phase = 0.0;
    double offset = 0.0;

    float next(int channel)
    {
        if (channel == 0 && --left <= 0)
        {
            left = 1 + static_cast<int>(rng.unit() * rate);
            kind = rng.below(5);
            level = std::pow(10.0, (-90.0 + 100.0 * rng.unit()) / 20.0);
            phaseStep = 2.0 * 3.141592653589793 * (20.0 + 15000.0 * rng.unit() * rng.unit()) / rate;
            offset = rng.chance(0.2) ? (rng.unit() - 0.5) * 0.5 : 0.0;
        }
        double v = 0.0;
        switch (kind)
        {
            case 0: v = (rng.unit() * 2.0 - 1.0) * level; break;
            case 1:
                if (channel == 0)
                    phase += phaseStep;
                v = std::sin(phase + channel * 0.3) * level + (rng.unit() - 0.5) * level * 0.01;
                break;
            case 2: v = 0.0; break;
            case 3: v = ((left / 997) % 2 == 0 ? (rng.unit() * 2.0 - 1.0) * level : 0.0); break;
            default: v = offset + (rng.unit() * 2.0 - 1.0) * level * 0.1; break;
        }
        return static_cast<float>(v);
    }
};

struct Case
{
    const char* name;
    double rate;
    bool stereo;
    int fixedBlock; // 0: random block sizes 1..1024
};

void setNormalised(TarnwickProcessor& p, int index, float v)
{
    auto* param = p.getParameters()[index];
    param->setValueNotifyingHost(v);
}

void setSwitches(TarnwickProcessor& p, float v)
{
    for (const char* id : TarnwickProcessor::sectionInIDs)
        p.apvts.getParameter(id)->setValueNotifyingHost(v);
}

// One case: the processor on float buffers, and beside it a bare chain fed
// the same parameter records on double buffers (no ramps or crossfades, so
// the sections' own arithmetic shows in full precision).
uint64_t runCase(const Case& c, double seconds, uint64_t seed)
{
    Random rng { seed };
    auto proc = std::unique_ptr<TarnwickProcessor>(static_cast<TarnwickProcessor*>(createPluginFilter()));
    if (! c.stereo)
    {
        juce::AudioProcessor::BusesLayout mono;
        mono.inputBuses.add(juce::AudioChannelSet::mono());
        mono.outputBuses.add(juce::AudioChannelSet::mono());
        proc->setBusesLayout(mono);
    }
    const int numParams = proc->getParameters().size();
    for (int i = 0; i < numParams; ++i)
        setNormalised(*proc, i, static_cast<float>(rng.unit()));

    const int maxBlock = 1024;
    proc->setRateAndBufferSizeDetails(c.rate, maxBlock);
    proc->prepareToPlay(c.rate, maxBlock);

    auto chain = std::make_unique<cstrip::Chain>();
    chain->prepare(c.rate);
    chain->setTargets(proc->readParams(), true);
    chain->snapToTargets();
    int chainPhase = 0;

    Source source { rng, c.rate };
    juce::AudioBuffer<float> buffer(2, maxBlock);
    juce::MidiBuffer midi;
    std::vector<double> dl(maxBlock), dr(maxBlock);
    Hash hash;

    const auto total = static_cast<long long>(seconds * c.rate);
    const double eventsPerSample = 1.0 / (0.2 * c.rate); // one change every 200 ms on average
    long long done = 0;
    while (done < total)
    {
        const int n = c.fixedBlock > 0 ? c.fixedBlock : 1 + rng.below(maxBlock);

        // Parameter changes, as a host would send them between blocks.
        const int changes = rng.chance(n * eventsPerSample) ? 1 + rng.below(3) : 0;
        for (int k = 0; k < changes; ++k)
        {
            const int index = rng.below(numParams);
            const double pick = rng.unit();
            const float v = pick < 0.1 ? 0.0f : (pick < 0.2 ? 1.0f : static_cast<float>(rng.unit()));
            setNormalised(*proc, index, v);
        }
        // Stretches with every section off (the pass-through path) and with
        // the whole chain on.
        if (rng.chance(n / (4.0 * c.rate)))
            setSwitches(*proc, rng.chance(0.5) ? 0.0f : 1.0f);
        // Now and then the host stops and restarts, or reloads the state.
        if (rng.chance(n / (20.0 * c.rate)))
            proc->prepareToPlay(c.rate, maxBlock);
        if (rng.chance(n / (15.0 * c.rate)))
        {
            juce::MemoryBlock state;
            proc->getStateInformation(state);
            proc->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
        }

        for (int i = 0; i < n; ++i)
            for (int ch = 0; ch < 2; ++ch)
            {
                const float v = source.next(ch);
                buffer.setSample(ch, i, v);
                dl[static_cast<size_t>(i)] = ch == 0 ? v : dl[static_cast<size_t>(i)];
                if (ch == 1)
                    dr[static_cast<size_t>(i)] = v;
            }

        juce::AudioBuffer<float> block(buffer.getArrayOfWritePointers(), 2, n);
        proc->processBlock(block, midi);
        for (int ch = 0; ch < (c.stereo ? 2 : 1); ++ch)
            hash.bytes(block.getReadPointer(ch), sizeof(float) * static_cast<size_t>(n));
        hash.value(proc->compGrDb.load());
        hash.value(proc->gateGrDb.load());
        hash.value(proc->blockCounter.load());
        hash.value(proc->outputPower.load());

        const cstrip::Params p = proc->readParams();
        chain->setTargets(p, false);
        if (p.order != chain->orderIndex)
            chain->setOrder(p.order);
        double* r = c.stereo ? dr.data() : nullptr;
        for (int o = 0; o < n; o += 256)
        {
            const int m = std::min(256, n - o);
            chain->process(dl.data() + o, r != nullptr ? r + o : nullptr, m, chainPhase);
            chainPhase = (chainPhase + m) % cstrip::tickLength;
        }
        hash.bytes(dl.data(), sizeof(double) * static_cast<size_t>(n));
        if (r != nullptr)
            hash.bytes(r, sizeof(double) * static_cast<size_t>(n));
        hash.value(chain->comp.gainReductionDb);
        hash.value(chain->comp.matchDb);
        hash.value(chain->gate.gain);
        hash.value(chain->gate.level);

        done += n;
    }

    juce::MemoryBlock state;
    proc->getStateInformation(state);
    hash.bytes(state.getData(), state.getSize());
    return hash.h;
}
} // namespace

int main(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework;
    juce::ScopedNoDenormals noDenormals;
    const double seconds = argc > 1 ? std::atof(argv[1]) : 120.0;

    const Case cases[] = {
        { "44100 stereo random", 44100.0, true, 0 },  { "48000 stereo 32", 48000.0, true, 32 },
        { "48000 stereo 256", 48000.0, true, 256 },   { "96000 mono random", 96000.0, false, 0 },
        { "48000 mono 64", 48000.0, false, 64 },      { "22050 stereo 1000", 22050.0, true, 1000 },
        { "88200 stereo random", 88200.0, true, 0 },
    };

    Hash all;
    uint64_t seed = 0x9e3779b97f4a7c15ull;
    for (const Case& c : cases)
    {
        const uint64_t h = runCase(c, seconds, seed);
        std::printf("%-22s %016llx\n", c.name, static_cast<unsigned long long>(h));
        std::fflush(stdout);
        all.value(h);
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    }
    std::printf("%-22s %016llx\n", "all", static_cast<unsigned long long>(all.h));
    return 0;
}
