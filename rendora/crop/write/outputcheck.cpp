#include "rendora/crop/write/outputcheck.h"

#include "rendora/pdf/fileobjects.h"
#include "rendora/pdf/sourcepages.h"
#include "rendora/run/documentpassword.h"
#include "rendora/run/platform.h"

#include <poppler-qt6.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>

#include <QFile>

#include <cstdio>
#include <future>
#include <memory>

namespace {

// The number of pages qpdf's reading of the file leads to: the whole page
// tree walked through qpdf's cross-reference entries. The tree is read as
// text where the file allows it: qpdf's own page list parses every page of a
// cut of thousands of pages, and poppler's builds each page, each at about
// ten times the cost.
size_t pageCountOf(QPDF &pdf, int handle, ProgressReporter &progress)
{
    if (!pdf.isEncrypted() && !pdf.anyWarnings()) {
        FileObjects objects(pdf, pdf.getXRefTable(), QString::fromStdString(platform::reopenPath(handle)));
        const std::optional<size_t> pages = countPageTree(pdf, objects, progress);
        if (pages && !pdf.anyWarnings())
            return *pages;
    }
    return pdf.getAllPages().size();
}

QString qpdfProblem(int handle, int pageCount, bool *warned, ProgressReporter &progress)
{
    std::FILE *file = platform::streamOnDuplicate(handle, "rb");
    if (!file)
        return QStringLiteral("it cannot be opened again");
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        // The cut keeps the source's encryption, and opens with its password.
        pdf.processFile("the cut PDF", file, true, documentPassword().constData());
        const size_t pages = pageCountOf(pdf, handle, progress);
        *warned = pdf.anyWarnings();
        if (pages != size_t(pageCount))
            return QStringLiteral("qpdf finds %1 pages in it instead of %2").arg(pages).arg(pageCount);
    } catch (const std::exception &e) {
        return QStringLiteral("qpdf cannot read it (%1)").arg(QString::fromLocal8Bit(e.what()));
    }
    return QString();
}

QString popplerProblem(QFile &file, int pageCount)
{
    if (!file.seek(0))
        return QStringLiteral("it cannot be opened again");
    Poppler::setDebugErrorFunction([](const QString &, const QVariant &) {}, QVariant());
    const std::unique_ptr<Poppler::Document> document
        = Poppler::Document::load(&file, documentPassword(), documentPassword());
    if (!document || document->isLocked())
        return QStringLiteral("poppler cannot open it");
    const int pages = document->numPages();
    if (pages != pageCount)
        return QStringLiteral("poppler finds %1 pages in it instead of %2").arg(pages).arg(pageCount);
    // Poppler reads the page tree only as far as the page asked for. The
    // walk of all of it through qpdf's reading (qpdfProblem) proves every
    // page there; poppler's own walk of a large cut cost a sixth of the run.
    if (!document->page(0))
        return QStringLiteral("poppler cannot read its pages");
    return QString();
}

} // namespace

WrittenPdfCheck checkWrittenPdf(int handle, int pageCount, ProgressReporter &progress)
{
    WrittenPdfCheck check;
    // The two readers read at once where the file can be opened a second time
    // with an offset of its own (a duplicated descriptor shares it): a large
    // cut takes each of them a good part of a second.
    QFile again(QString::fromStdString(platform::reopenPath(handle)));
    if (again.open(QIODevice::ReadOnly)) {
        std::future<QString> poppler
            = std::async(std::launch::async, [&again, pageCount] { return popplerProblem(again, pageCount); });
        check.problem = qpdfProblem(handle, pageCount, &check.warned, progress);
        const QString popplerFound = poppler.get();
        if (check.problem.isEmpty())
            check.problem = popplerFound;
        return check;
    }
    check.problem = qpdfProblem(handle, pageCount, &check.warned, progress);
    if (check.problem.isEmpty()) {
        QFile file;
        check.problem = file.open(handle, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)
                            ? popplerProblem(file, pageCount)
                            : QStringLiteral("it cannot be opened again");
    }
    return check;
}
