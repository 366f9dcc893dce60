// The module as a host opens it: one entry point, nothing else visible, and
// nothing started before an instance is made.

#include "Lv2TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <set>
#include <string>

namespace
{
// Runs the command through the shell and collects its output, one entry per fgets read. A line
// longer than 1023 characters is split across entries. If popen fails, the result is empty, so the
// callers' loops see nothing.
std::vector<std::string> commandLines(const std::string& command)
{
    std::vector<std::string> lines;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return lines;
    char line[1024];
    while (std::fgets(line, sizeof(line), pipe) != nullptr)
        lines.emplace_back(line);
    pclose(pipe);
    return lines;
}

// Counts the entries of /proc/self/task, one per thread of this process, skipping "." and "..".
// Returns 0 if the directory cannot be opened.
int threadCount()
{
    int n = 0;
    if (DIR* d = opendir("/proc/self/task"))
    {
        while (const dirent* e = readdir(d))
            n += e->d_name[0] != '.' ? 1 : 0;
        closedir(d);
    }
    return n;
}
} // namespace

TEST(Lv2Entry, ExportsOnlyTheEntryPointsAndNoUniqueSymbol)
{
    void* handle = dlopen(lv2test::modulePath, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    EXPECT_NE(dlsym(handle, "lv2_descriptor"), nullptr);
    EXPECT_EQ(dlsym(handle, "createPluginFilter"), nullptr);
    EXPECT_EQ(dlsym(handle, "_Z18createPluginFilterv"), nullptr);
    dlclose(handle);

    std::set<std::string> symbols;
    for (const auto& line : commandLines(std::string("nm -D --defined-only '") + lv2test::modulePath + "'"))
    {
        char address[64], type[8], name[400];
        // nm prints each defined dynamic symbol as address, type and name. Lines without all three
        // fields are skipped.
        if (std::sscanf(line.c_str(), "%63s %7s %399s", address, type, name) == 3)
            symbols.insert(name);
    }
    EXPECT_EQ(symbols, (std::set<std::string> { "lv2_descriptor", "lv2ui_descriptor" }));

    // A GNU-unique symbol would keep the module loaded after the host closes it.
    for (const auto& line : commandLines(std::string("readelf -sW '") + lv2test::modulePath + "'"))
        EXPECT_EQ(line.find("UNIQUE"), std::string::npos) << line;
}

TEST(Lv2Entry, OneDescriptorAndNothingStartsBeforeAnInstance)
{
    const int threadsBefore = threadCount();
    const auto& d = lv2test::tarnwick();
    EXPECT_STREQ(d.URI, lv2test::pluginUri);
    EXPECT_EQ(threadCount(), threadsBefore);
    // RTLD_NOLOAD gives a handle only because tarnwick() above already loaded the module. The
    // dlclose below drops just this extra reference.
    void* handle = dlopen(lv2test::modulePath, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    const auto entry = reinterpret_cast<LV2_Descriptor_Function>(dlsym(handle, "lv2_descriptor"));
    // Only index 0 has a descriptor, so index 1 must give null.
    EXPECT_EQ(entry(1), nullptr);
    dlclose(handle);
    EXPECT_EQ(d.instantiate(&d, 0.0, "", nullptr), nullptr) << "a sample rate of 0 is refused";

    // An instance that is made and cleaned up leaves no thread of its own.
    {
        // The block ends before the second count, so p is destroyed by then, and any thread it
        // started must already be gone.
        auto p = lv2test::makeTarnwick();
        p->activate();
        std::vector<float> in(256, 0.1f), outL, outR;
        lv2test::runSeparate(*p, in, in, outL, outR, { 256 });
    }
    EXPECT_EQ(threadCount(), threadsBefore);
}
