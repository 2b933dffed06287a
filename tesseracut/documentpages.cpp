#include "tesseracut/documentpages.h"

#include "contract/converterprotocol.h"
#include "core/pagewords.h"
#include "cutting/trimming.h"
#include "rendora/render/cuttablecheck.h"
#include "rendora/render/pagetext.h"
#include "rendora/run/exitcodes.h"

#include <poppler-qt6.h>

#include <QImage>

DocumentPages::DocumentPages() = default;
DocumentPages::~DocumentPages() = default;

int DocumentPages::open(const QString &pdfPath, ProgressReporter &progress)
{
    // poppler's complaints about a damaged file would bury the one line of
    // reason that a script reads.
    Poppler::setDebugErrorFunction([](const QString &, const QVariant &) {}, QVariant());
    if (const int code = readShownPages(pdfPath, RenderFrom::File, m_source, m_pages, progress))
        return code;

    ShownSizes shown;
    for (const ShownPage &page : m_pages) {
        shown.push_back(page.readable ? std::optional<QSizeF>(page.points) : std::nullopt);
        m_imageSizes.append(page.pixels);
    }
    // The window tells the user so as soon as the document is open and
    // refuses Cut and Save; here the refusal is all there is to say.
    const QString reason = whyNotCuttable(pdfPath, shown, progress);
    if (!reason.isEmpty())
        return fail(ExitCode::Damaged, viewedButNotCut(reason));
    return toInt(ExitCode::Ok);
}

bool DocumentPages::read(int index, QVector<QRectF> &words, QImage &image) const
{
    if (!m_pages[size_t(index)].readable)
        return false;
    const std::unique_ptr<Poppler::Page> page = m_source.document->page(index);
    if (!page)
        return false;
    const QSize pixels = m_imageSizes.at(index);
    image = page->renderToImage(converterprotocol::kDotsPerInch, converterprotocol::kDotsPerInch, 0, 0, pixels.width(),
                                pixels.height());
    // The words go through the page text file's form, the one the window
    // reads them from.
    words = pagewords::fromHtml(pageTextHtml(page.get(), converterprotocol::kPixelsPerPoint, pixels, index + 1));
    return true;
}

linesuggestion::Lines DocumentPages::suggestion(int index) const
{
    QVector<QRectF> words;
    QImage image;
    if (!read(index, words, image))
        return {};
    return linesuggestion::suggest(words, image, m_imageSizes.at(index));
}

QRectF DocumentPages::content(int index) const
{
    QVector<QRectF> words;
    QImage image;
    if (!read(index, words, image))
        return QRectF();
    return trimming::contentBox(words, image, m_imageSizes.at(index));
}
