// How well and how fast the editor suggests cut lines. The benchmark makes
// its test book (testbook.h), has the converter this tree builds render it
// as the editor would, then has the same pages scanned: grey paper, dust, a
// binding's shadow, no text layer. On every page it runs the suggestion
// the way "Suggest Cut Lines" does (the page's words and its image) and counts the pages whose one vertical
// line lies inside the true gutter and crosses no word (on a page without a
// gutter: no vertical line at all).
//
//   QT_QPA_PLATFORM=offscreen build/bin/bench_suggest [PAGES_PER_KIND] [--misses]
//
// --misses lists every page that missed, with the lines it got.
//
// Targets: at least 95 % on text pages and 90 % on scanned pages, under
// 20 ms a page.

#include "renderedbook.h"
#include "testbook.h"

#include "core/pagewords.h"
#include "cutting/linesuggestion.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>

using testbook::Kind;
using testbook::PagePlan;

namespace {

constexpr double pixelsPerPoint = 150.0 / 72.0;

struct Tally
{
    int pages = 0;
    int right = 0;
};

struct Run
{
    std::map<Kind, Tally> byKind;
    QList<double> suggestMs; // the suggestion alone
    QList<double> pageMs;    // reading the page's words (and image) too
};

bool crossesAWord(const QVector<QRectF> &words, double x)
{
    return std::any_of(words.begin(), words.end(),
                       [x](const QRectF &word) { return x >= word.left() && x <= word.right(); });
}

// `truthWords` are the text version's words: a scan has none of its own.
bool isRight(const linesuggestion::Lines &lines, const PagePlan &plan, QSize imageSize,
             const QVector<QRectF> &truthWords)
{
    if (!plan.hasGutter())
        return lines.vertical.isEmpty();
    if (lines.vertical.size() != 1)
        return false;
    const double x = lines.vertical.first() * imageSize.width();
    return x > plan.gutterFrom * pixelsPerPoint && x < plan.gutterTo * pixelsPerPoint && !crossesAWord(truthWords, x);
}

bool listMisses = false;

void printMiss(const char *set, int page, const PagePlan &plan, const linesuggestion::Lines &lines, QSize size)
{
    QStringList found;
    for (float x : lines.vertical)
        found.append(QString::number(x * size.width() / pixelsPerPoint, 'f', 1));
    std::printf("    miss: %s page %d (%s), gutter %.1f .. %.1f pt, vertical lines at [%s] pt, %lld horizontal\n", set,
                page, qPrintable(testbook::kindName(plan.kind)), plan.gutterFrom, plan.gutterTo,
                qPrintable(found.join(QStringLiteral(", "))), qlonglong(lines.horizontal.size()));
}

Run suggestOnEveryPage(const QString &folder, const QList<PagePlan> &plans, const QString &truthFolder)
{
    Run run;
    for (int i = 0; i < plans.size(); ++i) {
        const int page = i + 1;
        QElapsedTimer whole;
        whole.start();
        const QVector<QRectF> words = pagewords::read(renderedbook::pageFile(folder, page, "htm"));
        const QImage image(renderedbook::pageFile(folder, page, "png"));
        const QSize size = image.size();
        QElapsedTimer alone;
        alone.start();
        const linesuggestion::Lines lines = linesuggestion::suggest(words, image, size);
        run.suggestMs.append(alone.nsecsElapsed() / 1e6);
        run.pageMs.append(whole.nsecsElapsed() / 1e6);

        Tally &tally = run.byKind[plans[i].kind];
        ++tally.pages;
        if (isRight(lines, plans[i], size, pagewords::read(renderedbook::pageFile(truthFolder, page, "htm"))))
            ++tally.right;
        else if (listMisses)
            printMiss(folder == truthFolder ? "text" : "scan", page, plans[i], lines, size);
    }
    return run;
}

double mean(const QList<double> &values)
{
    double sum = 0;
    for (double value : values)
        sum += value;
    return values.isEmpty() ? 0 : sum / values.size();
}

double highest(const QList<double> &values)
{
    return values.isEmpty() ? 0 : *std::max_element(values.begin(), values.end());
}

// Prints one set's shares and returns the share over all its pages.
double report(const char *title, const Run &run)
{
    int pages = 0;
    int right = 0;
    std::printf("  %s\n", title);
    for (const auto &[kind, tally] : run.byKind) {
        std::printf("    %-30s %3d / %3d = %5.1f %%\n", qPrintable(testbook::kindName(kind)), tally.right, tally.pages,
                    100.0 * tally.right / tally.pages);
        pages += tally.pages;
        right += tally.right;
    }
    const double share = 100.0 * right / std::max(pages, 1);
    std::printf("    %-30s %3d / %3d = %5.1f %%\n", "all", right, pages, share);
    std::printf("    time per page: suggestion %.2f ms (longest %.2f), with reading the page's files %.2f ms "
                "(longest %.2f)\n",
                mean(run.suggestMs), highest(run.suggestMs), mean(run.pageMs), highest(run.pageMs));
    return share;
}

const char *verdict(bool met)
{
    return met ? "met" : "MISSED";
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    int perKind = 30;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--misses")
            listMisses = true;
        else
            perKind = std::max(1, atoi(argv[i]));
    }
    const QString converter = QCoreApplication::applicationDirPath() + QStringLiteral("/rendora");
    QTemporaryDir work;
    if (!work.isValid() || !QFileInfo(converter).isExecutable()) {
        std::fprintf(stderr, "suggest bench: no scratch folder or no converter at %s\n", qPrintable(converter));
        return 1;
    }

    const quint32 seed = 20240611;
    const QList<PagePlan> plans = testbook::plans(perKind, seed);
    const std::optional<renderedbook::Folders> book
        = renderedbook::make(converter, work.path(), plans, seed, "suggest bench");
    if (!book)
        return 1;

    std::printf("suggest bench: %lld pages made in this run, rendered by the converter at 150 pixels per inch, "
                "cut lines suggested on each\n",
                qlonglong(plans.size()));
    const Run text = suggestOnEveryPage(book->text, plans, book->text);
    const Run scan = suggestOnEveryPage(book->scan, plans, book->text);
    const double textShare = report("text pages (the converter's words)", text);
    const double scanShare = report("scanned pages (the page image's ink)", scan);
    const double slowest = std::max(mean(text.suggestMs), mean(scan.suggestMs));
    std::printf("  targets: text %.1f %% >= 95 %%: %s; scans %.1f %% >= 90 %%: %s; %.2f ms a page < 20 ms: %s\n",
                textShare, verdict(textShare >= 95), scanShare, verdict(scanShare >= 90), slowest,
                verdict(slowest < 20));
    return 0;
}
