/*
 * Turns work run by platform::runWatched into an exit code and, for ends the work could not
 * report, a reason. runCatching runs inside the watched work and turns an escaping exception into
 * a printed Failed result. runWatched maps each kind of end to an ExitCode. The public entry
 * points differ only in stall limit, relay and printing.
 */
#include "rendora/run/guardedrun.h"

#include "rendora/run/exitcodes.h"
#include "rendora/run/platform.h"

#include <exception>

namespace {

int runCatching(const QString &what, const GuardedWork &work, ProgressReporter &progress)
{
    try {
        return work(progress);
    } catch (const std::exception &e) {
        return fail(ExitCode::Failed,
                    QStringLiteral("failed while %1: %2").arg(what, QString::fromLocal8Bit(e.what())));
    } catch (...) {
        // An exception of no std type has no message, so only what is named.
        return fail(ExitCode::Failed, QStringLiteral("failed while %1").arg(what));
    }
}

// relay, when given, hears of every tick of the work.
int runWatched(const QString &what, const GuardedWork &work, QString *reason, int stallSeconds, ProgressReporter *relay)
{
    // Used for every end but Exited, so *reason stays empty when the work returned a code of its
    // own and printed its own reason.
    const auto ended = [reason](ExitCode code, const QString &why) {
        *reason = why;
        return toInt(code);
    };
    const platform::WatchedEnd end = platform::runWatched(
        [&](ProgressReporter &progress) { return runCatching(what, work, progress); }, stallSeconds, relay);
    const QString detail = QString::fromLocal8Bit(end.detail.c_str());
    switch (end.kind) {
    case platform::WatchedEnd::Kind::Exited:
        // Passed through as it is, including the Failed that runCatching printed.
        return end.exitCode;
    case platform::WatchedEnd::Kind::Stalled:
        return ended(ExitCode::TimedOut,
                     QStringLiteral("gave up %1 (no progress for %2 s)").arg(what).arg(stallSeconds));
    case platform::WatchedEnd::Kind::Crashed:
        return ended(ExitCode::Crashed, QStringLiteral("crashed while %1 (%2)").arg(what, detail));
    case platform::WatchedEnd::Kind::NotStarted:
        return ended(ExitCode::Failed, QStringLiteral("cannot start %1: %2").arg(what, detail));
    case platform::WatchedEnd::Kind::Lost:
        // Falls to the return below, which also covers any kind not listed.
        break;
    }
    return ended(ExitCode::Failed, QStringLiteral("lost track of the work while %1").arg(what));
}

} // namespace

int runGuardedQuietly(const QString &what, const GuardedWork &work, QString *reason, int stallSeconds)
{
    return runWatched(what, work, reason, stallSeconds, nullptr);
}

int runNestedGuard(const QString &what, const GuardedWork &work, QString *reason, ProgressReporter &outer)
{
    // With the default of 60, the inner guard gives up after 30 s, and its ticks relayed to outer
    // keep the outer guard from stalling meanwhile.
    return runWatched(what, work, reason, kDefaultStallSeconds / 2, &outer);
}

int runGuarded(const QString &what, const GuardedWork &work, int stallSeconds)
{
    QString reason;
    const int code = runGuardedQuietly(what, work, &reason, stallSeconds);
    // ExitCode(code) turns the int back; an empty reason means the work already printed.
    if (!reason.isEmpty())
        fail(ExitCode(code), reason);
    return code;
}
