// The editor's repair of a SUIL_MODULE_DIR that names a folder without
// suil's modules (as Audacity 3.2.4 from Debian sets it), with the system's
// suil loaded into the process as a host loads it.

#include "SuilModules.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>

namespace
{
using lv2ui::SuilModules;

const char* const systemSuil = "/usr/lib/x86_64-linux-gnu/libsuil-0.so.0";
const char* const systemModules = "/usr/lib/x86_64-linux-gnu/suil-0";

// The variable as it was, back after each test.
class SuilModuleDir : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(systemSuil) || !SuilModules::holdsModules(systemModules))
            GTEST_SKIP() << "suil and its X11 modules are not installed";
        if (const char* v = std::getenv("SUIL_MODULE_DIR"))
            saved = v;
        suil = ::dlopen(systemSuil, RTLD_NOW | RTLD_GLOBAL);
        ASSERT_NE(suil, nullptr);
    }

    void TearDown() override
    {
        if (saved.empty())
            ::unsetenv("SUIL_MODULE_DIR");
        else
            ::setenv("SUIL_MODULE_DIR", saved.c_str(), 1);
    }

    std::string now() const
    {
        const char* v = std::getenv("SUIL_MODULE_DIR");
        return v != nullptr ? v : "(unset)";
    }

    std::string saved;
    void* suil = nullptr;
};

TEST_F(SuilModuleDir, AFolderWithoutModulesBecomesTheLoadedSuilsOwn)
{
    for (const char* wrong : { "", "/usr/lib/audacity", "/nonexistent" })
    {
        ::setenv("SUIL_MODULE_DIR", wrong, 1);
        EXPECT_TRUE(SuilModules::repair()) << wrong;
        EXPECT_EQ(now(), systemModules) << wrong;
    }
}

TEST_F(SuilModuleDir, AFolderWithModulesOrNoneNamedIsLeftAlone)
{
    ::setenv("SUIL_MODULE_DIR", systemModules, 1);
    EXPECT_FALSE(SuilModules::repair());
    EXPECT_EQ(now(), systemModules);
    ::unsetenv("SUIL_MODULE_DIR");
    EXPECT_FALSE(SuilModules::repair());
    EXPECT_EQ(now(), "(unset)");
}

TEST(SuilModulesFolder, IsBesideTheLibraryUnderItsMajorVersion)
{
    EXPECT_EQ(SuilModules::modulesBeside("/usr/lib/x86_64-linux-gnu/libsuil-0.so.0"), "/usr/lib/x86_64-linux-gnu/suil-0");
    EXPECT_EQ(SuilModules::modulesBeside("libsuil-0.so.0"), "");
    EXPECT_FALSE(SuilModules::holdsModules(""));
    EXPECT_FALSE(SuilModules::holdsModules("/nonexistent"));
}
} // namespace
