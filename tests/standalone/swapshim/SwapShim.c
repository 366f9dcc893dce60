/* Something else on the machine acting at the worst moment, preloaded into
 * the standalone program by its black-box runs: right after the program has
 * made a folder (or a file), a link appears in it, between the program's look
 * at the path and its write.
 *
 *   TARNWICK_SWAP_AFTER_MKDIR  the name of the folder (its last part) whose
 *                              making sets the link off, once
 *   TARNWICK_SWAP_AFTER_CREATE the start of the name of a new file whose
 *                              making (an open that creates it) sets the link
 *                              off instead, once
 *   TARNWICK_SWAP_LINK         the link to make, as "path=text"
 *   TARNWICK_SWAP_DONE         a file made once the link was made, so that a
 *                              test knows the moment came
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdatomic.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static atomic_int done;

static void afterMade(const char* path, int isFile)
{
    const char* wanted = getenv(isFile ? "TARNWICK_SWAP_AFTER_CREATE" : "TARNWICK_SWAP_AFTER_MKDIR");
    const char* link = getenv("TARNWICK_SWAP_LINK");
    if (wanted == NULL || link == NULL)
        return;
    const char* slash = strrchr(path, '/');
    const char* name = slash != NULL ? slash + 1 : path;
    const int matches = isFile ? strncmp(name, wanted, strlen(wanted)) == 0 : strcmp(name, wanted) == 0;
    if (! matches || atomic_exchange(&done, 1))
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
        afterMade(path, 0);
    return result;
}

int mkdirat(int folder, const char* path, mode_t mode)
{
    int (*real)(int, const char*, mode_t) = (int (*)(int, const char*, mode_t)) dlsym(RTLD_NEXT, "mkdirat");
    const int result = real(folder, path, mode);
    if (result == 0)
        afterMade(path, 0);
    return result;
}

int openat(int folder, const char* path, int flags, ...)
{
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(rest, mode_t) : 0;
    va_end(rest);
    int (*real)(int, const char*, int, ...) = (int (*)(int, const char*, int, ...)) dlsym(RTLD_NEXT, "openat");
    const int result = real(folder, path, flags, mode);
    if (result >= 0 && (flags & O_CREAT) != 0)
        afterMade(path, 1);
    return result;
}

/* The same call under its other name (one and the same on 64-bit systems). */
int openat64(int folder, const char* path, int flags, ...) __attribute__((alias("openat")));
