#pragma once

#include "cutting/linesuggestion.h"

#include <QSize>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

namespace Poppler {
class Document;
}

// The pages of the document to cut as the editor sees them: each page's image
// size at the render run's resolution (its crop box, turned by its
// rotation, rounded up as that run rounds), and on demand the lines the
// window would suggest for it, from the same words and the same picture of
// the page, made in memory.
class DocumentPages
{
public:
    DocumentPages();
    ~DocumentPages();

    // Prints the reason ("password-protected", "damaged", "not a PDF") and
    // returns an ExitCode when poppler cannot read the file; 0 otherwise.
    int open(const QString &pdfPath);

    const QVector<QSize> &imageSizes() const
    {
        return m_imageSizes;
    }
    // Page `index` from 0; no lines for a page poppler cannot draw.
    linesuggestion::Lines suggestion(int index) const;

private:
    QByteArray m_contents;
    std::unique_ptr<Poppler::Document> m_document;
    QVector<QSize> m_imageSizes;
};
