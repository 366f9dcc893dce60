#include "HostRun.h"

#include "Lv2TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>

namespace lv2test
{
PrivateHome::PrivateHome()
{
    char pattern[] = "/tmp/tarnwick-lv2-XXXXXX";
    const char* made = mkdtemp(pattern);
    EXPECT_NE(made, nullptr);
    dir = made != nullptr ? made : "/tmp";
    std::filesystem::create_directories(home());
    std::filesystem::create_directories(lv2Path());
    std::filesystem::create_directory_symlink(bundlePath, lv2Path() + "/Tarnwick.lv2");
}

PrivateHome::~PrivateHome()
{
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

std::string PrivateHome::command(const std::string& line, int seconds) const
{
    return "cd '" + dir + "' && env HOME='" + home() + "' LV2_PATH='" + lv2Path() + "' XDG_CONFIG_HOME='" + home()
         + "/.config' timeout -k 5 " + std::to_string(seconds) + " " + line;
}

ToolRun run(const std::string& commandLine)
{
    ToolRun result;
    FILE* pipe = popen((commandLine + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return result;
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        result.output.append(buffer, n);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

bool isExecutable(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && (st.st_mode & S_IXUSR) != 0;
}

namespace
{
template <typename T>
void put(std::ofstream& out, T value)
{
    out.write(reinterpret_cast<const char*>(&value), sizeof(value));
}
} // namespace

void writeWav(const std::string& path, const std::vector<float>& left, const std::vector<float>& right, int rate)
{
    std::ofstream out(path, std::ios::binary);
    const auto dataBytes = static_cast<uint32_t>(left.size() * 2 * sizeof(float));
    out.write("RIFF", 4);
    put<uint32_t>(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put<uint32_t>(out, 16);
    put<uint16_t>(out, 3); // IEEE float
    put<uint16_t>(out, 2);
    put<uint32_t>(out, static_cast<uint32_t>(rate));
    put<uint32_t>(out, static_cast<uint32_t>(rate) * 8);
    put<uint16_t>(out, 8);
    put<uint16_t>(out, 32);
    out.write("data", 4);
    put<uint32_t>(out, dataBytes);
    for (size_t i = 0; i < left.size(); ++i)
    {
        put(out, left[i]);
        put(out, right[i]);
    }
}

// Reads the "fmt " and "data" chunks, skipping others: 32-bit float or
// 32-bit integer samples.
bool readWav(const std::string& path, std::vector<std::vector<float>>& channels)
{
    std::ifstream in(path, std::ios::binary);
    char tag[4];
    uint32_t size = 0;
    if (!in.read(tag, 4) || std::memcmp(tag, "RIFF", 4) != 0 || !in.read(reinterpret_cast<char*>(&size), 4)
        || !in.read(tag, 4) || std::memcmp(tag, "WAVE", 4) != 0)
        return false;
    uint16_t format = 0, count = 0, bits = 0;
    while (in.read(tag, 4) && in.read(reinterpret_cast<char*>(&size), 4))
    {
        if (std::memcmp(tag, "fmt ", 4) == 0)
        {
            std::vector<char> fmt(size);
            in.read(fmt.data(), size);
            std::memcpy(&format, fmt.data(), 2);
            std::memcpy(&count, fmt.data() + 2, 2);
            std::memcpy(&bits, fmt.data() + 14, 2);
            if (format == 0xfffe && size >= 26)
                std::memcpy(&format, fmt.data() + 24, 2); // the sub-format's first field
        }
        else if (std::memcmp(tag, "data", 4) == 0)
        {
            if (!(format == 1 || format == 3) || count == 0 || bits != 32)
                return false;
            std::vector<uint32_t> words(size / 4);
            in.read(reinterpret_cast<char*>(words.data()), static_cast<std::streamsize>(words.size() * 4));
            channels.assign(count, {});
            for (size_t i = 0; i + count <= words.size(); i += count)
                for (size_t c = 0; c < count; ++c)
                {
                    float v = 0.0f;
                    if (format == 3)
                        std::memcpy(&v, &words[i + c], 4);
                    else
                        v = static_cast<float>(static_cast<double>(static_cast<int32_t>(words[i + c])) / 2147483648.0);
                    channels[c].push_back(v);
                }
            return true;
        }
        else
        {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return false;
}
} // namespace lv2test
