/*
 * Sets up and runs outside programs for tests: PrivateHome makes a temporary folder with its own
 * home and an LV2 folder linking only the built bundle, and its command() wraps a shell line to
 * run there under those variables and a time limit. run() executes such a line through a shell and
 * collects its merged output and exit status. writeWav and readWav move test audio to and from
 * RIFF WAV files, writing stereo float and reading float or integer samples into one vector per
 * channel.
 */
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
    // mkdtemp replaces the trailing six X characters in place, so the pattern must be a writable
    // array rather than a string literal.
    char pattern[] = "/tmp/tarnwick-lv2-XXXXXX";
    const char* made = mkdtemp(pattern);
    EXPECT_NE(made, nullptr);
    dir = made != nullptr ? made : "/tmp";
    std::filesystem::create_directories(home());
    std::filesystem::create_directories(lv2Path());
    // The lv2 folder's only entry is this link to the built bundle, so a host given that folder as
    // LV2_PATH finds this plug-in and no installed one.
    std::filesystem::create_directory_symlink(bundlePath, lv2Path() + "/Tarnwick.lv2");
}

PrivateHome::~PrivateHome()
{
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(dir, ignored);
}

std::string PrivateHome::command(const std::string& line, int seconds) const
{
    // timeout signals the program after the given seconds and, with -k 5, kills it five seconds
    // later if it still runs; the line starts from the folder itself.
    return "cd '" + dir + "' && env HOME='" + home() + "' LV2_PATH='" + lv2Path() + "' XDG_CONFIG_HOME='" + home()
         + "/.config' timeout -k 5 " + std::to_string(seconds) + " " + line;
}

ToolRun run(const std::string& commandLine)
{
    ToolRun result;
    // Appending 2>&1 lets the one pipe carry stderr as well.
    FILE* pipe = popen((commandLine + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return result;
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        result.output.append(buffer, n);
    const int status = pclose(pipe);
    // pclose returns a wait status; a program ended by a signal, such as timeout's kill, yields
    // -1, as does a failed popen.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

bool isExecutable(const std::string& path)
{
    struct stat st {};
    // Only the owner's execute bit is tested; a missing file fails stat and gives false.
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
    // Two channels of four bytes per frame: 1000 frames give 8000 data bytes and a RIFF size of
    // 8036, the 36 being the header bytes after the size field.
    const auto dataBytes = static_cast<uint32_t>(left.size() * 2 * sizeof(float));
    out.write("RIFF", 4);
    put<uint32_t>(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put<uint32_t>(out, 16);
    put<uint16_t>(out, 3); // IEEE float
    put<uint16_t>(out, 2);
    put<uint32_t>(out, static_cast<uint32_t>(rate));
    // Byte rate is eight bytes per stereo float frame times the rate, 384000 at 48000 Hz; the next
    // field, the block size, is that same eight.
    put<uint32_t>(out, static_cast<uint32_t>(rate) * 8);
    put<uint16_t>(out, 8);
    put<uint16_t>(out, 32);
    out.write("data", 4);
    put<uint32_t>(out, dataBytes);
    // Frames are counted from left, so right must hold at least as many samples.
    for (size_t i = 0; i < left.size(); ++i)
    {
        put(out, left[i]);
        put(out, right[i]);
    }
}

// Reads the "fmt " and "data" chunks, skipping others: 32-bit float, 32-bit
// or 16-bit integer samples (Audacity exports 16-bit by default).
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
            // The fmt body holds the format tag at offset 0, the channel count at 2 and bits per
            // sample at 14.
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
            // A data chunk met before any fmt chunk leaves format at 0 and is rejected.
            if (!((format == 1 && (bits == 16 || bits == 32)) || (format == 3 && bits == 32)) || count == 0)
                return false;
            const size_t bytes = bits / 8;
            std::vector<unsigned char> data(size);
            in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(size));
            channels.assign(count, {});
            // Samples are interleaved frame by frame; a trailing partial frame is left out.
            for (size_t at = 0; at + bytes * count <= data.size();)
                for (size_t c = 0; c < count; ++c, at += bytes)
                {
                    float v = 0.0f;
                    if (format == 3)
                        std::memcpy(&v, &data[at], 4);
                    else if (bits == 16)
                    {
                        int16_t word = 0;
                        std::memcpy(&word, &data[at], 2);
                        // Words scale by 32768, so -16384 becomes -0.5 and 32767 lands just under
                        // 1.
                        v = static_cast<float>(word / 32768.0);
                    }
                    else
                    {
                        int32_t word = 0;
                        std::memcpy(&word, &data[at], 4);
                        v = static_cast<float>(static_cast<double>(word) / 2147483648.0);
                    }
                    channels[c].push_back(v);
                }
            return true;
        }
        else
        {
            // Chunks are padded to an even length, so a 5-byte chunk skips 6 bytes.
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return false;
}
} // namespace lv2test
