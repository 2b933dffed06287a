/*
 * Exercises CutJob and ThumbnailStrip on their own, each with a nullptr parent. For the cut job, a
 * shell script installed as the converter in a TestFolder plays out each way a run can end, and a
 * QSignalSpy checks that finished arrives once, with the expected failure and remarks. For the
 * strip, a bare QListWidget gets blank rows, highlights and clicks. Its pictures come from files
 * saved at the workspace page paths, first through showRenderedPage and then through
 * showPageImages.
 */
#include "standinconverter.h"
#include "testfolder.h"

#include "contract/converterprotocol.h"
#include "core/workspace.h"
#include "window/cutjob.h"
#include "window/thumbnailstrip.h"

#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

// The window's parts without a window: the cut job's one result for each way
// a crop run can end, and the thumbnail strip's pages, pictures and clicks.
class WindowPartsTest : public QObject
{
    Q_OBJECT

private slots:
    void cutJobEndsInOneResult_data();
    void cutJobEndsInOneResult();
    void cutJobWithoutConverterFails();
    void stripShowsEveryPageAndFollowsClicksOnly();
    void stripPicturesComeFromTheConverterOrTheImage();
};

Q_DECLARE_METATYPE(QStringList)

void WindowPartsTest::cutJobEndsInOneResult_data()
{
    // The converter's arguments: -crop BOX PDF OUT.
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QStringList>("remarks");

    // The script writes one byte to its fourth argument, the output path, and exits 0: no failure
    // and no remarks.
    QTest::newRow("written") << QByteArray("printf x > \"$4\"\n") << "" << QStringList();
    // A warning on stderr becomes a remark: its text after the prefix, capitalised and ending in a
    // full stop.
    QTest::newRow("written with a remark")
        << QByteArray("printf x > \"$4\"\necho 'rendora: warning: the outline was dropped' >&2\n") << ""
        << QStringList{QStringLiteral("The outline was dropped.")};
    // Exit 0 with no file written still fails; %OUT% is replaced by the output path in native
    // separators before the comparison.
    QTest::newRow("success without a file")
        << QByteArray("exit 0\n") << "the converter wrote no file %OUT%." << QStringList();
    // A non-zero exit fails even though the file exists, and the failure carries the stderr
    // message without its prefix.
    QTest::newRow("failed, file left behind")
        << QByteArray("printf x > \"$4\"\necho 'rendora: box file line 2: no such page' >&2\nexit 6\n")
        << "box file line 2: no such page" << QStringList();
}

void WindowPartsTest::cutJobEndsInOneResult()
{
    QFETCH(QByteArray, script);
    QFETCH(QString, failure);
    TestFolder folder;
    // The script gets a sh shebang and is installed in the test folder as the converter the job
    // runs.
    QVERIFY(standin::install(folder.path(), "#!/bin/sh\n" + script));
    const QString out = folder.filePath(QStringLiteral("out.pdf"));
    failure.replace(QStringLiteral("%OUT%"), QDir::toNativeSeparators(out));

    CutJob job(nullptr);
    QSignalSpy finished(&job, &CutJob::finished);
    // box.txt and in.pdf are never created; none of the scripts reads them.
    job.start(folder.filePath(QStringLiteral("box.txt")), folder.filePath(QStringLiteral("in.pdf")), out);
    // The job counts as running right after start, before the process has ended.
    QVERIFY(job.isRunning());
    QTRY_COMPARE(finished.count(), 1);

    QVERIFY(!job.isRunning());
    // contains passes trivially for an empty expected failure, so the next line makes sure success
    // means an empty failure.
    QVERIFY2(job.failure().contains(failure), qPrintable(job.failure()));
    QCOMPARE(job.failure().isEmpty(), failure.isEmpty());
    QTEST(job.remarks(), "remarks");
    // Waiting a little longer shows that no second finished signal comes late.
    QTest::qWait(50);
    QCOMPARE(finished.count(), 1);
}

void WindowPartsTest::cutJobWithoutConverterFails()
{
    TestFolder folder;
    CutJob job(nullptr);
    QSignalSpy finished(&job, &CutJob::finished);
    // Beside the test program there is no converter either.
    job.start(folder.filePath(QStringLiteral("box.txt")), folder.filePath(QStringLiteral("in.pdf")),
              folder.filePath(QStringLiteral("out.pdf")));
    // Even when the converter cannot start, finished arrives and the failure says so.
    QTRY_COMPARE(finished.count(), 1);
    QVERIFY2(job.failure().contains(QStringLiteral("could not be started")), qPrintable(job.failure()));
}

void WindowPartsTest::stripShowsEveryPageAndFollowsClicksOnly()
{
    QListWidget list;
    list.resize(200, 600);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // The list is shown first so its item rectangles and the click below are real.
    ThumbnailStrip strip(&list, nullptr);
    QSignalSpy clicked(&strip, &ThumbnailStrip::pageClicked);

    strip.showBlankPages(3);
    QCOMPARE(list.count(), 3);
    QCOMPARE(list.item(2)->text(), QStringLiteral("3"));
    // Pages count from 1 here, and 0 means nothing is highlighted.
    QCOMPARE(strip.highlightedPage(), 0);

    // Highlighting from code moves to page 2 without emitting pageClicked; only clicks are
    // signalled.
    strip.highlight(2);
    QCOMPARE(strip.highlightedPage(), 2);
    QCOMPARE(clicked.count(), 0);

    // Clicking row 2 emits pageClicked once and highlights page 3.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(2)).center());
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(strip.highlightedPage(), 3);

    // Zero pages empties the list and resets the highlight to 0.
    strip.showBlankPages(0);
    QCOMPARE(list.count(), 0);
    QCOMPARE(strip.highlightedPage(), 0);
}

void WindowPartsTest::stripPicturesComeFromTheConverterOrTheImage()
{
    TestFolder folder;
    // The converter's thumbnail folder must exist before the thumbnail can be saved into it.
    QDir().mkpath(workspace::pageFolder() + QLatin1Char('/') + QLatin1String(converterprotocol::kThumbnailFolder));
    // Page 1 has the converter's thumbnail (red) besides its image (blue),
    // page 2 only its image (green), page 3 nothing readable.
    const int side = converterprotocol::kThumbnailSide;
    QImage thumbnail(side, side, QImage::Format_RGB32);
    thumbnail.fill(Qt::red);
    QVERIFY(thumbnail.save(workspace::pageThumbnailPath(1)));
    QImage page(60, 80, QImage::Format_RGB32);
    page.fill(Qt::blue);
    QVERIFY(page.save(workspace::pageImagePath(1)));
    page.fill(Qt::green);
    QVERIFY(page.save(workspace::pageImagePath(2)));

    QListWidget list;
    ThumbnailStrip strip(&list, nullptr);
    strip.showBlankPages(3);
    // Per page, the picture is the thumbnail when there is one, else the page image scaled to side
    // × side, else no icon, with the number text left in place.
    for (int number = 1; number <= 3; ++number)
        strip.showRenderedPage(number);

    auto picture = [&](int row) { return list.item(row)->icon().pixmap(side, side).toImage(); };
    QCOMPARE(QColor(picture(0).pixel(side / 2, side / 2)), QColor(Qt::red));
    QCOMPARE(picture(1).size(), QSize(side, side));
    QCOMPARE(QColor(picture(1).pixel(side / 2, side / 2)), QColor(Qt::green));
    QVERIFY(list.item(2)->icon().isNull());
    QCOMPARE(list.item(2)->text(), QStringLiteral("3"));

    // Decoded from the images on worker threads: page 1 is blue now.
    strip.showPageImages(2);
    // showPageImages(2) cuts the strip to two rows and redraws their pictures from the page
    // images, so the red thumbnail gives way to blue.
    QCOMPARE(list.count(), 2);
    // The pictures change only once decoding is done, so these checks poll.
    QTRY_COMPARE(QColor(picture(0).pixel(side / 2, side / 2)), QColor(Qt::blue));
    QTRY_COMPARE(QColor(picture(1).pixel(side / 2, side / 2)), QColor(Qt::green));
}

QTEST_MAIN(WindowPartsTest)
#include "tst_windowparts.moc"
