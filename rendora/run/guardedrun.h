#pragma once

#include "rendora/run/progressreporter.h"

#include <QString>

#include <functional>

// poppler and qpdf loop forever or crash on a few damaged files. The risky
// library work of a run therefore goes through runGuarded(): on POSIX it runs in
// a forked child process that the parent watches (platform.h), so a crash or a
// hang becomes an ordinary failure with a reason instead of a dead or stuck
// converter. On Windows the work simply runs in this process.
//
// For the render run: wrap everything that touches poppler, e.g.
//
//     return runGuarded(QStringLiteral("reading ") + pdfPath, [&](ProgressReporter &progress) {
//         ... for each page: render, write, progress.tick(); ...
//         return toInt(ExitCode::Ok);
//     });
//
// Rules for the work function:
// - Call progress.tick() at least every few seconds while it is working (after
//   each page, say); ticks are cheap and may come from any thread.
// - Print its own failure reason ("rendora: ...", one line) and return an
//   ExitCode; the guard prints only for a crash or a stall.
// - Create threads, QGuiApplication and the like inside the work function, not
//   before runGuarded: fork() copies only the calling thread.
// - Nothing the work changes in memory reaches the caller: hand results back
//   through files (written under temporary names, renamed when whole).

using GuardedWork = std::function<int(ProgressReporter &)>;

// A page that takes a minute is slow but plausible; a minute without any sign of
// life means the library is stuck.
constexpr int kDefaultStallSeconds = 60;

// Runs work and returns its exit code. Returns ExitCode::Crashed when the work
// dies of a signal ("rendora: crashed while <what>") and ExitCode::TimedOut when
// it does not tick for stallSeconds ("rendora: gave up <what> (no progress for N s)").
// An exception escaping the work gives ExitCode::Failed with its message.
int runGuarded(const QString &what, const GuardedWork &work, int stallSeconds = kDefaultStallSeconds);

// As runGuarded, for work whose end the caller words itself: a crash or a
// stall is not printed but put into *reason ("crashed while <what> (...)",
// "gave up <what> ..."), which stays empty otherwise.
int runGuardedQuietly(const QString &what, const GuardedWork &work, QString *reason,
                      int stallSeconds = kDefaultStallSeconds);

// For guarded work that hands a risky part of itself to a guard of its own,
// so that a crash or stall there ends only that part. Call it before the outer
// work starts threads. The inner work's ticks reach outer, and the inner
// guard gives up after half the outer one's time, before the outer gives up
// on both. Quiet, as runGuardedQuietly.
int runNestedGuard(const QString &what, const GuardedWork &work, QString *reason, ProgressReporter &outer);
