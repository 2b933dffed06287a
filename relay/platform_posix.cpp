#include "relay/platform.h"

#include "relay/commandline.h"

#include <cerrno>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <syslog.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace platform {

std::string ownExecutablePath()
{
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return std::string();
        // readlink truncates silently: only a result shorter than the buffer is whole.
        if (static_cast<size_t>(length) < buffer.size())
            return std::string(buffer.data(), static_cast<size_t>(length));
        buffer.resize(buffer.size() * 2);
    }
}

bool fileExists(const std::string &path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

void debugTrace(const std::string &line)
{
    // No LOG_CONS and no LOG_PERROR: with no log daemon the line is dropped
    // rather than shown on a console.
    syslog(LOG_USER | LOG_DEBUG, "%s", line.c_str());
}

int startAndWait(const std::string &commandLine)
{
    // Read the line back by the rules of the Windows runtime, so that the
    // converter gets the very arguments it would get there.
    std::vector<std::string> items = commandline::split(commandLine);
    if (items.empty())
        return -1;
    std::vector<char *> argv;
    for (std::string &item : items)
        argv.push_back(&item[0]);
    argv.push_back(nullptr);

    // A name without a folder is searched for on PATH, as CreateProcess does.
    const bool searchPath = items.front().find('/') == std::string::npos;
    pid_t child = 0;
    const int spawned = searchPath ? posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ)
                                   : posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ);
    if (spawned != 0)
        return -1;

    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // Killed by a signal: the shell's convention, so a crash is not taken for success.
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

} // namespace platform
