#pragma once

#include "contract/converterprotocol.h"

#include <QString>

#include <cstdio>

// What the converter tells its caller through its exit status: the codes of
// the contract with the editor.
using converterprotocol::ExitCode;

// The name the one-line reasons start with: "rendora", or the name of another
// program that runs the same work in its own process (tessera-cut).
inline const char *programName = converterprotocol::kConverterName;

inline int toInt(ExitCode code)
{
    return static_cast<int>(code);
}

// Prints the one line the caller shows to the user and returns the code, so a
// failure reads as `return fail(ExitCode::NotPdf, ...);`.
inline int fail(ExitCode code, const QString &reason)
{
    std::fputs(converterprotocol::reasonLine(programName, reason).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    return toInt(code);
}

// A remark that does not stop the run, such as a piece skipped for being empty.
inline void warn(const QString &remark)
{
    std::fputs(converterprotocol::remarkLine(programName, remark).toLocal8Bit().constData(), stderr);
}
