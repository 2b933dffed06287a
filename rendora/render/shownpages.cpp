#include "rendora/render/shownpages.h"

#include "contract/converterprotocol.h"
#include "rendora/run/exitcodes.h"
#include "rendora/run/pdfinput.h"

#include <optional>

namespace {

using converterprotocol::kDotsPerInch;

// A page larger than this (about 77 × 77 inches at 150 dpi) would need more
// memory per rendering thread than a desktop can spare; it is refused with a
// reason instead of letting the allocation fail deep inside poppler.
constexpr qint64 kMaxPagePixels = qint64(1) << 27;

// The image side for a page side of that many points. A side longer than any
// page we render (a forged box of 1e30 points fits no int) comes out as one
// pixel more than kMaxPagePixels, and the page is refused as too large.
int pixelsFor(double points)
{
    const double pixels = converterprotocol::imagePixels(points);
    if (!(pixels >= 0))
        return 0;
    return pixels > double(kMaxPagePixels) ? int(kMaxPagePixels) + 1 : int(pixels);
}

// A page without a size of its own is drawn in its neighbour's: the one
// before it, or for leading pages the first that has one.
std::vector<ShownPage> pageSizes(const RenderSource &source)
{
    std::optional<QSizeF> known;
    for (const SourcePageView &page : source.pages) {
        if (page.points) {
            known = page.points;
            break;
        }
    }
    std::vector<ShownPage> sizes;
    for (const SourcePageView &page : source.pages) {
        if (page.points)
            known = page.points;
        const QSizeF shown = known.value_or(QSizeF(612, 792));
        sizes.push_back({shown, QSize(pixelsFor(shown.width()), pixelsFor(shown.height())), page.readable});
    }
    return sizes;
}

} // namespace

int readShownPages(const QString &pdfPath, RenderFrom from, RenderSource &source, std::vector<ShownPage> &pages,
                   ProgressReporter &progress)
{
    if (const int code = readRenderSource(pdfPath, from, source, progress))
        return code;
    if (!source.document)
        return unreadableInput(pdfPath, QStringLiteral("damaged PDF that cannot be read: %1").arg(pdfPath));
    const int pageCount = int(source.pages.size());
    if (pageCount == 0)
        return fail(ExitCode::Damaged, QStringLiteral("damaged PDF without pages: %1").arg(pdfPath));
    if (source.readableCount() == 0) {
        return fail(ExitCode::Damaged,
                    QStringLiteral("damaged PDF: none of its %1 pages can be read: %2").arg(pageCount).arg(pdfPath));
    }

    pages = pageSizes(source);
    for (int i = 0; i < pageCount; ++i) {
        const ShownPage &page = pages[size_t(i)];
        if (page.pixels.isEmpty() || qint64(page.pixels.width()) * page.pixels.height() > kMaxPagePixels)
            return fail(ExitCode::Failed, QStringLiteral("page %1 cannot be rendered at %2 dpi: %3 × %4 points")
                                              .arg(i + 1)
                                              .arg(kDotsPerInch)
                                              .arg(page.points.width())
                                              .arg(page.points.height()));
    }
    return toInt(ExitCode::Ok);
}
