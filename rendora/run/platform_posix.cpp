#include "rendora/run/platform.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace platform {

namespace {

// Writes one byte into the pipe the parent watches, at most a few times a
// second so that a tick per piece costs nothing.
class PipeReporter : public ProgressReporter
{
public:
    explicit PipeReporter(int fd)
        : m_fd(fd)
    {
    }

    void tick() override
    {
        const std::int64_t now
            = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
                  .count();
        std::int64_t last = m_lastTickMs.load(std::memory_order_relaxed);
        if (now - last < 200 || !m_lastTickMs.compare_exchange_strong(last, now))
            return;
        const char beat = '.';
        // A full pipe means the parent has plenty of news already.
        [[maybe_unused]] const ssize_t written = ::write(m_fd, &beat, 1);
    }

private:
    int m_fd;
    std::atomic<std::int64_t> m_lastTickMs{-1000};
};

[[noreturn]] void runChild(const std::function<int(ProgressReporter &)> &work, int pipeWrite, pid_t parent)
{
#ifdef __linux__
    // Should the converter itself be killed, the work dies with it rather than
    // going on writing files nobody waits for.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Gone already: nobody is left to read the status.
    if (::getppid() != parent)
        ::_exit(EXIT_FAILURE);
#else
    (void)parent;
#endif
    PipeReporter progress(pipeWrite);
    const int code = work(progress);
    std::fflush(nullptr);
    // _exit: the parent owns every resource it handed down (temporary files
    // above all); the child's copies of the destructors must not run.
    ::_exit(code);
}

int waitForChild(pid_t child)
{
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return status;
}

WatchedEnd ended(WatchedEnd::Kind kind, int exitCode = 0, std::string detail = std::string())
{
    return {kind, exitCode, std::move(detail)};
}

} // namespace

WatchedEnd runWatched(const std::function<int(ProgressReporter &)> &work, int stallSeconds, ProgressReporter *relay)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return ended(WatchedEnd::Kind::NotStarted, 0, std::strerror(errno));
    std::fflush(nullptr); // or the child would print what is still buffered a second time
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        ::close(fds[0]);
        ::close(fds[1]);
        return ended(WatchedEnd::Kind::NotStarted, 0, std::strerror(error));
    }
    if (child == 0) {
        ::close(fds[0]);
        runChild(work, fds[1], parent);
    }
    ::close(fds[1]);

    // The pipe reaches end-of-file when the child is gone, whatever way it went.
    bool stalled = false;
    char buffer[256];
    for (;;) {
        pollfd watched{fds[0], POLLIN, 0};
        const int ready = ::poll(&watched, 1, stallSeconds * 1000);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            stalled = true;
            break;
        }
        const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
        if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN))
            break;
        if (got > 0 && relay)
            relay->tick();
    }
    ::close(fds[0]);

    if (stalled)
        ::kill(child, SIGKILL);
    const int status = waitForChild(child);
    if (stalled)
        return ended(WatchedEnd::Kind::Stalled);
    if (status >= 0 && WIFEXITED(status))
        return ended(WatchedEnd::Kind::Exited, WEXITSTATUS(status));
    if (status >= 0 && WIFSIGNALED(status))
        return ended(WatchedEnd::Kind::Crashed, 0, ::strsignal(WTERMSIG(status)));
    return ended(WatchedEnd::Kind::Lost);
}

std::FILE *streamOnDuplicate(int handle, const char *mode)
{
    const int duplicate = ::dup(handle);
    if (duplicate < 0)
        return nullptr;
    std::FILE *stream = ::fdopen(duplicate, mode);
    if (!stream)
        ::close(duplicate);
    return stream;
}

bool emptyFile(int handle)
{
    return ::ftruncate(handle, 0) == 0 && ::lseek(handle, 0, SEEK_SET) == 0;
}

std::string reopenPath(int handle)
{
#ifdef __linux__
    return "/proc/self/fd/" + std::to_string(handle);
#else
    // /dev/fd/N elsewhere duplicates the handle, offset and all.
    (void)handle;
    return std::string();
#endif
}

long readStandardInput(char *buffer, size_t size)
{
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, buffer, size);
        if (got >= 0)
            return long(got);
        if (errno != EINTR)
            return 0;
    }
}

void keepLargeBlocksForReuse()
{
#ifdef __GLIBC__
    // glibc maps a block this large on its own and unmaps it when freed, so
    // each page's image, alpha plane and PNG were faulted in afresh: half
    // the system time of a run on a manual's drawings. Kept in the heap, the
    // next page reuses them.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

} // namespace platform
