#include "LinkTarget.h"

#include "TextForms.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace vy::standalone
{
namespace
{
// More hops than this is a loop; the kernel gives up at the same count.
constexpr int maxLinkHops = 40;

juce::File asFile(const std::string& path) { return juce::File(juce::String::fromUTF8(path.c_str())); }

std::string folderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

// A link on the way to a missing folder whose own target is missing: empty
// when the folder is simply not made yet.
std::string danglingLinkAbove(std::string folder)
{
    struct stat info {};
    while (::lstat(folder.c_str(), &info) != 0)
    {
        if (errno != ENOENT || folder == "/")
            return {};
        folder = folderOf(folder);
    }
    return S_ISLNK(info.st_mode) && ::stat(folder.c_str(), &info) != 0 ? folder : std::string();
}
} // namespace

LinkTarget LinkTarget::of(const juce::File& file)
{
    // As the kernel follows a link: a relative target starts from the link's
    // folder as it really is (itself perhaps reached through a link), so
    // "../x" under a linked folder is not a plain join of the two texts.
    // Paths stay plain text until resolved: juce::File would fold ".." first.
    std::string path = file.getFullPathName().toStdString();
    std::string link; // the last link followed
    for (int hop = 0; hop < maxLinkHops; ++hop)
    {
        const auto folderText = folderOf(path);
        char* real = ::realpath(folderText.c_str(), nullptr);
        if (real == nullptr)
        {
            const auto error = errno;
            if (error == ELOOP)
                break;
            // A missing folder is made only where the path itself leads, never
            // behind a link: the kernel would not make it either.
            if (error == ENOENT && ! link.empty())
                return { file, quoted(asFile(link)) + " is a link into " + quoted(asFile(folderText))
                                   + ", a folder that does not exist" };
            if (const auto dangling = error == ENOENT ? danglingLinkAbove(folderText) : std::string(); ! dangling.empty())
                return { file, quoted(asFile(dangling)) + " is a link to a folder that does not exist" };
            // Not there yet, or in the way for another reason that writing
            // will name: the path as it is.
            return { asFile(path), {} };
        }
        std::string folder = real;
        std::free(real);
        path = (folder == "/" ? "" : folder) + "/" + path.substr(path.find_last_of('/') + 1);

        char target[4096];
        const auto length = ::readlink(path.c_str(), target, sizeof(target) - 1);
        if (length < 0)
            return { asFile(path), {} };
        const std::string text(target, (size_t) length);
        link = path;
        path = (! text.empty() && text.front() == '/') ? text : (folder == "/" ? "" : folder) + "/" + text;
    }
    return { file, quoted(file) + " leads round in a loop of links" };
}
} // namespace vy::standalone
