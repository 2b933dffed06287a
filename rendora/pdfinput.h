#pragma once

#include <QString>

// The checks every run makes before any library sees the input: the file
// exists, is not empty and starts like a PDF. Prints the reason and returns a
// non-zero exit code when one fails; returns 0 (ExitCode::Ok) otherwise.
int checkPdfInput(const QString &path);
