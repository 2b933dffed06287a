#pragma once

#include <QByteArray>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace Poppler {
class Document;
}
class ProgressReporter;

// A page of the document as poppler reads it for the render run.
struct SourcePageView
{
    std::optional<QSizeF> points; // crop box turned by /Rotate; nothing when unknown
    bool readable = false;        // false: shown blank
};

// The bytes the render run shows and what poppler reads of their pages.
struct RenderSource
{
    QByteArray contents;
    std::unique_ptr<Poppler::Document> document;
    std::vector<SourcePageView> pages;

    int readableCount() const;
};

// Opens a document from bytes in memory, set up to render as a viewer does.
// Poppler::Document is not thread-safe: each rendering thread opens its own.
std::unique_ptr<Poppler::Document> openDocument(const QByteArray &contents);

// What a render attempt shows: the file, or after poppler stalled or crashed
// on it, the copy qpdf writes of it without its interactive form.
enum class RenderFrom { File, CopyWithoutForm };

// Reads the source of a render attempt. The file is shown as it is when
// poppler reads every page of it, unless it numbers its objects far beyond
// how many it has (objectnumbering.h): such a file is shown from qpdf's copy,
// numbered anew, from the start. Otherwise qpdf's copy of the pages the crop
// run cuts (repairedcopy.h) is shown when poppler reads at least as many of
// its pages: its page N is page N of the cut, and a page that cannot be read
// does not throw the numbering of the others off. Of either, a page after
// one that poppler cannot read counts as unreadable too, since poppler's
// numbering from there on is not to be trusted.
//
// Returns an ExitCode, with the reason printed, when the file cannot be read
// at all (not found, locked by a password it was not given); otherwise Ok, with source.document
// null when poppler cannot open the file or the copy.
int readRenderSource(const QString &pdfPath, RenderFrom from, RenderSource &source, ProgressReporter &progress);
