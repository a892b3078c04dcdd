// Loaded with LD_PRELOAD into a program a test drives: the process stops itself (SIGSTOP)
// right after it creates a file whose name begins with what GRAVORA_STOP_WHEN_CREATED
// says, and goes on when the test sends SIGCONT. The test then acts at that point of the
// run, however briefly the file lasts and however late a loaded machine lets the test look.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>

typedef int (*OpenAt)(int, const char*, int, ...);

static void stopIfNamed(int fd, const char* path, int flags)
{
    const char* prefix = getenv("GRAVORA_STOP_WHEN_CREATED");
    if (fd < 0 || (flags & O_CREAT) == 0 || prefix == NULL || *prefix == '\0')
        return;
    const char* slash = strrchr(path, '/');
    const char* name = slash != NULL ? slash + 1 : path;
    if (strncmp(name, prefix, strlen(prefix)) == 0)
        raise(SIGSTOP);
}

static mode_t modeArgument(int flags, va_list arguments)
{
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(arguments, mode_t) : 0;
}

// Opens through the C library's function of that name, then stops where the name says so.
static int openThenStop(const char* symbol, OpenAt* next, int folder, const char* path, int flags, mode_t mode)
{
    if (*next == NULL)
        *next = (OpenAt) dlsym(RTLD_NEXT, symbol);
    const int fd = (*next)(folder, path, flags, mode);
    stopIfNamed(fd, path, flags);
    return fd;
}

int openat(int folder, const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    static OpenAt next;
    return openThenStop("openat", &next, folder, path, flags, mode);
}

// What openat is called as where the file offset is 64 bits wide by request.
int openat64(int folder, const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    static OpenAt next;
    return openThenStop("openat64", &next, folder, path, flags, mode);
}
