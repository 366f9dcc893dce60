// The test host must speak real CLAP: it drives plug-ins that no one here
// wrote (Debian's zam-plugins: ZamComp, ZaMaximX2, ...), and a real host's scanner reads tarnwick.clap.

#include "ClapTestSupport.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

namespace
{
// The folder searched for the foreign plug-ins.
const char* const zamFolder = "/usr/lib/clap";

// Collects the files whose names start with "Za" and end in ".clap". The size check makes sure the
// suffix comparison fits. Sorting keeps the test order the same from run to run.
std::vector<std::string> zamPlugins()
{
    std::vector<std::string> paths;
    if (DIR* d = opendir(zamFolder))
    {
        while (const dirent* e = readdir(d))
        {
            const std::string name = e->d_name;
            if (name.rfind("Za", 0) == 0 && name.size() > 5 && name.compare(name.size() - 5, 5, ".clap") == 0)
                paths.push_back(std::string(zamFolder) + "/" + name);
        }
        closedir(d);
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Only the owner's execute bit is checked.
bool isExecutable(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && (st.st_mode & S_IXUSR) != 0;
}
} // namespace

TEST(ForeignPlugins, ZamPluginsLoadProcessAndKeepTheirState)
{
    const auto paths = zamPlugins();
    if (paths.empty())
        GTEST_SKIP() << "zam-plugins is not installed";
#ifdef TARNWICK_CLAP_INSTRUMENTED
    // Some of them leak; once closed, the leak checker cannot tell whose it was.
    GTEST_SKIP() << "foreign plug-ins are left to the uninstrumented build";
#endif

    for (const auto& path : paths)
    {
        // Every failure names the plug-in it came from.
        SCOPED_TRACE(path);
        std::string error;
        auto module = claphost::PluginModule::open(path, error);
        ASSERT_NE(module, nullptr) << error;
        const auto descriptors = module->descriptors();
        ASSERT_FALSE(descriptors.empty());
        const auto& d = *descriptors[0];
        ASSERT_NE(d.id, nullptr);

        // Each module is driven through its first descriptor's id.
        claptest::Rig rig(*module, d.id);
        const auto params = rig.instance.params();
        for (const auto& p : params)
        {
            EXPECT_FALSE(p.name.empty());
            // Each parameter's default must lie within its range, and its value must be readable.
            EXPECT_LE(p.min, p.def);
            EXPECT_LE(p.def, p.max);
            EXPECT_TRUE(rig.instance.paramValue(p.id).has_value()) << p.name;
        }
        const auto inputs = rig.instance.audioPorts(true);
        const auto outputs = rig.instance.audioPorts(false);
        ASSERT_FALSE(outputs.empty());
        // The first output port's channel count limits how many channels are processed, at most
        // two.
        const uint32_t channels = outputs[0].channels;

        rig.start(48000.0, 512);
        claptest::StereoBlock block(512);
        claptest::fillSignal(block.left, 48000.0, 3, 0);
        claptest::fillSignal(block.right, 48000.0, 4, 0);
        // Twenty blocks of 512 frames are processed. The call must not return an error, and
        // firstBadSample must return -1 for every channel processed.
        for (int b = 0; b < 20; ++b)
        {
            const auto status = rig.instance.process(block.in, block.out, std::min(channels, 2u), 512);
            ASSERT_NE(status, CLAP_PROCESS_ERROR);
            for (uint32_t c = 0; c < std::min(channels, 2u); ++c)
                ASSERT_EQ(claptest::firstBadSample(block.out[c], 512), -1);
        }

        // State is saved, loaded and saved again only when the plug-in offers the state extension;
        // both saves must match byte for byte.
        std::vector<uint8_t> state, again;
        if (rig.instance.extension<clap_plugin_state_t>(CLAP_EXT_STATE) != nullptr)
        {
            ASSERT_TRUE(rig.instance.saveState(state));
            ASSERT_TRUE(rig.instance.loadState(state, 13));
            ASSERT_TRUE(rig.instance.saveState(again));
            EXPECT_EQ(again, state);
        }
        const auto* latency = rig.instance.extension<clap_plugin_latency_t>(CLAP_EXT_LATENCY);
        // One summary row per plug-in. A missing version, input port or latency extension prints
        // as empty or 0.
        std::printf("%-13s %-26s %-6s | in %zu x %u | out %zu x %u | %2zu params | latency %u | state %zu bytes\n",
                    d.name, d.id, d.version != nullptr ? d.version : "", inputs.size(),
                    inputs.empty() ? 0 : inputs[0].channels, outputs.size(), channels, params.size(),
                    latency != nullptr ? latency->get(rig.instance.raw()) : 0u, state.size());
    }
}

TEST(ForeignPlugins, QtractorScannerListsTarnwickWithStereoPortsAndItsParameters)
{
    // The scanner is skipped when the file is not executable for its owner.
    const std::string scanner = "/usr/lib/x86_64-linux-gnu/qtractor/qtractor_plugin_scan";
    if (!isExecutable(scanner))
        GTEST_SKIP() << "qtractor is not installed";
#ifdef TARNWICK_CLAP_INSTRUMENTED
    GTEST_SKIP() << "an instrumented tarnwick.clap loads only into instrumented programs";
#endif

    // The scanner reads the plug-in's path from standard input, prefixed with "CLAP:".
    const std::string command = "echo 'CLAP:" + std::string(claptest::pluginPath) + "' | " + scanner;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char line[1024];
    while (std::fgets(line, sizeof(line), pipe) != nullptr)
        output += line;
    // The scanner must exit with status 0.
    EXPECT_EQ(pclose(pipe), 0);
    std::printf("%s", output.c_str());
    // type|name|audio in:out|midi in:out|params in:out|flags|path|index|id
    EXPECT_EQ(output.rfind("CLAP|Tarnwick|2:2|0:0|33:0|", 0), 0u) << output;
    EXPECT_NE(output.find(claptest::pluginPath), std::string::npos);
}
