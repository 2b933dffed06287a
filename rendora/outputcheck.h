#pragma once

#include <QString>

// Reads a PDF the crop run has just written back as the two kinds of reader
// the user may open it with: qpdf must read it without repairing anything and
// poppler must open it, and both must count pageCount pages. handle is the
// open file (its offset is left anywhere). An empty string when the file
// passes; otherwise what is wrong with it.
QString checkWrittenPdf(int handle, int pageCount);
