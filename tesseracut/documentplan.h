#pragma once

#include "tesseracut/cutoptions.h"

#include <QByteArray>

#include <functional>

class ProgressReporter;

// Called after each chosen page is planned, with how many are done and the
// document's page count.
using PagePlanned = std::function<void(int planned, int pageCount)>;

// The crop-box text tessera-cut cuts options.input by: the document read as
// the window opens it (DocumentPages), then planned by the window's rules
// (planCut, or planCutBy for --plan), so that it is the box file the window
// writes for the same lines.
// Prints the reason and returns an ExitCode when the document cannot be read
// or cut, or the options do not fit it; 0 otherwise, with boxText set.
int planDocument(const CutOptions &options, ProgressReporter &progress, const PagePlanned &pagePlanned,
                 QByteArray &boxText);
