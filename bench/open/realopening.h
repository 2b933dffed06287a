#pragma once

#include <QString>

// Opens books of 100, 1221 (source2e.pdf) and 1999 pages in the real window
// with the real converter, from the moment the file is chosen, and prints:
// the time until page 1 is on screen with the window answering, against the
// time until the opening has completed (what opening cost when nothing was
// shown before the end of the run); the last thumbnail against the end of
// the converter run; the window's longest wait while pages arrive; and the
// peak memory with the 1999 pages open. Skipped without source2e.pdf.
// Runs in `folder`, which becomes the working directory.
void measureRealOpenings(const QString &folder);
