#pragma once

#include "cutting/linesuggestion.h"
#include "rendora/render/rendersource.h"
#include "rendora/render/shownpages.h"

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QVector>

#include <vector>

class ProgressReporter;

// The pages of the document to cut as the editor sees them: the pages the
// render run shows, in the sizes it gives their images (rendora/render/shownpages.h), and on
// demand the lines the window would suggest for a page, or the content it
// would trim the page to, from the same words and the same picture of the
// page, made in memory.
class DocumentPages
{
public:
    DocumentPages();
    ~DocumentPages();

    // Reads the document as the window opens it. Prints the reason and
    // returns an ExitCode where the window could not open it ("damaged",
    // "password-protected", "not a PDF"), or where it would refuse to cut it
    // ("the document can be viewed but not cut: ..."); 0 otherwise.
    int open(const QString &pdfPath, ProgressReporter &progress);

    const QVector<QSize> &imageSizes() const
    {
        return m_imageSizes;
    }
    // Page `index` from 0; no lines for a page shown blank.
    linesuggestion::Lines suggestion(int index) const;
    // What a trim keeps of page `index`, as fractions of the page; null for a
    // page with nothing on it or shown blank.
    QRectF content(int index) const;

private:
    // Page `index` as the render run writes it: its words, in the page text
    // file's form, and its image. False for a page shown blank.
    bool read(int index, QVector<QRectF> &words, QImage &image) const;

    RenderSource m_source;
    std::vector<ShownPage> m_pages;
    QVector<QSize> m_imageSizes;
};
