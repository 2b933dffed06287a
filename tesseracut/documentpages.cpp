#include "tesseracut/documentpages.h"

#include "contract/converterprotocol.h"
#include "core/pagewords.h"
#include "rendora/render/pagetext.h"
#include "rendora/render/rendersource.h"
#include "rendora/run/exitcodes.h"
#include "rendora/run/pdfinput.h"

#include <poppler-qt6.h>

#include <QFile>
#include <QImage>

namespace {

// The render run's resolution and rounding: the editor's plan is made on its
// page images, and the same sizes give the same crop boxes here.
using converterprotocol::imagePixels;
using converterprotocol::kDotsPerInch;
using converterprotocol::kPixelsPerPoint;

} // namespace

DocumentPages::DocumentPages() = default;
DocumentPages::~DocumentPages() = default;

int DocumentPages::open(const QString &pdfPath)
{
    QFile file(pdfPath);
    if (!file.open(QIODevice::ReadOnly))
        return fail(ExitCode::FileNotFound, QStringLiteral("cannot read %1: %2").arg(pdfPath, file.errorString()));
    m_contents = file.readAll();
    // poppler's complaints about a damaged file would bury the one line of
    // reason that a script reads.
    Poppler::setDebugErrorFunction([](const QString &, const QVariant &) {}, QVariant());
    m_document = openDocument(m_contents);
    if (m_document && m_document->isLocked())
        return fail(ExitCode::Encrypted, QStringLiteral("password-protected: %1").arg(pdfPath));
    if (!m_document || m_document->numPages() <= 0)
        return unreadableInput(pdfPath, QStringLiteral("damaged PDF: %1").arg(pdfPath));

    // A page poppler cannot read takes its neighbour's size, as in the
    // window, whose render run draws it blank in that size.
    QSizeF known(612, 792);
    for (int i = 0; i < m_document->numPages(); ++i) {
        const std::unique_ptr<Poppler::Page> page = m_document->page(i);
        if (page && !page->pageSizeF().isEmpty())
            known = page->pageSizeF();
        m_imageSizes.append(QSize(int(imagePixels(known.width())), int(imagePixels(known.height()))));
    }
    return toInt(ExitCode::Ok);
}

linesuggestion::Lines DocumentPages::suggestion(int index) const
{
    const std::unique_ptr<Poppler::Page> page = m_document->page(index);
    if (!page)
        return {};
    const QSize pixels = m_imageSizes.at(index);
    const QImage image = page->renderToImage(kDotsPerInch, kDotsPerInch, 0, 0, pixels.width(), pixels.height());
    // The words go through the page text file's form, the one the window
    // reads them from.
    const QVector<QRectF> words = pagewords::fromHtml(pageTextHtml(page.get(), kPixelsPerPoint, pixels, index + 1));
    return linesuggestion::suggest(words, image, pixels);
}
