#pragma once

#include "rendora/crop/plan/boxfile.h"

#include <QString>

class ProgressReporter;

// The library side of the crop run, meant to run under runGuarded(): opens the
// PDF with qpdf, builds one page per box line and writes the document to the
// open file descriptor outHandle (outPath only names it in messages). Prints
// its own reason on failure and returns an ExitCode.
int writeCutDocument(const QVector<BoxLine> &boxes, const QString &pdfPath, int outHandle, const QString &outPath,
                     ProgressReporter &progress);
