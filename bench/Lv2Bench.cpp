// Cost of a control that moves every block: the LV2 plug-in with a control
// port that changes before each run, against the CLAP plug-in with one
// parameter event per process call, and both with nothing moving. Both
// modules are loaded as hosts load them (the project's small LV2 and CLAP
// hosts). Read "per_frame": the time of one block divided by its length.

#include "ClapReference.h"
#include "host/Lv2Module.h"
#include "host/Lv2Plugin.h"

namespace
{
using namespace clapref;
constexpr uint32_t firstControl = 4;

void lv2(benchmark::State& state, bool moves)
{
    const auto block = static_cast<uint32_t>(state.range(0));
    std::string error;
    const auto module = lv2host::Lv2Module::open(TARNWICK_LV2_MODULE, error);
    const auto* descriptor = module != nullptr ? module->find(TARNWICK_LV2_URI) : nullptr;
    if (descriptor == nullptr)
    {
        state.SkipWithError(("cannot load the LV2 plug-in: " + error).c_str());
        return;
    }
    lv2host::Lv2Plugin plugin(*descriptor, sampleRate, firstControl + tarnwick::numParameters);
    for (int row = 0; row < tarnwick::numParameters; ++row)
        plugin.control(firstControl + row) = tarnwick::parameterTable[row].defaultValue;
    for (const auto& [id, value] : fullChain)
        plugin.control(firstControl + tarnwick::parameterIndex(id)) = value;
    const auto port = firstControl + static_cast<uint32_t>(tarnwick::parameterIndex(moving.id));
    plugin.activate();

    const auto inL = noise(1), inR = noise(2);
    std::vector<float> outL(maxBlock), outR(maxBlock);
    size_t offset = 0, count = 0;
    const auto runBlock = [&]
    {
        if (moves)
            plugin.control(port) = sweep(count++);
        plugin.connectAudio(inL.data() + offset, inR.data() + offset, outL.data(), outR.data());
        plugin.run(block);
        offset = (offset + block) % noiseLength;
        benchmark::DoNotOptimize(outL.data());
    };
    for (int i = 0; i < 200; ++i)
        runBlock();
    for (auto _ : state)
        runBlock();
    setCounters(state, block);
}

} // namespace

BENCHMARK_CAPTURE(lv2, still, false)->Arg(32)->Arg(256);
BENCHMARK_CAPTURE(clap, still, false)->Arg(32)->Arg(256);
BENCHMARK_CAPTURE(lv2, port_moving_every_block, true)->Arg(32)->Arg(256);
BENCHMARK_CAPTURE(clap, event_every_block, true)->Arg(32)->Arg(256);
BENCHMARK_MAIN();
