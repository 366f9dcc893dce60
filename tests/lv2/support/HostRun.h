#pragma once

#include <string>
#include <vector>

// A module built with sanitizers needs their runtimes in the program that
// loads it, which a host from Debian does not have.
#ifdef TARNWICK_LV2_INSTRUMENTED
#define LV2TEST_SKIP_IF_INSTRUMENTED() GTEST_SKIP() << "an instrumented module loads only into instrumented programs"
#else
#define LV2TEST_SKIP_IF_INSTRUMENTED() static_cast<void>(0)
#endif

namespace lv2test
{
// A private folder for one test: its own HOME, and an LV2_PATH that holds
// the built bundle and nothing else. Removed with everything in it.
class PrivateHome
{
public:
    PrivateHome();
    ~PrivateHome();

    const std::string& root() const { return dir; }
    std::string home() const { return dir + "/home"; }
    std::string lv2Path() const { return dir + "/lv2"; }
    std::string path(const std::string& name) const { return dir + "/" + name; }

    // A command line run with this HOME and LV2_PATH, cut after seconds.
    std::string command(const std::string& line, int seconds) const;

private:
    std::string dir;
};

struct ToolRun
{
    int status = -1; // the exit status, or -1
    std::string output; // stdout and stderr together
};

ToolRun run(const std::string& commandLine);

bool isExecutable(const std::string& path);

// WAV files: written as stereo 32-bit float, read as 32-bit float or 16- or 32-bit integer
// with any number of channels.
void writeWav(const std::string& path, const std::vector<float>& left, const std::vector<float>& right, int rate);
bool readWav(const std::string& path, std::vector<std::vector<float>>& channels);
} // namespace lv2test
