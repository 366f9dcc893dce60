#include "ResolvedPath.h"

#include "TextForms.h"

#include <cerrno>
#include <deque>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <utility>

namespace vy::standalone
{
namespace
{
juce::File asFile(const std::string& path) { return juce::File(displayText(path)); }

std::string join(const std::string& folder, const std::string& name) { return (folder == "/" ? "" : folder) + "/" + name; }

std::string parentOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

// A name still to follow, and the link whose text it comes from (-1: the
// path itself).
struct Part
{
    std::string name;
    int link;
};

struct Link
{
    std::string path;   // the link, as really found
    std::string folder; // its folder, as really found
    std::string text;
    bool toAFolder; // more names followed it
    dev_t device;
    ino_t inode;
    std::string rest; // the names still to follow after it
};

std::string restOf(const std::deque<Part>& parts)
{
    std::string rest;
    for (const auto& p : parts)
        rest += "/" + p.name;
    return rest;
}

// The names of a path or a link's text go first, in their order.
void putFirst(std::deque<Part>& parts, const std::string& text, int link)
{
    std::vector<Part> names;
    size_t start = 0;
    while (start <= text.size())
    {
        const auto end = std::min(text.find('/', start), text.size());
        if (end > start)
            names.push_back({ text.substr(start, end - start), link });
        start = end + 1;
    }
    parts.insert(parts.begin(), names.begin(), names.end());
}

// The system's own folders: their entries stand for processes, devices and
// the kernel, never for a user's file (a link in /proc/self/fd leads to
// whatever the process has open).
std::string systemFolderOf(const std::string& real, int fd)
{
    for (const std::string folder : { "/proc", "/sys", "/dev" })
        if (real == folder || real.rfind(folder + "/", 0) == 0)
            return folder;
    struct statfs fs {};
    if (::fstatfs(fd, &fs) == 0 && (fs.f_type == PROC_SUPER_MAGIC || fs.f_type == SYSFS_MAGIC))
        return real;
    return {};
}

// A loop is the same link met again with at least the same way still ahead
// of it (a link whose text goes through itself makes the way longer each
// time round): the same link followed again on a way that goes on (a link to
// a folder passed through twice) is no loop, only a long way.
bool inALoop(const std::vector<Link>& links, const std::string& folder, const struct stat& next, const std::string& rest)
{
    for (const auto& l : links)
        if (l.device == next.st_dev && l.inode == next.st_ino && l.folder == folder && rest.size() >= l.rest.size()
            && rest.compare(rest.size() - l.rest.size(), l.rest.size(), l.rest) == 0)
            return true;
    return false;
}

int openRoot() { return ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC); }
} // namespace

ResolvedPath::ResolvedPath(ResolvedPath&& other) noexcept
    : file(std::move(other.file)),
      whyNowhere(std::move(other.whyNowhere)),
      folderFd(std::exchange(other.folderFd, -1)),
      folderReal(std::move(other.folderReal)),
      missing(std::move(other.missing)),
      leaf(std::move(other.leaf))
{
}

ResolvedPath& ResolvedPath::operator=(ResolvedPath&& other) noexcept
{
    if (this != &other)
    {
        if (folderFd >= 0)
            ::close(folderFd);
        file = std::move(other.file);
        whyNowhere = std::move(other.whyNowhere);
        folderFd = std::exchange(other.folderFd, -1);
        folderReal = std::move(other.folderReal);
        missing = std::move(other.missing);
        leaf = std::move(other.leaf);
    }
    return *this;
}

ResolvedPath::~ResolvedPath()
{
    if (folderFd >= 0)
        ::close(folderFd);
}

ResolvedPath ResolvedPath::of(const juce::File& given) { return of(given.getFullPathName().toStdString()); }

ResolvedPath ResolvedPath::of(const std::string& givenPath)
{
    ResolvedPath r;
    const auto given = asFile(givenPath);
    std::deque<Part> parts;
    putFirst(parts, givenPath, -1);
    std::vector<Link> links;
    std::string real = "/";
    int fd = openRoot();

    const auto moveTo = [&](int next, std::string nextReal)
    {
        ::close(fd);
        fd = next;
        real = std::move(nextReal);
    };
    // Where the way is blocked for a reason that writing will name: the
    // path as far as it was followed, with the rest of it.
    const auto blockedAt = [&](std::string path)
    {
        for (const auto& p : parts)
            path = join(path, p.name);
        ::close(fd);
        r.file = asFile(path);
        return std::move(r);
    };
    const auto nowhere = [&](juce::String why)
    {
        ::close(fd);
        r.file = given;
        r.whyNowhere = std::move(why);
        return std::move(r);
    };

    if (fd < 0)
        return blockedAt("/");

    while (! parts.empty())
    {
        const Part part = parts.front();
        parts.pop_front();
        const bool last = parts.empty();

        if (part.name == ".")
            continue;
        if (part.name == "..")
        {
            const int up = ::openat(fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (up < 0)
                return blockedAt(real);
            moveTo(up, parentOf(real));
            continue;
        }

        struct stat info {};
        if (::fstatat(fd, part.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        {
            if (errno != ENOENT)
                return blockedAt(join(real, part.name));
            if (last)
            {
                r.leaf = part.name;
                break;
            }
            // A missing folder is made only where the path itself leads,
            // never behind a link: the kernel would not make it either.
            if (part.link >= 0)
            {
                const auto& l = links[(size_t) part.link];
                if (l.toAFolder)
                    return nowhere(quoted(asFile(l.path)) + " is a link to a folder that does not exist");
                const auto target = ! l.text.empty() && l.text.front() == '/' ? l.text : join(l.folder, l.text);
                return nowhere(quoted(asFile(l.path)) + " is a link into " + quoted(asFile(parentOf(target)))
                               + ", a folder that does not exist");
            }
            r.missing.push_back(part.name);
            while (parts.size() > 1)
            {
                if (parts.front().name == "." || parts.front().name == "..")
                    return blockedAt(join(real, part.name));
                r.missing.push_back(parts.front().name);
                parts.pop_front();
            }
            r.leaf = parts.front().name;
            parts.clear();
            break;
        }

        if (S_ISLNK(info.st_mode))
        {
            // As the kernel counts: every link on the whole way.
            const auto rest = restOf(parts);
            if ((int) links.size() >= maxLinks)
                return nowhere(quoted(given)
                               + (inALoop(links, real, info, rest) ? juce::String(" leads round in a loop of links")
                                                       : " leads through more than " + juce::String(maxLinks)
                                                             + " links, more than the system follows"));
            char target[4096];
            const auto length = ::readlinkat(fd, part.name.c_str(), target, sizeof(target) - 1);
            if (length < 0)
                return blockedAt(join(real, part.name));
            const std::string text(target, (size_t) length);
            links.push_back({ join(real, part.name), real, text, ! last, info.st_dev, info.st_ino, rest });
            if (! text.empty() && text.front() == '/')
            {
                const int root = openRoot();
                if (root < 0)
                    return blockedAt("/");
                moveTo(root, "/");
            }
            putFirst(parts, text, (int) links.size() - 1);
            continue;
        }

        if (last)
        {
            r.leaf = part.name;
            break;
        }
        if (! S_ISDIR(info.st_mode))
            return blockedAt(join(real, part.name));

        const int next = ::openat(fd, part.name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0)
            return blockedAt(join(real, part.name));
        const auto nextReal = join(real, part.name);
        if (const auto system = systemFolderOf(nextReal, next); ! system.empty())
        {
            ::close(next);
            return nowhere(quoted(given) + " leads into the system folder " + quoted(asFile(system)));
        }
        moveTo(next, nextReal);
    }

    // A path that ends in a folder is read as one, and refused as no file.
    if (r.leaf.empty())
        r.leaf = ".";
    auto path = real;
    for (const auto& m : r.missing)
        path = join(path, m);
    r.file = asFile(r.leaf == "." ? path : join(path, r.leaf));
    r.folderFd = fd;
    r.folderReal = real;
    return r;
}

int ResolvedPath::openFolder(bool makeMissing) const
{
    if (folderFd < 0 || (! missing.empty() && ! makeMissing))
        return -1;

    int fd = ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
    for (const auto& name : missing)
    {
        if (fd < 0)
            break;
        if (::mkdirat(fd, name.c_str(), 0777) != 0 && errno != EEXIST)
        {
            ::close(fd);
            return -1;
        }
        const int next = ::openat(fd, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(fd);
        fd = next;
    }
    return fd;
}

int ResolvedPath::openForReading() const
{
    const int folder = openFolder(false);
    if (folder < 0)
    {
        errno = ENOENT;
        return -1;
    }
    const int fd = ::openat(folder, leaf.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    const int error = errno;
    ::close(folder);
    errno = error;
    return fd;
}

int ResolvedPath::status(struct stat& info) const
{
    const int folder = openFolder(false);
    if (folder < 0)
        return ENOENT;
    const int error = ::fstatat(folder, leaf.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
    ::close(folder);
    return error;
}

juce::File ResolvedPath::reachedFolderFile() const { return asFile(folderReal); }

bool ResolvedPath::renameTo(const std::string& newName) const
{
    const int folder = openFolder(false);
    if (folder < 0)
        return false;
    const bool ok = ::renameat2(folder, leaf.c_str(), folder, newName.c_str(), RENAME_NOREPLACE) == 0;
    const int error = errno;
    ::close(folder);
    errno = error;
    return ok;
}
} // namespace vy::standalone
