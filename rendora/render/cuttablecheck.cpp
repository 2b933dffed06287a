/*
 * Checks that the pages the render run showed can also be cut. shownPages() reads the page list
 * from the finished text.xml; whyNotCuttable() reopens the PDF with qpdf and hands the cut source
 * to mismatch(), which compares page counts and then each sized page. warnIfNotCuttable() runs
 * that reading under runGuardedQuietly(), so a crash or stall only yields a warning. Every outcome
 * other than cuttable ends in at most one warning, phrased by viewedButNotCut().
 */
#include "rendora/render/cuttablecheck.h"

#include "contract/converterprotocol.h"
#include "rendora/pdf/cutsource.h"
#include "rendora/run/exitcodes.h"
#include "rendora/run/guardedrun.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>

#include <QFile>
#include <QXmlStreamReader>

#include <cmath>

namespace {

// text.xml writes six significant digits; closer than this, the pieces of the
// page land on the same pixels.
constexpr double kSizeTolerance = 0.05;

// Each page element yields one entry in document order: an empty optional for blank="true",
// otherwise the widthPoints and heightPoints attributes. A file that cannot be opened gives an
// empty list, which mismatch() then reports as a page-count difference unless qpdf also finds no
// pages.
ShownSizes shownPages(const QString &xmlPath)
{
    ShownSizes pages;
    QFile file(xmlPath);
    if (!file.open(QIODevice::ReadOnly))
        return pages;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("page"))
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (attributes.value(QLatin1String("blank")) == QLatin1String("true"))
            pages.emplace_back();
        else
            pages.emplace_back(QSizeF(attributes.value(QLatin1String("widthPoints")).toDouble(),
                                      attributes.value(QLatin1String("heightPoints")).toDouble()));
    }
    return pages;
}

// With a tolerance of 0.05, a cut width of 612.04 against a shown 612 counts as the same, while
// 612.06 does not.
bool sameSize(double cut, double shown)
{
    return std::abs(cut - shown) <= kSizeTolerance;
}

// The count is compared first, so the indexing of source.pages below stays in range. Blank pages
// are skipped because their shown size was borrowed, and only the first differing page is
// reported, numbered from 1. Each compared page ticks progress, so the guard sees a long
// comparison as moving.
QString mismatch(const CutSource &source, const ShownSizes &shown, ProgressReporter &progress)
{
    if (source.pages.size() != shown.size())
        return QStringLiteral("it reads as %1 pages for cutting, not as the %2 shown")
            .arg(source.pages.size())
            .arg(shown.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        if (!shown[i])
            continue;
        const PageGeometry geometry = geometryOf(source.pages[i]);
        if (!sameSize(geometry.shownWidth(), shown[i]->width())
            || !sameSize(geometry.shownHeight(), shown[i]->height()))
            return QStringLiteral("page %1 reads as %2 × %3 points for cutting, not as the %4 × %5 shown")
                .arg(i + 1)
                .arg(geometry.shownWidth())
                .arg(geometry.shownHeight())
                .arg(shown[i]->width())
                .arg(shown[i]->height());
        progress.tick();
    }
    return QString();
}

void warnNotCuttable(const QString &reason)
{
    warn(viewedButNotCut(reason));
}

} // namespace

// qpdf's password error gets its own reason. Any other qpdf or standard exception becomes "too
// damaged", carrying qpdf's message detail or what() respectively.
QString whyNotCuttable(const QString &pdfPath, const ShownSizes &shown, ProgressReporter &progress)
{
    try {
        QPDF pdf;
        openSource(pdf, pdfPath);
        return mismatch(readCutSource(pdf, pdfPath, progress), shown, progress);
    } catch (const QPDFExc &e) {
        if (e.getErrorCode() == qpdf_e_password)
            return QStringLiteral("it is password-protected");
        return QStringLiteral("it is too damaged (%1)").arg(QString::fromStdString(e.getMessageDetail()));
    } catch (const std::exception &e) {
        return QStringLiteral("it is too damaged (%1)").arg(QString::fromLocal8Bit(e.what()));
    }
}

QString viewedButNotCut(const QString &reason)
{
    return converterprotocol::kNotCuttable.withReason(reason);
}

void warnIfNotCuttable(const QString &pdfPath, const QString &xmlPath)
{
    // The shown sizes are read before the guarded run and captured by reference into it.
    const ShownSizes shown = shownPages(xmlPath);
    QString reason;
    const int code = runGuardedQuietly(
        QStringLiteral("reading %1 for the cut").arg(pdfPath),
        [&](ProgressReporter &progress) {
            const QString why = whyNotCuttable(pdfPath, shown, progress);
            if (!why.isEmpty())
                warnNotCuttable(why);
            // A reason found inside has already been warned about here, so the run itself still
            // reports Ok and the checks below stay silent.
            return toInt(ExitCode::Ok);
        },
        &reason);
    // Crash, stall and any other non-Ok code each give their own single warning; for the last, the
    // guard's reason is preferred over the generic text.
    if (code == toInt(ExitCode::Crashed))
        warnNotCuttable(QStringLiteral("reading it for the cut crashed"));
    else if (code == toInt(ExitCode::TimedOut))
        warnNotCuttable(QStringLiteral("reading it for the cut made no progress for %1 s").arg(kDefaultStallSeconds));
    else if (code != toInt(ExitCode::Ok))
        warnNotCuttable(reason.isEmpty() ? QStringLiteral("reading it for the cut failed") : reason);
}
