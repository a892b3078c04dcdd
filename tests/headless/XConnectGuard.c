// Loaded with LD_PRELOAD into a program that must open no X display: every connection to
// an X server (its local socket, abstract or in /tmp/.X11-unix, or TCP ports 6000-6063)
// is refused as no server were there, and noted as a line naming the program and the
// address in the file GRAVORA_X_CONNECT_LOG names. A display at :0 on the machine is
// never reached, so the check does not depend on whether one runs.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

static int isXServerPort(unsigned port) { return port >= 6000 && port < 6064; }

// The address as text when it is an X server's, else 0.
static int describeXAddress(const struct sockaddr* address, socklen_t length, char* text, size_t size)
{
    if (address->sa_family == AF_UNIX && length > offsetof(struct sockaddr_un, sun_path))
    {
        const struct sockaddr_un* local = (const struct sockaddr_un*) address;
        size_t pathLength = length - offsetof(struct sockaddr_un, sun_path);
        if (pathLength > sizeof local->sun_path)
            pathLength = sizeof local->sun_path;
        const int abstract = pathLength > 0 && local->sun_path[0] == '\0';
        char path[sizeof local->sun_path + 1] = { 0 };
        memcpy(path, local->sun_path + abstract, pathLength - (size_t) abstract);
        if (strstr(path, ".X11-unix/X") == NULL)
            return 0;
        snprintf(text, size, "%s%s", abstract ? "@" : "", path);
        return 1;
    }
    if (address->sa_family == AF_INET && isXServerPort(ntohs(((const struct sockaddr_in*) address)->sin_port)))
    {
        snprintf(text, size, "tcp port %u", ntohs(((const struct sockaddr_in*) address)->sin_port));
        return 1;
    }
    if (address->sa_family == AF_INET6 && isXServerPort(ntohs(((const struct sockaddr_in6*) address)->sin6_port)))
    {
        snprintf(text, size, "tcp6 port %u", ntohs(((const struct sockaddr_in6*) address)->sin6_port));
        return 1;
    }
    return 0;
}

static void note(const char* text)
{
    const char* logPath = getenv("GRAVORA_X_CONNECT_LOG");
    if (logPath == NULL)
        return;
    const int fd = open(logPath, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    char line[512];
    const int length = snprintf(line, sizeof line, "%s (pid %d) tried to connect to %s\n",
                                program_invocation_short_name, (int) getpid(), text);
    if (length > 0)
        (void) !write(fd, line, (size_t) length < sizeof line ? (size_t) length : sizeof line - 1);
    close(fd);
}

int connect(int fd, const struct sockaddr* address, socklen_t length)
{
    char text[256];
    if (address != NULL && describeXAddress(address, length, text, sizeof text))
    {
        note(text);
        errno = ECONNREFUSED;
        return -1;
    }
    static int (*next)(int, const struct sockaddr*, socklen_t);
    if (next == NULL)
        next = (int (*)(int, const struct sockaddr*, socklen_t)) dlsym(RTLD_NEXT, "connect");
    return next(fd, address, length);
}
