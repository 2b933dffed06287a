#pragma once

#include <QString>

#include <cstdio>

// What the converter tells its caller through its exit status. The editor maps
// these to messages, so the values are fixed: add new codes at the bottom and
// never renumber. Every code but Ok comes with one line "rendora: <reason>" on
// standard error.
enum class ExitCode : int {
    Ok = 0,
    Usage = 1,        // the command line is not one of the two runs
    FileNotFound = 2, // the input PDF or the box file does not exist
    NotPdf = 3,       // empty, or does not start like a PDF
    Damaged = 4,      // a PDF the libraries cannot read or repair
    Encrypted = 5,    // needs a password
    BadBoxFile = 6,   // "box file line N: what is wrong"
    NoPieces = 7,     // every piece was empty after clipping
    CannotWrite = 8,  // the output folder or file cannot be written
    Crashed = 9,      // the library work died (a signal) while reading the input
    TimedOut = 10,    // the library work stopped making progress and was ended
    Failed = 11,      // anything else that went wrong inside the run
};

// The name the one-line reasons start with: "rendora", or the name of another
// program that runs the same work in its own process (tessera-cut).
inline const char *programName = "rendora";

inline int toInt(ExitCode code)
{
    return static_cast<int>(code);
}

// Prints the one line the caller shows to the user and returns the code, so a
// failure reads as `return fail(ExitCode::NotPdf, ...);`.
inline int fail(ExitCode code, const QString &reason)
{
    std::fprintf(stderr, "%s: %s\n", programName, reason.toLocal8Bit().constData());
    std::fflush(stderr);
    return toInt(code);
}

// A remark that does not stop the run, such as a piece skipped for being empty.
inline void warn(const QString &remark)
{
    std::fprintf(stderr, "%s: warning: %s\n", programName, remark.toLocal8Bit().constData());
}
