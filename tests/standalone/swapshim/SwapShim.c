/* Something else on the machine acting at the worst moment, preloaded into
 * the standalone program by its black-box runs: right after the program has
 * made a folder, a link appears in it, between the program's look at the path
 * and its write.
 *
 *   TARNWICK_SWAP_AFTER_MKDIR  the name of the folder (its last part) whose
 *                              making sets the link off, once
 *   TARNWICK_SWAP_LINK         the link to make, as "path=text"
 *   TARNWICK_SWAP_DONE         a file made once the link was made, so that a
 *                              test knows the moment came
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdatomic.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static atomic_int done;

static void afterMade(const char* path)
{
    const char* wanted = getenv("TARNWICK_SWAP_AFTER_MKDIR");
    const char* link = getenv("TARNWICK_SWAP_LINK");
    if (wanted == NULL || link == NULL)
        return;
    const char* slash = strrchr(path, '/');
    const char* name = slash != NULL ? slash + 1 : path;
    if (strcmp(name, wanted) != 0 || atomic_exchange(&done, 1))
        return;

    char text[4096];
    strncpy(text, link, sizeof text - 1);
    text[sizeof text - 1] = '\0';
    char* equals = strchr(text, '=');
    if (equals == NULL)
        return;
    *equals = '\0';
    const char* marker = getenv("TARNWICK_SWAP_DONE");
    if (symlink(equals + 1, text) == 0 && marker != NULL)
    {
        const int fd = open(marker, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0)
            close(fd);
    }
}

int mkdir(const char* path, mode_t mode)
{
    int (*real)(const char*, mode_t) = (int (*)(const char*, mode_t)) dlsym(RTLD_NEXT, "mkdir");
    const int result = real(path, mode);
    if (result == 0)
        afterMade(path);
    return result;
}

int mkdirat(int folder, const char* path, mode_t mode)
{
    int (*real)(int, const char*, mode_t) = (int (*)(int, const char*, mode_t)) dlsym(RTLD_NEXT, "mkdirat");
    const int result = real(folder, path, mode);
    if (result == 0)
        afterMade(path);
    return result;
}
