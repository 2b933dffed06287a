#include "renderjob.h"

#include "exitcodes.h"
#include "guardedrun.h"
#include "pagetext.h"
#include "pdfinput.h"
#include "pngwriter.h"

#include <poppler-qt6.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <QThread>
#include <QXmlStreamWriter>

#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The editor turns image pixels into points by 72 / 150; the resolution is
// part of the contract, not a setting.
constexpr int kDotsPerInch = 150;
constexpr double kPixelsPerPoint = kDotsPerInch / 72.0;

// A page larger than this (about 77 × 77 inches at 150 dpi) would need more
// memory per rendering thread than a desktop can spare; it is refused with a
// reason instead of letting the allocation fail deep inside poppler.
constexpr qint64 kMaxPagePixels = qint64(1) << 27;

struct PageSize
{
    QSizeF points; // crop box, turned by /Rotate
    QSize pixels;
};

// Rounds up as pdftoppm does, so an image of ours and one of pdftoppm -r 150
// have the same size. Points times dpi, then divided, keeps whole results whole
// (792 * 150 / 72 is exactly 1650; 792 * (150 / 72.0) is not).
int pixelsFor(double points)
{
    return int(std::ceil(points * kDotsPerInch / 72.0));
}

QString pageFileName(int pageNumber, const char *suffix)
{
    return QString::asprintf("text_pg_%04d.%s", pageNumber, suffix);
}

// Why a run failed; the lowest page number wins, so the reason does not
// depend on which thread got there first.
class RunFailure
{
public:
    void record(int pageNumber, ExitCode code, const QString &reason)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_pageNumber == 0 || pageNumber < m_pageNumber) {
            m_pageNumber = pageNumber;
            m_code = code;
            m_reason = reason;
        }
        m_failed = true;
    }
    bool failed() const { return m_failed; }
    int report() const { return fail(m_code, m_reason); }

private:
    std::mutex m_mutex;
    std::atomic<bool> m_failed{false};
    int m_pageNumber = 0;
    ExitCode m_code = ExitCode::Failed;
    QString m_reason;
};

bool writeWhole(const QString &path, const QByteArray &bytes, QString *error)
{
    // QSaveFile writes a temporary file beside the target and renames it on
    // commit, so a reader sees the whole file or none.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    *error = QStringLiteral("cannot write %1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
    return false;
}

// Each thread opens the document from the same bytes in memory: poppler reads
// a file in pieces of a few hundred bytes, one system call each, which cost
// more than a tenth of the run.
std::unique_ptr<Poppler::Document> openDocument(const QByteArray &contents)
{
    std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(contents);
    if (document && !document->isLocked()) {
        document->setRenderBackend(Poppler::Document::SplashBackend);
        // What a viewer shows: smooth text and graphics.
        document->setRenderHint(Poppler::Document::Antialiasing);
        document->setRenderHint(Poppler::Document::TextAntialiasing);
    }
    return document;
}

// The editor counts a document's pages as the page images numbered 1, 2, ...
// without a gap. Pages after our last one, left by a longer document, would be
// counted as ours: the chain of them is removed.
void removePagesFrom(const QDir &outDir, int firstPageNumber)
{
    for (int n = firstPageNumber;; ++n) {
        const bool image = QFile::remove(outDir.filePath(pageFileName(n, "png")));
        const bool text = QFile::remove(outDir.filePath(pageFileName(n, "htm")));
        if (!image && !text)
            return;
    }
}

// Renders and writes the pages handed out by nextPage until there are none
// left or the run has failed. Poppler::Document is not thread-safe, so each
// worker opens its own from the shared bytes of the file.
void renderPages(const QByteArray &contents, const QDir &outDir, const std::vector<PageSize> &sizes,
                 std::atomic<int> &nextPage, RunFailure &failure, ProgressReporter &progress)
{
    const std::unique_ptr<Poppler::Document> document = openDocument(contents);
    if (!document) {
        failure.record(1, ExitCode::Failed, QStringLiteral("the document cannot be opened a second time"));
        return;
    }
    for (int index = nextPage++; index < int(sizes.size()) && !failure.failed(); index = nextPage++) {
        const int pageNumber = index + 1;
        const QSize pixels = sizes[size_t(index)].pixels;
        const std::unique_ptr<Poppler::Page> page = document->page(index);
        // Rendering the slice 0, 0, width, height fixes the image size to ours
        // (poppler alone would round the page size to the nearest pixel).
        const QImage image =
            page ? page->renderToImage(kDotsPerInch, kDotsPerInch, 0, 0, pixels.width(), pixels.height()) : QImage();
        if (image.size() != pixels) {
            failure.record(pageNumber, ExitCode::Damaged, QStringLiteral("page %1 cannot be rendered").arg(pageNumber));
            return;
        }
        QString error;
        if (!writeWhole(outDir.filePath(pageFileName(pageNumber, "png")), encodePng(image, kDotsPerInch), &error)
            || !writeWhole(outDir.filePath(pageFileName(pageNumber, "htm")),
                           pageTextHtml(*page, kPixelsPerPoint, pixels, pageNumber), &error)) {
            failure.record(pageNumber, ExitCode::CannotWrite, error);
            return;
        }
        progress.tick();
    }
}

QByteArray documentXml(const std::vector<PageSize> &sizes)
{
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("document"));
    writer.writeAttribute(QStringLiteral("pages"), QString::number(sizes.size()));
    writer.writeAttribute(QStringLiteral("dpi"), QString::number(kDotsPerInch));
    for (size_t i = 0; i < sizes.size(); ++i) {
        const int pageNumber = int(i) + 1;
        writer.writeEmptyElement(QStringLiteral("page"));
        writer.writeAttribute(QStringLiteral("number"), QString::number(pageNumber));
        writer.writeAttribute(QStringLiteral("width"), QString::number(sizes[i].pixels.width()));
        writer.writeAttribute(QStringLiteral("height"), QString::number(sizes[i].pixels.height()));
        writer.writeAttribute(QStringLiteral("widthPoints"), QString::number(sizes[i].points.width()));
        writer.writeAttribute(QStringLiteral("heightPoints"), QString::number(sizes[i].points.height()));
        writer.writeAttribute(QStringLiteral("image"), pageFileName(pageNumber, "png"));
        writer.writeAttribute(QStringLiteral("text"), pageFileName(pageNumber, "htm"));
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    return xml;
}

// Everything that touches poppler; runs under the guard.
int renderDocument(const QString &pdfPath, const QString &xmlPath, ProgressReporter &progress)
{
    // Poppler reports every repaired oddity of a file on standard error; the
    // caller expects at most one line from us there.
    Poppler::setDebugErrorFunction([](const QString &, const QVariant &) {}, QVariant());

    QFile file(pdfPath);
    if (!file.open(QIODevice::ReadOnly))
        return fail(ExitCode::FileNotFound, QStringLiteral("cannot read %1: %2").arg(pdfPath, file.errorString()));
    const QByteArray contents = file.readAll();
    file.close();

    const std::unique_ptr<Poppler::Document> document = openDocument(contents);
    if (!document)
        return fail(ExitCode::Damaged, QStringLiteral("damaged PDF that cannot be read: %1").arg(pdfPath));
    if (document->isLocked())
        return fail(ExitCode::Encrypted, QStringLiteral("password-protected: %1").arg(pdfPath));
    const int pageCount = document->numPages();
    if (pageCount <= 0)
        return fail(ExitCode::Damaged, QStringLiteral("damaged PDF without pages: %1").arg(pdfPath));

    std::vector<PageSize> sizes(static_cast<size_t>(pageCount));
    for (int i = 0; i < pageCount; ++i) {
        const std::unique_ptr<Poppler::Page> page = document->page(i);
        if (!page)
            return fail(ExitCode::Damaged, QStringLiteral("damaged PDF: page %1 cannot be read").arg(i + 1));
        const QSizeF points = page->pageSizeF();
        const QSize pixels(pixelsFor(points.width()), pixelsFor(points.height()));
        if (pixels.isEmpty() || qint64(pixels.width()) * pixels.height() > kMaxPagePixels)
            return fail(ExitCode::Failed, QStringLiteral("page %1 cannot be rendered at %2 dpi: %3 × %4 points")
                                              .arg(i + 1)
                                              .arg(kDotsPerInch)
                                              .arg(points.width())
                                              .arg(points.height()));
        sizes[size_t(i)] = {points, pixels};
    }

    const QDir outDir = QFileInfo(xmlPath).absoluteDir();
    removePagesFrom(outDir, pageCount + 1);
    const int threadCount = qBound(1, QThread::idealThreadCount(), pageCount);
    std::atomic<int> nextPage{0};
    RunFailure failure;
    std::vector<std::thread> workers;
    for (int i = 0; i < threadCount; ++i)
        workers.emplace_back(
            [&] { renderPages(contents, outDir, sizes, nextPage, failure, progress); });
    for (std::thread &worker : workers)
        worker.join();
    if (failure.failed())
        return failure.report();

    // Written last: its presence says the run finished.
    QString error;
    if (!writeWhole(xmlPath, documentXml(sizes), &error))
        return fail(ExitCode::CannotWrite, error);
    return toInt(ExitCode::Ok);
}

} // namespace

int runRender(const QString &pdfPath, const QString &xmlPath)
{
    if (QFileInfo(pdfPath) == QFileInfo(xmlPath))
        return fail(ExitCode::CannotWrite, QStringLiteral("cannot write %1: it is the input PDF")
                                               .arg(QDir::toNativeSeparators(xmlPath)));
    const QFileInfo outDir(QFileInfo(xmlPath).absolutePath());
    if (!outDir.isDir())
        return fail(ExitCode::CannotWrite,
                    QStringLiteral("cannot write %1: no such folder").arg(QDir::toNativeSeparators(outDir.filePath())));
    if (!outDir.isWritable())
        return fail(ExitCode::CannotWrite, QStringLiteral("cannot write %1: permission denied")
                                               .arg(QDir::toNativeSeparators(outDir.filePath())));
    // A text.xml left by an earlier run would claim that this one finished.
    QFile::remove(xmlPath);
    if (const int inputCode = checkPdfInput(pdfPath))
        return inputCode;

    return runGuarded(QStringLiteral("reading ") + pdfPath,
                      [&](ProgressReporter &progress) { return renderDocument(pdfPath, xmlPath, progress); });
}
