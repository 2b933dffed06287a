// How closely and how fast "Trim Margins" fits what a page shows. The
// benchmark makes the suggestion benchmark's test book (testbook.h), has the
// converter this tree builds render it as the editor would, and has the same
// pages scanned (grey paper, dust, a binding's shadow, no text layer); real
// documents given on the command line are rendered too, and read both with
// their text layer and without it, by their ink alone, as a scan is read.
// On every page it reads the content as Trim Margins does (the page's words and its image,
// the image already decoded), trims it with each page its own box, with one
// box for odd and one for even pages, and with one box for all, and checks
// the piece kept against the truth: the words of the text layer and every
// pixel of the rendered page darker than mid-grey (for a scan, those of the
// page before it was scanned, so its dust is not content).
//
//   QT_QPA_PLATFORM=offscreen build/bin/bench_trim [PAGES_PER_KIND] [--loose] [REAL.pdf[:PAGES] ...]
//
// --loose lists the pages whose piece reaches past the margin and 1 mm.
//
// Targets: no word and no ink pixel outside the kept piece; with each page
// its own box, the piece no further than the kept margin and 1 mm from the
// content on any side the page has room on; shared boxes identical on pages
// of one size within their set; under 20 ms a page.

#include "renderedbook.h"
#include "testbook.h"

#include "core/pagewords.h"
#include "cutting/cutplan.h"
#include "cutting/overlap.h"
#include "cutting/savedplan.h"
#include "cutting/trimming.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

constexpr double keptMillimetres = 2;
// A pixel is content where some colour of it is darker than this: text and
// lines, and pale pictures too (a light blue sky is content to whoever
// trims the page), but not the pale edge of a letter.
constexpr int inkLevel = 192;

// A page as Trim Margins reads it, and the truth it is checked against.
struct Page
{
    QVector<QRectF> words; // what the trim reads: none on a scan
    QImage image;
    QVector<QRectF> truthWords;
    QImage truthImage;
};

// The dark pixels of `image`, as rectangles of whole runs along each row.
QVector<QRect> inkRuns(const QImage &image)
{
    QVector<QRect> runs;
    const QImage colour = image.convertToFormat(QImage::Format_RGB32);
    const auto isInk = [](QRgb pixel) { return std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)}) < inkLevel; };
    for (int y = 0; y < colour.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(colour.constScanLine(y));
        for (int x = 0; x < colour.width();) {
            if (!isInk(line[x])) {
                ++x;
                continue;
            }
            const int from = x;
            while (x < colour.width() && isInk(line[x]))
                ++x;
            runs.append(QRect(from, y, x - from, 1));
        }
    }
    return runs;
}

// --loose lists every page whose piece reaches past the margin and 1 mm.
bool listLoose = false;

struct Tally
{
    int pages = 0;
    int blank = 0;
    qint64 wordsOutside = 0;
    qint64 inkOutside = 0;
    int tooLoose = 0;        // each page its own box: further than margin + 1 mm on some side
    double loosest = 0;      // mm past the kept margin, the most on any page
    int sharedDiffering = 0; // shared boxes: pages of one size whose pieces differ in their set
    QList<double> contentMs;
    QList<double> contentCpuMs; // the time the thread ran: what a shared machine's load leaves out
};

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

QRectF keptPiece(const QRectF &box, QSize size)
{
    const double margin = overlap::toImagePixels(keptMillimetres);
    const SavedPage trimmed = trimming::trimmedPage(box, QSizeF(margin / size.width(), margin / size.height()));
    const PageLayout layout = savedplan::layoutOf(trimmed, pieces::Order::RowByRow, size);
    for (const Piece &piece : layout.pieces) {
        if (!piece.deleted)
            return piece.rect;
    }
    return QRectF();
}

Tally trimAll(const QList<Page> &pages, trimming::Sharing sharing)
{
    Tally tally;
    QVector<int> numbers;
    QVector<QRectF> content;
    for (int i = 0; i < pages.size(); ++i) {
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = threadCpuMs();
        content.append(trimming::contentBox(pages[i].words, pages[i].image, pages[i].image.size()));
        tally.contentMs.append(timer.nsecsElapsed() / 1e6);
        tally.contentCpuMs.append(threadCpuMs() - cpuStart);
        numbers.append(i + 1);
    }
    const QVector<QRectF> boxes = trimming::sharedBoxes(numbers, content, sharing);
    const double margin = overlap::toImagePixels(keptMillimetres);
    const double pixelsPerMm = overlap::toImagePixels(1);
    QList<QPair<QSize, QRectF>> sets[2];
    for (int i = 0; i < pages.size(); ++i) {
        const Page &page = pages[i];
        const QSize size = page.image.size();
        ++tally.pages;
        const QRectF piece = keptPiece(boxes[i], size);
        QRectF truth;
        // A word running off the page is kept as far as the page goes.
        const QRectF pageArea(QPointF(0, 0), QSizeF(size));
        for (const QRectF &whole : page.truthWords) {
            const QRectF word = whole.intersected(pageArea);
            truth |= word;
            if (!piece.contains(word))
                ++tally.wordsOutside;
        }
        for (const QRect &run : inkRuns(page.truthImage)) {
            truth |= QRectF(run);
            const QRectF inside = QRectF(run).intersected(piece);
            tally.inkOutside += run.width() - qint64(qRound(inside.width()));
        }
        if (boxes[i].isNull()) {
            ++tally.blank;
            continue;
        }
        if (sharing == trimming::Sharing::EachPage && !truth.isNull()) {
            const QRectF allowed = truth.adjusted(-margin, -margin, margin, margin).intersected(pageArea);
            const double past = std::max({allowed.left() - piece.left(), allowed.top() - piece.top(),
                                          piece.right() - allowed.right(), piece.bottom() - allowed.bottom(), 0.0})
                                / pixelsPerMm;
            tally.loosest = std::max(tally.loosest, past);
            if (past > 1)
                ++tally.tooLoose;
            if (past > 1 && listLoose)
                std::printf("      page %d: piece %.0f,%.0f-%.0f,%.0f, content %.0f,%.0f-%.0f,%.0f\n", i + 1,
                            piece.left(), piece.top(), piece.right(), piece.bottom(), truth.left(), truth.top(),
                            truth.right(), truth.bottom());
        }
        const int set = sharing == trimming::Sharing::OddAndEvenPages && (i + 1) % 2 == 0 ? 1 : 0;
        sets[set].append({size, piece});
    }
    if (sharing != trimming::Sharing::EachPage) {
        for (const auto &set : sets) {
            for (const auto &[size, piece] : set) {
                const auto first = std::find_if(set.begin(), set.end(),
                                                [size = size](const auto &other) { return other.first == size; });
                if (first->second != piece)
                    ++tally.sharedDiffering;
            }
        }
    }
    return tally;
}

double mean(const QList<double> &values)
{
    double sum = 0;
    for (double value : values)
        sum += value;
    return values.isEmpty() ? 0 : sum / values.size();
}

bool report(const char *title, const QList<Page> &pages)
{
    std::printf("  %s: %lld pages\n", title, qlonglong(pages.size()));
    bool met = true;
    const char *names[] = {"each page its own box", "odd and even boxes", "one box for all"};
    for (int choice = 0; choice < 3; ++choice) {
        const Tally tally = trimAll(pages, trimming::Sharing(choice));
        const double ms = mean(tally.contentMs);
        const double longest = *std::max_element(tally.contentMs.begin(), tally.contentMs.end());
        std::printf("    %-22s words outside %lld, ink pixels outside %lld, blank pages %d", names[choice],
                    qlonglong(tally.wordsOutside), qlonglong(tally.inkOutside), tally.blank);
        if (choice == 0)
            std::printf(", pages past margin + 1 mm %d (loosest %.2f mm past the margin)", tally.tooLoose,
                        tally.loosest);
        else
            std::printf(", pages differing from their set %d", tally.sharedDiffering);
        std::printf(", %.2f ms a page (longest %.2f; %.2f ms of the processor's time)\n", ms, longest,
                    mean(tally.contentCpuMs));
        met = met && tally.wordsOutside == 0 && tally.inkOutside == 0 && tally.tooLoose == 0
              && tally.sharedDiffering == 0 && ms < 20;
    }
    return met;
}

QList<Page> readRendered(const QString &folder, int count, const QString &truthFolder, bool scanned)
{
    QList<Page> pages;
    for (int page = 1; page <= count; ++page) {
        Page read;
        read.image = QImage(renderedbook::pageFile(folder, page, "png"));
        if (read.image.isNull())
            break;
        read.truthWords = pagewords::read(renderedbook::pageFile(truthFolder, page, "htm"));
        read.words = scanned ? QVector<QRectF>() : read.truthWords;
        read.truthImage = scanned ? QImage(renderedbook::pageFile(truthFolder, page, "png")) : read.image;
        pages.append(read);
    }
    return pages;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    int perKind = 30;
    QStringList documents;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--loose") {
            listLoose = true;
            continue;
        }
        bool isNumber = false;
        const int number = QString::fromLocal8Bit(argv[i]).toInt(&isNumber);
        if (isNumber)
            perKind = std::max(1, number);
        else
            documents.append(QString::fromLocal8Bit(argv[i]));
    }
    const QString converter = QCoreApplication::applicationDirPath() + QStringLiteral("/rendora");
    QTemporaryDir work;
    if (!work.isValid() || !QFileInfo(converter).isExecutable()) {
        std::fprintf(stderr, "trim bench: no scratch folder or no converter at %s\n", qPrintable(converter));
        return 1;
    }

    const quint32 seed = 20240611;
    const QList<testbook::PagePlan> plans = testbook::plans(perKind, seed);
    const std::optional<renderedbook::Folders> book
        = renderedbook::make(converter, work.path(), plans, seed, "trim bench");
    if (!book)
        return 1;

    std::printf("trim bench: pages rendered by the converter at 150 pixels per inch, kept margin %.0f mm\n",
                keptMillimetres);
    bool met = report("the test book's text pages", readRendered(book->text, int(plans.size()), book->text, false));
    met = report("the test book scanned", readRendered(book->scan, int(plans.size()), book->text, true)) && met;
    for (int i = 0; i < documents.size(); ++i) {
        // "book.pdf:200" renders the whole document and trims its first 200 pages.
        const QString path = documents[i].section(QLatin1Char(':'), 0, 0);
        const int count
            = documents[i].contains(QLatin1Char(':')) ? documents[i].section(QLatin1Char(':'), 1).toInt() : 1 << 30;
        const QString folder = work.filePath(QStringLiteral("real%1").arg(i));
        if (!renderedbook::render(converter, path, folder)) {
            std::fprintf(stderr, "trim bench: %s could not be rendered\n", qPrintable(path));
            return 1;
        }
        met = report(qPrintable(path), readRendered(folder, count, folder, false)) && met;
        // Read as a scan would be, by its ink alone: layouts none of us drew.
        // The truth is the ink too, as the boxes of the words (a font's
        // height above its letters) are not on a scan.
        QList<Page> asScan = readRendered(folder, count, folder, true);
        for (Page &page : asScan)
            page.truthWords.clear();
        met = report(qPrintable(path + QStringLiteral(", its text layer left out")), asScan) && met;
    }
    std::printf("  targets: %s\n", met ? "met" : "MISSED");
    return 0;
}
