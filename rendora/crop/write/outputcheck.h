#pragma once

#include <QString>

class ProgressReporter;

// What reading a PDF the crop run has just written back found.
struct WrittenPdfCheck
{
    // Empty when qpdf and poppler both open the file and count the pages
    // expected, every page found through qpdf's reading of the page tree and
    // the first read by poppler; otherwise what is wrong with it.
    QString problem;
    // qpdf warned while reading it: it repaired something, or met in the file
    // an oddity that the source had too.
    bool warned = false;
};

// Reads the file back as the two kinds of reader the user may open it with.
// handle is the open file (its offset is left anywhere).
WrittenPdfCheck checkWrittenPdf(int handle, int pageCount, ProgressReporter &progress);
