// A new file takes its mode from the user's umask; learning the mask must not
// change it, even for a moment, for the threads beside the writer (a file one
// of them creates meanwhile would get the wrong mode).

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "AtomicFile.h"
#include "TestSupport.h"

using vy::standalone::AtomicFile;
using vy::standalone::test::TestHome;

namespace
{
// The process's umask as the kernel reports it, without setting it.
int reportedUmask()
{
    char text[4096];
    const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    const auto length = ::read(fd, text, sizeof(text) - 1);
    ::close(fd);
    if (length <= 0)
        return -1;
    text[length] = 0;
    const char* line = std::strstr(text, "\nUmask:");
    return line != nullptr ? (int) std::strtol(line + 7, nullptr, 8) : -1;
}

TEST(NewFileMode, followsTheUmaskWhichNoWriteEverChanges)
{
    TestHome home;
    if (reportedUmask() < 0)
        GTEST_SKIP() << "the kernel does not report the umask";
    const auto before = ::umask(027);

    std::atomic<bool> writing { true };
    std::atomic<int> otherSeen { -1 };
    std::thread watcher([&]
    {
        while (writing)
            if (const int mask = reportedUmask(); mask >= 0 && mask != 027)
                otherSeen = mask;
    });

    const char bytes[] = "state";
    bool allWritten = true;
    for (int i = 0; i < 300 && otherSeen < 0; ++i)
        allWritten = AtomicFile::replaceWithData(home.folder().getChildFile("new" + juce::String(i)), bytes, sizeof(bytes))
                     && allWritten;
    writing = false;
    watcher.join();

    struct stat info {};
    ASSERT_EQ(::stat(home.folder().getChildFile("new0").getFullPathName().toRawUTF8(), &info), 0);
    ::umask(before);

    EXPECT_TRUE(allWritten);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(otherSeen.load(), -1) << "the umask was " << std::oct << otherSeen.load() << " for a moment";
}
} // namespace
