// Output fingerprint of the processor and of a bare chain: minutes of audio
// through randomly automated parameters (every parameter, order and stage
// changes, re-prepares, state reloads), at several rates, block sizes and
// layouts, with a fixed seed. Prints one hash per case and one over all,
// for the fastest vector path this processor runs and for the baseline (the
// C library's functions one sample at a time, the reference), and the
// largest absolute difference between the two paths' outputs: of the bare
// chain (doubles) and of the processor (floats; also beyond one float step).
// A speed-up that keeps every hash has kept the output bit for bit.
//
//   build/bench/tarnwick_fingerprint           # all cases
//   build/bench/tarnwick_fingerprint 10        # 10 s of audio per case (120 by default)

#include "PluginProcessor.h"
#include "cstrip/VectorMath.h"

#include <juce_events/juce_events.h>

#include <algorithm>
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

// One path's processor and bare chain, fed the same parameters and signal as
// any other Rig of the case.
struct Rig
{
    static constexpr int maxBlock = 1024;

    std::unique_ptr<TarnwickProcessor> proc { static_cast<TarnwickProcessor*>(createPluginFilter()) };
    std::unique_ptr<cstrip::Chain> chain = std::make_unique<cstrip::Chain>();
    int chainPhase = 0;
    juce::AudioBuffer<float> buffer { 2, maxBlock };
    std::vector<double> dl = std::vector<double>(maxBlock);
    std::vector<double> dr = std::vector<double>(maxBlock);
    Hash hash;
};

// Largest differences between two paths: of the chain's doubles, absolute;
// of the processor's floats, absolute and beyond one step of the float format
// at the sample's size (a difference far below a float step still flips the
// rounding of the odd sample by one step).
struct Difference
{
    double chain = 0.0;
    double processor = 0.0;
    double processorBeyondStep = 0.0;

    void addProcessor(float a, float b)
    {
        const double d = std::abs(static_cast<double>(a) - static_cast<double>(b));
        const float m = std::max(std::abs(a), std::abs(b));
        const double step = static_cast<double>(std::nextafter(m, 2.0f * m + 1.0f)) - static_cast<double>(m);
        processor = std::max(processor, d);
        processorBeyondStep = std::max(processorBeyondStep, d - step);
    }

    void add(const Difference& o)
    {
        chain = std::max(chain, o.chain);
        processor = std::max(processor, o.processor);
        processorBeyondStep = std::max(processorBeyondStep, o.processorBeyondStep);
    }

    void print() const { std::printf("%-9.3g %-9.3g %.3g\n", chain, processor, processorBeyondStep); }
};

struct CaseResult
{
    uint64_t hash[2];
    Difference difference;
};

// One case: the processor on float buffers, and beside it a bare chain fed
// the same parameter records on double buffers (no ramps or crossfades, so
// the sections' own arithmetic shows in full precision). Runs once per path,
// in lockstep, so that the outputs can be compared sample by sample.
CaseResult runCase(const Case& c, double seconds, uint64_t seed, const cstrip::vecmath::Path (&paths)[2])
{
    Random rng { seed };
    Rig rigs[2];
    const auto both = [&rigs](auto&& fn) {
        for (Rig& rig : rigs)
            fn(rig);
    };
    if (! c.stereo)
    {
        juce::AudioProcessor::BusesLayout mono;
        mono.inputBuses.add(juce::AudioChannelSet::mono());
        mono.outputBuses.add(juce::AudioChannelSet::mono());
        both([&](Rig& r) { r.proc->setBusesLayout(mono); });
    }
    const int numParams = rigs[0].proc->getParameters().size();
    for (int i = 0; i < numParams; ++i)
    {
        const auto v = static_cast<float>(rng.unit());
        both([&](Rig& r) { setNormalised(*r.proc, i, v); });
    }

    const int maxBlock = Rig::maxBlock;
    both([&](Rig& r) {
        r.proc->setRateAndBufferSizeDetails(c.rate, maxBlock);
        r.proc->prepareToPlay(c.rate, maxBlock);
        r.chain->prepare(c.rate);
        r.chain->setTargets(r.proc->readParams(), true);
        r.chain->snapToTargets();
    });

    Source source { rng, c.rate };
    juce::MidiBuffer midi;
    Difference difference;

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
            both([&](Rig& r) { setNormalised(*r.proc, index, v); });
        }
        // Stretches with every section off (the pass-through path) and with
        // the whole chain on.
        if (rng.chance(n / (4.0 * c.rate)))
        {
            const float v = rng.chance(0.5) ? 0.0f : 1.0f;
            both([&](Rig& r) { setSwitches(*r.proc, v); });
        }
        // Now and then the host stops and restarts, or reloads the state.
        if (rng.chance(n / (20.0 * c.rate)))
            both([&](Rig& r) { r.proc->prepareToPlay(c.rate, maxBlock); });
        if (rng.chance(n / (15.0 * c.rate)))
            both([&](Rig& r) {
                juce::MemoryBlock state;
                r.proc->getStateInformation(state);
                r.proc->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
            });

        for (int i = 0; i < n; ++i)
            for (int ch = 0; ch < 2; ++ch)
            {
                const float v = source.next(ch);
                both([&](Rig& r) {
                    r.buffer.setSample(ch, i, v);
                    (ch == 0 ? r.dl : r.dr)[static_cast<size_t>(i)] = v;
                });
            }

        for (int k = 0; k < 2; ++k)
        {
            cstrip::vecmath::usePath(paths[k]);
            Rig& r = rigs[k];
            Hash& hash = r.hash;
            juce::AudioBuffer<float> block(r.buffer.getArrayOfWritePointers(), 2, n);
            r.proc->processBlock(block, midi);
            for (int ch = 0; ch < (c.stereo ? 2 : 1); ++ch)
                hash.bytes(block.getReadPointer(ch), sizeof(float) * static_cast<size_t>(n));
            hash.value(r.proc->compGrDb.load());
            hash.value(r.proc->gateGrDb.load());
            hash.value(r.proc->blockCounter.load());
            hash.value(r.proc->outputPower.load());

            const cstrip::Params p = r.proc->readParams();
            r.chain->setTargets(p, false);
            if (p.order != r.chain->orderIndex)
                r.chain->setOrder(p.order);
            double* right = c.stereo ? r.dr.data() : nullptr;
            for (int o = 0; o < n; o += 256)
            {
                const int m = std::min(256, n - o);
                r.chain->process(r.dl.data() + o, right != nullptr ? right + o : nullptr, m, r.chainPhase);
                r.chainPhase = (r.chainPhase + m) % cstrip::tickLength;
            }
            hash.bytes(r.dl.data(), sizeof(double) * static_cast<size_t>(n));
            if (right != nullptr)
                hash.bytes(right, sizeof(double) * static_cast<size_t>(n));
            hash.value(r.chain->comp.gainReductionDb);
            hash.value(r.chain->comp.matchDb);
            hash.value(r.chain->gate.gain);
            hash.value(r.chain->gate.level);
        }

        for (int ch = 0; ch < (c.stereo ? 2 : 1); ++ch)
            for (int i = 0; i < n; ++i)
            {
                const auto at = static_cast<size_t>(i);
                const auto& a = ch == 0 ? rigs[0].dl : rigs[0].dr;
                const auto& b = ch == 0 ? rigs[1].dl : rigs[1].dr;
                difference.chain = std::max(difference.chain, std::abs(a[at] - b[at]));
                difference.addProcessor(rigs[0].buffer.getSample(ch, i), rigs[1].buffer.getSample(ch, i));
            }

        done += n;
    }

    CaseResult result { { 0, 0 }, difference };
    for (int k = 0; k < 2; ++k)
    {
        juce::MemoryBlock state;
        rigs[k].proc->getStateInformation(state);
        rigs[k].hash.bytes(state.getData(), state.getSize());
        result.hash[k] = rigs[k].hash.h;
    }
    return result;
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

    // The fastest path this processor runs against the baseline (the C
    // library one sample at a time, as every processor can).
    using cstrip::vecmath::Path;
    const Path paths[2] = { cstrip::vecmath::bestPath(), Path::baseline };
    std::printf("%-22s %-16s %-16s %-9s %-9s %s\n", "case", cstrip::vecmath::pathName(paths[0]),
                cstrip::vecmath::pathName(paths[1]), "chain", "processor", "beyond a float step");

    Hash all[2];
    Difference largest;
    uint64_t seed = 0x9e3779b97f4a7c15ull;
    for (const Case& c : cases)
    {
        const CaseResult r = runCase(c, seconds, seed, paths);
        std::printf("%-22s %016llx %016llx ", c.name, static_cast<unsigned long long>(r.hash[0]),
                    static_cast<unsigned long long>(r.hash[1]));
        r.difference.print();
        std::fflush(stdout);
        for (int k = 0; k < 2; ++k)
            all[k].value(r.hash[k]);
        largest.add(r.difference);
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    }
    std::printf("%-22s %016llx %016llx ", "all", static_cast<unsigned long long>(all[0].h),
                static_cast<unsigned long long>(all[1].h));
    largest.print();
    return 0;
}
