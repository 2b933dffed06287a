#include "rendora/run/guardedrun.h"

#include "rendora/run/exitcodes.h"

#include <cstdio>
#include <exception>

#ifndef Q_OS_WIN
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif
#endif

namespace {

int runCatching(const QString &what, const GuardedWork &work, ProgressReporter &progress)
{
    try {
        return work(progress);
    } catch (const std::exception &e) {
        return fail(ExitCode::Failed,
                    QStringLiteral("failed while %1: %2").arg(what, QString::fromLocal8Bit(e.what())));
    } catch (...) {
        return fail(ExitCode::Failed, QStringLiteral("failed while %1").arg(what));
    }
}

#ifdef Q_OS_WIN

class SilentReporter : public ProgressReporter
{
public:
    void tick() override
    {
    }
};

int runWatched(const QString &what, const GuardedWork &work, QString *, int, ProgressReporter *)
{
    SilentReporter progress;
    return runCatching(what, work, progress);
}

#else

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
        const qint64 now
            = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
                  .count();
        qint64 last = m_lastTickMs.load(std::memory_order_relaxed);
        if (now - last < 200 || !m_lastTickMs.compare_exchange_strong(last, now))
            return;
        const char beat = '.';
        // A full pipe means the parent has plenty of news already.
        [[maybe_unused]] const ssize_t written = ::write(m_fd, &beat, 1);
    }

private:
    int m_fd;
    std::atomic<qint64> m_lastTickMs{-1000};
};

[[noreturn]] void runChild(const QString &what, const GuardedWork &work, int pipeWrite, pid_t parent)
{
#ifdef Q_OS_LINUX
    // Should the converter itself be killed, the work dies with it rather than
    // going on writing files nobody waits for.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent)
        ::_exit(toInt(ExitCode::Failed));
#else
    Q_UNUSED(parent);
#endif
    PipeReporter progress(pipeWrite);
    const int code = runCatching(what, work, progress);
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

// relay, when given, hears of every tick of the work.
int runWatched(const QString &what, const GuardedWork &work, QString *reason, int stallSeconds, ProgressReporter *relay)
{
    const auto ended = [reason](ExitCode code, const QString &why) {
        *reason = why;
        return toInt(code);
    };
    int fds[2];
    if (::pipe(fds) != 0) {
        return ended(ExitCode::Failed,
                     QStringLiteral("cannot start %1: %2").arg(what, QString::fromLocal8Bit(std::strerror(errno))));
    }
    std::fflush(nullptr); // or the child would print what is still buffered a second time
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return ended(ExitCode::Failed,
                     QStringLiteral("cannot start %1: %2").arg(what, QString::fromLocal8Bit(std::strerror(errno))));
    }
    if (child == 0) {
        ::close(fds[0]);
        runChild(what, work, fds[1], parent);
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
    if (stalled) {
        return ended(ExitCode::TimedOut,
                     QStringLiteral("gave up %1 (no progress for %2 s)").arg(what).arg(stallSeconds));
    }
    if (status >= 0 && WIFEXITED(status))
        return WEXITSTATUS(status);
    if (status >= 0 && WIFSIGNALED(status)) {
        return ended(
            ExitCode::Crashed,
            QStringLiteral("crashed while %1 (%2)").arg(what, QString::fromLocal8Bit(::strsignal(WTERMSIG(status)))));
    }
    return ended(ExitCode::Failed, QStringLiteral("lost track of the work while %1").arg(what));
}

#endif

} // namespace

int runGuardedQuietly(const QString &what, const GuardedWork &work, QString *reason, int stallSeconds)
{
    return runWatched(what, work, reason, stallSeconds, nullptr);
}

int runNestedGuard(const QString &what, const GuardedWork &work, QString *reason, ProgressReporter &outer)
{
    return runWatched(what, work, reason, kDefaultStallSeconds / 2, &outer);
}

int runGuarded(const QString &what, const GuardedWork &work, int stallSeconds)
{
    QString reason;
    const int code = runGuardedQuietly(what, work, &reason, stallSeconds);
    if (!reason.isEmpty())
        fail(ExitCode(code), reason);
    return code;
}
