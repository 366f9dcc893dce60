/*
 * Checks the built module as a host sees it. Only the entry is exported, and every symbol resolves
 * at load. A scan reads one descriptor without starting threads. The factory creates only the
 * exact id. The module can be closed and opened again. `threadCount` counts this process's
 * threads, and `features` reads a descriptor's null-terminated feature list.
 */
#include "ClapTestSupport.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <string>

namespace
{
int threadCount()
{
    int n = 0;
    if (DIR* d = opendir("/proc/self/task"))
    {
        while (const dirent* e = readdir(d))
            n += e->d_name[0] != '.';
        closedir(d);
    }
    return n;
}

std::vector<std::string> features(const clap_plugin_descriptor_t& d)
{
    std::vector<std::string> result;
    // The loop tolerates a null list as well as a null end marker.
    for (const char* const* f = d.features; f != nullptr && *f != nullptr; ++f)
        result.emplace_back(*f);
    return result;
}
} // namespace

TEST(ClapEntry, LoadsWithEveryCallResolvedAndExportsOnlyTheEntry)
{
    // RTLD_NOW resolves every symbol at once, so an unresolved one makes dlopen fail here rather
    // than later.
    void* handle = dlopen(claptest::pluginPath, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    EXPECT_NE(dlsym(handle, "clap_entry"), nullptr);
    // Nothing of the processor or the framework is visible from outside.
    EXPECT_EQ(dlsym(handle, "createPluginFilter"), nullptr);
    EXPECT_EQ(dlsym(handle, "_Z18createPluginFilterv"), nullptr);
    dlclose(handle);

    // `nm -D --defined-only` lists the dynamic symbols the file defines, one per line: address,
    // type, name.
    const std::string command = std::string("nm -D --defined-only '") + claptest::pluginPath + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::set<std::string> symbols;
    char line[512];
    while (std::fgets(line, sizeof(line), pipe) != nullptr)
    {
        char address[64], type[8], name[400];
        // Lines without all three fields are skipped.
        if (std::sscanf(line, "%63s %7s %399s", address, type, name) == 3)
            symbols.insert(name);
    }
    pclose(pipe);
    EXPECT_EQ(symbols, std::set<std::string> { "clap_entry" });
}

TEST(ClapEntry, ScanReadsTheDescriptorWithoutStartingAnything)
{
    const int threadsBefore = threadCount();
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    auto module = claphost::PluginModule::open(claptest::pluginPath, error);
    ASSERT_NE(module, nullptr) << error;
    const auto descriptors = module->descriptors();
    // The time covers opening, initialising, getting the factory and reading descriptors.
    const double scanMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    ::testing::Test::RecordProperty("scan_ms", std::to_string(scanMs));
    std::printf("scan (dlopen, init, factory, descriptors): %.2f ms\n", scanMs);

    // Scanning starts no thread: the framework only comes up with an instance.
    EXPECT_EQ(threadCount(), threadsBefore);

    const auto& entry = module->entry();
    EXPECT_EQ(entry.clap_version.major, 1u);
    EXPECT_GE(entry.clap_version.minor, 2u);

    ASSERT_EQ(descriptors.size(), 1u);
    const auto& d = *descriptors[0];
    EXPECT_TRUE(clap_version_is_compatible(d.clap_version));
    EXPECT_STREQ(d.id, "example.wendlebrook.tarnwick"); // the maker's host, reversed
    EXPECT_STREQ(d.name, "Tarnwick");
    EXPECT_STREQ(d.vendor, "Wendlebrook");
    EXPECT_STREQ(d.version, "0.1.3");
    EXPECT_EQ(features(d), (std::vector<std::string> { "audio-effect", "stereo" }));

    const auto* factory = module->factory();
    // Index 1 is past the only descriptor.
    EXPECT_EQ(factory->get_plugin_descriptor(factory, 1), nullptr);
    EXPECT_EQ(module->entry().get_factory("clap.no-such-factory"), nullptr);
}

TEST(ClapEntry, CreatesOnlyItsOwnId)
{
    const auto& module = claptest::tarnwickModule();
    // A wrong suffix, a different case, an empty id and another id must all be refused.
    for (const char* id : { "example.wendlebrook.other", "", "example.wendlebrook.tarnwick2", "EXAMPLE.WENDLEBROOK.TARNWICK" })
    {
        claphost::TestHost host;
        claphost::Instance instance(module, host, id);
        EXPECT_FALSE(instance.created()) << id;
    }
    const auto* factory = module.factory();
    claphost::TestHost host;
    // A null id is refused by the factory itself.
    EXPECT_EQ(factory->create_plugin(factory, host.raw(), nullptr), nullptr);
}

TEST(ClapEntry, ModuleCanBeClosedAndOpenedAgainWithInstancesInBetween)
{
    // A second round shows the module initialises again after being closed. The rig is declared
    // after the module, so it is destroyed before the module is released.
    for (int round = 0; round < 2; ++round)
    {
        std::string error;
        auto module = claphost::PluginModule::open(claptest::pluginPath, error);
        ASSERT_NE(module, nullptr) << error;
        claptest::Rig rig(*module);
        rig.start(48000.0, 256);
        claptest::StereoBlock block(256);
        EXPECT_EQ(rig.instance.process(block.in, block.out, 2, 256), CLAP_PROCESS_CONTINUE);
        rig.instance.destroy();
    }
}
