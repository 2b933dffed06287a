#include "rendora/render/renderjob.h"

#include "contract/converterprotocol.h"
#include "rendora/png/pngwriter.h"
#include "rendora/render/cuttablecheck.h"
#include "rendora/render/pagequeue.h"
#include "rendora/render/pagerequests.h"
#include "rendora/render/pagetext.h"
#include "rendora/render/progresslines.h"
#include "rendora/render/rendersource.h"
#include "rendora/render/shownpages.h"
#include "rendora/run/exitcodes.h"
#include "rendora/run/guardedrun.h"
#include "rendora/run/pdfinput.h"
#include "rendora/run/platform.h"

#include <poppler-qt6.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <QThread>
#include <QXmlStreamWriter>

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

using converterprotocol::kDotsPerInch;
using converterprotocol::kPixelsPerPoint;
using converterprotocol::kThumbnailFolder;
using converterprotocol::kThumbnailSide;
using converterprotocol::pageImageFile;
using converterprotocol::pageTextFile;
using converterprotocol::pageThumbnailFile;

// What the page workers found: why the run failed, the lowest page number
// winning so that the reason does not depend on which thread got there first;
// and the pages that could not be rendered and were written blank.
class RunRecord
{
public:
    void recordFailure(int pageNumber, ExitCode code, const QString &reason)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_pageNumber == 0 || pageNumber < m_pageNumber) {
            m_pageNumber = pageNumber;
            m_code = code;
            m_reason = reason;
        }
        m_failed = true;
    }
    void recordBlank(int pageNumber)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_blankPages.insert(pageNumber);
    }
    bool failed() const
    {
        return m_failed;
    }
    int reportFailure() const
    {
        return fail(m_code, m_reason);
    }
    std::set<int> blankPages() const
    {
        return m_blankPages;
    }

private:
    std::mutex m_mutex;
    std::atomic<bool> m_failed{false};
    int m_pageNumber = 0;
    ExitCode m_code = ExitCode::Failed;
    QString m_reason;
    std::set<int> m_blankPages;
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

// The editor counts a document's pages as the page images numbered 1, 2, ...
// without a gap. Pages after our last one, left by a longer document, would be
// counted as ours: the chain of them is removed.
void removePagesFrom(const QDir &outDir, int firstPageNumber)
{
    for (int n = firstPageNumber;; ++n) {
        const bool image = QFile::remove(outDir.filePath(pageImageFile(n)));
        const bool text = QFile::remove(outDir.filePath(pageTextFile(n)));
        const bool thumbnail = QFile::remove(outDir.filePath(pageThumbnailFile(n)));
        if (!image && !text && !thumbnail)
            return;
    }
}

QImage blankImage(QSize pixels)
{
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Tells the queue that a page taken is done with, however its rendering ends.
class PageTaken
{
public:
    PageTaken(PageQueue &queue, int index)
        : m_queue(queue)
        , m_index(index)
    {
    }
    ~PageTaken()
    {
        m_queue.finished(m_index);
    }
    PageTaken(const PageTaken &) = delete;
    PageTaken &operator=(const PageTaken &) = delete;

private:
    PageQueue &m_queue;
    const int m_index;
};

enum class Worker { InOrder, AskedFor };

// Renders and writes the pages the queue hands out to `worker` until it gives
// -1 or the run has failed. Poppler::Document is not thread-safe, so each
// worker opens its own from the shared bytes of the file. A page poppler
// cannot render is written blank, in its size, without words.
void renderPages(const QByteArray &contents, const QDir &outDir, const std::vector<ShownPage> &sizes, PageQueue &queue,
                 Worker worker, RunRecord &record, ProgressReporter &progress, ProgressLines &lines)
{
    // Opened with the first page taken, but for the worker of pages asked
    // for, which opens its own once the run has done a page.
    std::unique_ptr<Poppler::Document> document;
    if (worker == Worker::AskedFor && queue.waitForAPageDone()) {
        // Poppler finds a page by walking the page tree through every page
        // before it: half a second for a page near the end of a book of 1221
        // pages, longer than rendering it. Walked while the user looks at the
        // first page, the page asked for costs only its own rendering.
        document = openDocument(contents);
        if (document && document->numPages() > 0)
            document->page(document->numPages() - 1);
    }
    const auto take = [&] { return worker == Worker::AskedFor ? queue.nextAsked() : queue.next(); };
    for (int index = take(); index >= 0; index = take()) {
        const PageTaken taken(queue, index);
        if (record.failed())
            return;
        if (!document)
            document = openDocument(contents);
        if (!document) {
            record.recordFailure(1, ExitCode::Failed, QStringLiteral("the document cannot be opened a second time"));
            return;
        }
        const int pageNumber = index + 1;
        const QSize pixels = sizes[size_t(index)].pixels;
        std::unique_ptr<Poppler::Page> page = sizes[size_t(index)].readable ? document->page(index) : nullptr;
        // Rendering the slice 0, 0, width, height fixes the image size to ours
        // (poppler alone would round the page size to the nearest pixel).
        QImage image
            = page ? page->renderToImage(kDotsPerInch, kDotsPerInch, 0, 0, pixels.width(), pixels.height()) : QImage();
        if (image.size() != pixels) {
            record.recordBlank(pageNumber);
            page.reset();
            image = blankImage(pixels);
        }
        QString error;
        if (!writeWhole(outDir.filePath(pageImageFile(pageNumber)), encodePng(image, kDotsPerInch), &error)
            || !writeWhole(outDir.filePath(pageTextFile(pageNumber)),
                           pageTextHtml(page.get(), kPixelsPerPoint, pixels, pageNumber), &error)
            || !writeWhole(
                outDir.filePath(pageThumbnailFile(pageNumber)),
                encodePng(image.scaled(kThumbnailSide, kThumbnailSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                          kDotsPerInch),
                &error)) {
            record.recordFailure(pageNumber, ExitCode::CannotWrite, error);
            return;
        }
        lines.pageDone(pageNumber);
        progress.tick();
    }
}

QByteArray documentXml(const std::vector<ShownPage> &sizes)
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
        writer.writeAttribute(QStringLiteral("image"), pageImageFile(pageNumber));
        writer.writeAttribute(QStringLiteral("text"), pageTextFile(pageNumber));
        if (!sizes[i].readable)
            writer.writeAttribute(QStringLiteral("blank"), QStringLiteral("true"));
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    return xml;
}

// The blank pages of a run that did render, one remark each, in page order.
void warnBlankPages(const std::set<int> &pageNumbers)
{
    for (const int pageNumber : pageNumbers)
        warn(converterprotocol::kBlankPage.forPage(pageNumber));
}

// Everything that touches poppler; runs under the guard.
int renderDocument(const QString &pdfPath, const QString &xmlPath, RenderFrom from, ProgressReporter &progress)
{
    // Poppler reports every repaired oddity of a file on standard error; the
    // caller expects at most one line from us there.
    Poppler::setDebugErrorFunction([](const QString &, const QVariant &) {}, QVariant());
    platform::keepLargeBlocksForReuse();

    RenderSource source;
    std::vector<ShownPage> sizes;
    if (const int code = readShownPages(pdfPath, from, source, sizes, progress))
        return code;
    const int pageCount = int(sizes.size());

    const QDir outDir = QFileInfo(xmlPath).absoluteDir();
    removePagesFrom(outDir, pageCount + 1);
    if (!outDir.mkpath(QLatin1String(kThumbnailFolder)))
        return fail(ExitCode::CannotWrite,
                    QStringLiteral("cannot write %1: cannot create the folder")
                        .arg(QDir::toNativeSeparators(outDir.filePath(QLatin1String(kThumbnailFolder)))));
    ProgressLines lines;
    std::vector<QSize> pixelSizes;
    for (const ShownPage &size : sizes)
        pixelSizes.push_back(size.pixels);
    lines.announce(pixelSizes);
    const int threadCount = qBound(1, QThread::idealThreadCount(), pageCount);
    // The editor asks for the page the user went to; it comes next.
    const auto queue = std::make_shared<PageQueue>(pageCount, threadCount);
    listenForPageRequests(queue);
    RunRecord record;
    const auto render
        = [&](Worker worker) { renderPages(source.contents, outDir, sizes, *queue, worker, record, progress, lines); };
    std::thread askedPages([&] { render(Worker::AskedFor); });
    std::vector<std::thread> workers;
    for (int i = 0; i < threadCount; ++i)
        workers.emplace_back([&] { render(Worker::InOrder); });
    for (std::thread &worker : workers)
        worker.join();
    queue->close();
    askedPages.join();
    if (record.failed())
        return record.reportFailure();

    // Written last: its presence says the run finished.
    const std::set<int> blankPages = record.blankPages();
    std::vector<ShownPage> written = sizes;
    for (const int pageNumber : blankPages)
        written[size_t(pageNumber - 1)].readable = false;
    QString error;
    if (!writeWhole(xmlPath, documentXml(written), &error))
        return fail(ExitCode::CannotWrite, error);
    warnBlankPages(blankPages);
    return toInt(ExitCode::Ok);
}

} // namespace

int runRender(const QString &pdfPath, const QString &xmlPath)
{
    // QFileInfo finds two missing files equal; a missing input is reported
    // as such below.
    if (QFileInfo::exists(pdfPath) && QFileInfo(pdfPath) == QFileInfo(xmlPath))
        return fail(ExitCode::CannotWrite,
                    QStringLiteral("cannot write %1: it is the input PDF").arg(QDir::toNativeSeparators(xmlPath)));
    const QFileInfo outDir(QFileInfo(xmlPath).absolutePath());
    if (!outDir.isDir())
        return fail(ExitCode::CannotWrite,
                    QStringLiteral("cannot write %1: no such folder").arg(QDir::toNativeSeparators(outDir.filePath())));
    if (!outDir.isWritable())
        return fail(
            ExitCode::CannotWrite,
            QStringLiteral("cannot write %1: permission denied").arg(QDir::toNativeSeparators(outDir.filePath())));
    // A text.xml left by an earlier run would claim that this one finished.
    QFile::remove(xmlPath);
    if (const int inputCode = checkPdfInput(pdfPath))
        return inputCode;

    const QString what = QStringLiteral("reading ") + pdfPath;
    QString ended;
    const int code = runGuardedQuietly(
        what, [&](ProgressReporter &progress) { return renderDocument(pdfPath, xmlPath, RenderFrom::File, progress); },
        &ended);
    if (code == toInt(ExitCode::TimedOut) || code == toInt(ExitCode::Crashed)) {
        // What a viewer needs least is what sent poppler astray on a few
        // files: the form's field tree. The copy without it gets one more try.
        QString endedAgain;
        const int again = runGuardedQuietly(
            what,
            [&](ProgressReporter &progress) {
                return renderDocument(pdfPath, xmlPath, RenderFrom::CopyWithoutForm, progress);
            },
            &endedAgain);
        // A try that failed in its own words has said why; one that died
        // too is reported as the first did.
        if (again != toInt(ExitCode::Ok))
            return endedAgain.isEmpty() ? again : fail(ExitCode(code), ended);
        warn(converterprotocol::kShownFromCopy.withReason(ended));
    } else if (code != toInt(ExitCode::Ok)) {
        return ended.isEmpty() ? code : fail(ExitCode(code), ended);
    }
    warnIfNotCuttable(pdfPath, xmlPath);
    return toInt(ExitCode::Ok);
}
