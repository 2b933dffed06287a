// Opens books through the real converter (realopening.h); then documents of
// 500 and 1999 pages in the real window, with a stand-in
// converter that links prepared page images into the workspace, and measures
// - from the converter's end to the first page on screen with the window
//   answering again (the text layers read, the completion run);
// - the completion alone, against the direct reading: every page image
//   decoded in full on the GUI thread, once for its size and once for its
//   thumbnail;
// - the process's peak memory with 1999 pages open and every thumbnail in.

#include "core/workspace.h"
#include "window/VidudIdiz.h"
#include "window/thumbnailloader.h"

#include "realopening.h"
#include "ui_VidudIdiz.h"
#include "windowprobe.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

#include <unistd.h>

namespace {

// Links the prepared pages into the workspace and notes the time it ends.
const char standInConverter[] = R"(#!/bin/sh
cp -l "$2.pages/"* "$(dirname "$3")/"
: > "$3"
date +%s%N > converter-ended
)";

// A letter page at 150 pixels per inch with a page of text on it, as the
// converter renders one.
QImage letterPage()
{
    QImage page(1275, 1650, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(23);
    painter.setFont(font);
    const QString line
        = QStringLiteral("The quick brown fox jumps over the lazy dog while 1234567890 pieces are cut along lines.");
    for (int row = 0; row < 52; ++row)
        painter.drawText(150, 160 + row * 26, line.mid(row % 17) + line.left(row % 17));
    painter.drawRect(100, 100, 1075, 1450);
    return page;
}

void prepareDocument(const QString &document, int pages, const QString &pageImage)
{
    QFile(document).open(QIODevice::WriteOnly);
    const QString folder = document + QStringLiteral(".pages");
    QDir().mkpath(folder);
    for (int page = 1; page <= pages; ++page) {
        const QString stem = folder + QStringLiteral("/text_pg_%1").arg(page, 4, 10, QLatin1Char('0'));
        // One image, linked: the files are as many and as large as real pages.
        if (::link(QFile::encodeName(pageImage).constData(),
                   QFile::encodeName(stem + QStringLiteral(".png")).constData())
            != 0)
            qFatal("cannot link the page image");
        QFile text(stem + QStringLiteral(".htm"));
        text.open(QIODevice::WriteOnly);
        text.write("<p>words of the page</p>");
    }
}

struct OursResult
{
    double endToAnswerMs = 0;
    double completionMs = 0;
    double allThumbnailsMs = 0;
    double longestAnswerMs = 0;
    long peakKiB = 0;
};

OursResult openInWindow(const QString &document, int pages)
{
    OursResult result;
    VidudIdiz window;
    showAnswering(window, document);

    QElapsedTimer sinceOpen;
    sinceOpen.start();
    window.ui->pushButton_openfile->click(); // returns when the opening has completed
    answerDelayMs();
    const qint64 answeredAt = QDateTime::currentMSecsSinceEpoch() * 1000000;
    QFile stamp(QStringLiteral("converter-ended"));
    stamp.open(QIODevice::ReadOnly);
    result.endToAnswerMs = (answeredAt - stamp.readAll().trimmed().toLongLong()) / 1e6;
    if (window.ui->listwidget_view->count() != pages)
        qFatal("the window shows %d pages, not %d", window.ui->listwidget_view->count(), pages);

    // Every thumbnail in.
    auto *loader = window.findChild<ThumbnailLoader *>();
    int delivered = 0;
    QObject::connect(loader, &ThumbnailLoader::thumbnailReady, [&delivered] { ++delivered; });
    QElapsedTimer thumbnails;
    thumbnails.start();
    // Meanwhile, how long the window keeps a queued call waiting.
    while (delivered < pages)
        result.longestAnswerMs = std::max(result.longestAnswerMs, answerDelayMs());
    result.allThumbnailsMs = thumbnails.nsecsElapsed() / 1e6;
    result.peakKiB = peakMemoryKiB();

    // The completion once more on the same files, alone.
    QElapsedTimer completion;
    completion.start();
    window.closeProgressDia();
    answerDelayMs();
    result.completionMs = completion.nsecsElapsed() / 1e6;
    loader->cancel();
    return result;
}

// The completion as a direct reading does it: the size of every page from
// its decoded image, then every thumbnail decoded and scaled, all on the GUI
// thread before the window answers again.
double directCompletion(int pages)
{
    QListWidget strip;
    strip.setViewMode(QListView::IconMode);
    strip.setIconSize(QSize(90, 110));
    strip.setGridSize(QSize(100, 130));
    strip.setLayoutMode(QListView::Batched);
    strip.show();
    QLabel canvas;
    canvas.show();

    QElapsedTimer timer;
    timer.start();
    QVector<QSize> sizes;
    for (int page = 1; page <= pages; ++page)
        sizes.append(QImage(workspace::pageImagePath(page)).size());
    const QPixmap first(workspace::pageImagePath(1));
    canvas.setPixmap(first.scaled(sizes.first() * 0.512, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
    for (int page = 1; page <= pages; ++page) {
        const QPixmap pixmap(workspace::pageImagePath(page));
        const QIcon icon(pixmap.scaled(85, 85, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        strip.insertItem(strip.count(), new QListWidgetItem(icon, QString::number(page)));
    }
    answerDelayMs();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toLocal8Bit());
    QCoreApplication::setOrganizationName(QStringLiteral("Quillon"));
    QCoreApplication::setApplicationName(QStringLiteral("Tessera"));
    QApplication app(argc, argv);
    const QString realFolder = home.filePath(QStringLiteral("real"));
    QDir().mkpath(realFolder);
    measureRealOpenings(realFolder);

    QDir::setCurrent(home.path());
    for (const char *name : {"pgraster.dll", "rendora"}) {
        QFile converter(QString::fromLatin1(name));
        converter.open(QIODevice::WriteOnly);
        converter.write(standInConverter);
        converter.setPermissions(converter.permissions() | QFile::ExeOwner);
    }
    const QString pageImage = home.filePath(QStringLiteral("letter.png"));
    letterPage().save(pageImage);
    std::printf("page image: 1275 x 1650, %lld bytes\n", QFileInfo(pageImage).size());

    const QList<int> pageCounts{1999, 500};
    for (int pages : pageCounts) {
        const QString document = home.filePath(QStringLiteral("doc%1.pdf").arg(pages));
        prepareDocument(document, pages, pageImage);
        const OursResult ours = openInWindow(document, pages);
        const double direct = directCompletion(pages);
        std::printf("\n%d pages\n", pages);
        std::printf("  converter end -> first page, window answering: %8.1f ms\n", ours.endToAnswerMs);
        std::printf("  completion alone:                             %8.1f ms\n", ours.completionMs);
        std::printf("  every thumbnail in, after the completion:     %8.1f ms\n", ours.allThumbnailsMs);
        std::printf("  longest wait of the window meanwhile:         %8.1f ms\n", ours.longestAnswerMs);
        std::printf("  direct reading, completion on the GUI thread: %8.1f ms\n", direct);
        std::printf("  ratio direct / ours (completion):             %8.1f x\n", direct / ours.completionMs);
        std::printf("  ratio direct / ours (end to answering):       %8.1f x\n",
                    (ours.endToAnswerMs - ours.completionMs + direct) / ours.endToAnswerMs);
        if (pages == 1999)
            std::printf("  peak memory so far, with 1999 pages open:     %8.1f MB (target < 400)\n",
                        ours.peakKiB / 1024.0);
        std::fflush(stdout);
    }
    return 0;
}
