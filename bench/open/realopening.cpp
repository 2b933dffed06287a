#include "realopening.h"

#include "windowprobe.h"

#include "editor/labeldraw.h"
#include "window/VidudIdiz.h"

#include "ui_VidudIdiz.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QProgressBar>
#include <QVector>

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

const char kSource2e[] = "/usr/share/doc/texlive-doc/latex/base/source2e.pdf";
const QColor kPlaceholder(0xf2, 0xf2, 0xf2);

struct Figures
{
    double pageOneMs = -1;   // page 1 on the canvas, window answering
    double completedMs = -1; // the opening has completed
    double runEndedMs = -1;  // the converter process has ended
    double lastThumbnailMs = -1;
    double longestWaitMs = 0;
    int waitsOver50Ms = 0;
    // From going to a page far ahead of the run to that page on screen, for
    // each page gone to.
    QVector<double> goToMs;
};

// When the user goes to a page far ahead of the run, counted from page 1 on
// screen; each time to the last page not rendered yet in steps of 97 from
// the end.
constexpr double kGoToAfterMs[] = {1000, 5000, 15000, 30000};

// A book of `pages` pages cut from source2e.pdf (repeated where it is too
// short), written by qpdf.
QString makeBook(int pages)
{
    const QString source = QString::fromLatin1(kSource2e);
    const QString path = QDir::current().filePath(QStringLiteral("book%1.pdf").arg(pages));
    QStringList arguments{QStringLiteral("--empty"), QStringLiteral("--pages")};
    for (int left = pages; left > 0; left -= 1221)
        arguments << source << QStringLiteral("1-%1").arg(std::min(left, 1221));
    arguments << QStringLiteral("--") << path;
    if (QProcess::execute(QStringLiteral("qpdf"), arguments) != 0)
        qFatal("qpdf could not make the %d-page book", pages);
    return path;
}

bool pageShown(VidudIdiz &window, int page)
{
    const QPixmap background = window.canvas->palette().window().texture();
    return window.ui->spinBox_pagenumber->value() == page && !background.isNull()
           && background.toImage().pixelColor(2, 2) != kPlaceholder;
}

bool converterRunning(VidudIdiz &window)
{
    const auto *process = window.findChild<QProcess *>();
    return process && process->state() != QProcess::NotRunning;
}

Figures open(const QString &document, int pages)
{
    Figures figures;
    VidudIdiz window;
    showAnswering(window, document);

    QElapsedTimer clock;
    clock.start();
    // Returns when the busy dialog gives way: the pages are announced.
    window.ui->pushButton_openfile->click();
    qint64 placeholderKey = 0;
    size_t asked = 0;
    int goneTo = 0;
    double goneToAt = 0;
    auto *bar = window.findChild<QProgressBar *>(QStringLiteral("renderingBar"));
    while (figures.completedMs < 0) {
        const double wait = answerDelayMs();
        const double now = clock.nsecsElapsed() / 1e6;
        if (figures.pageOneMs >= 0) {
            figures.longestWaitMs = std::max(figures.longestWaitMs, wait);
            figures.waitsOver50Ms += wait > 50 ? 1 : 0;
        }
        const qint64 key = window.canvas->palette().window().texture().cacheKey();
        if (figures.pageOneMs < 0 && key != placeholderKey) {
            placeholderKey = key;
            if (window.ui->label_pagenumber->text() == QStringLiteral("/%1").arg(pages) && pageShown(window, 1))
                figures.pageOneMs = now;
        }
        if (figures.pageOneMs >= 0 && goneTo == 0 && asked < std::size(kGoToAfterMs)
            && now >= figures.pageOneMs + kGoToAfterMs[asked] && window.isOpening()) {
            goneTo = pages - 97 * int(asked) - 3;
            goneToAt = now;
            ++asked;
            if (pageShown(window, goneTo))
                goneTo = 0; // rendered already: nothing to measure
            else
                window.ui->spinBox_pagenumber->setValue(goneTo);
        }
        if (goneTo > 0 && pageShown(window, goneTo)) {
            figures.goToMs.append(now - goneToAt);
            goneTo = 0;
        }
        if (figures.runEndedMs < 0 && !converterRunning(window))
            figures.runEndedMs = now;
        if (figures.lastThumbnailMs < 0 && bar && bar->isVisible() && bar->value() == pages)
            figures.lastThumbnailMs = now;
        if (!window.isOpening())
            figures.completedMs = now;
    }
    if (window.ui->listwidget_view->count() != pages)
        qFatal("the window shows %d pages, not %d", window.ui->listwidget_view->count(), pages);
    return figures;
}

} // namespace

void measureRealOpenings(const QString &folder)
{
    if (!QFile::exists(QString::fromLatin1(kSource2e))) {
        std::printf("\nreal converter: skipped, %s is missing (bench/converter/setup)\n", kSource2e);
        return;
    }
    QDir::setCurrent(folder);
    for (const char *name : {"pgraster.dll", "rendora"})
        QFile::link(QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(name),
                    QLatin1String(name));

    std::printf("\nreal converter, from the file chosen (ms)\n");
    std::printf("%6s %10s %12s %10s %14s %12s %10s %8s\n", "pages", "page 1", "completed", "run end", "last thumbnail",
                "longest wait", "waits>50", "ratio");
    // 1999 first: the peak memory is the process's, and it is the largest.
    for (const int pages : {1999, 1221, 100}) {
        const QString book = pages == 1221 ? QString::fromLatin1(kSource2e) : makeBook(pages);
        const Figures figures = open(book, pages);
        std::printf("%6d %10.0f %12.0f %10.0f %14.0f %12.1f %10d %7.0fx\n", pages, figures.pageOneMs,
                    figures.completedMs, figures.runEndedMs, figures.lastThumbnailMs, figures.longestWaitMs,
                    figures.waitsOver50Ms, figures.completedMs / figures.pageOneMs);
        QStringList goTo;
        for (const double ms : figures.goToMs)
            goTo.append(QString::number(ms, 'f', 0));
        std::printf("       a page far ahead of the run gone to, on screen after (ms): %s (target < 1000 each)\n",
                    goTo.isEmpty() ? "none measured" : qPrintable(goTo.join(QStringLiteral(", "))));
        if (pages == 1999)
            std::printf("       peak memory with 1999 pages open: %.1f MB (target < 400)\n", peakMemoryKiB() / 1024.0);
        std::fflush(stdout);
    }
}
