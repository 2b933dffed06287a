/*
 * Checks that renderProgressEvents turns a render run's output into the same event strings whether
 * the bytes arrive one, two or seven at a time or all at once. In every row a "pages" event
 * appears only after a valid size line has come for each announced page, and it lists the sizes as
 * width x height in page order. Page events follow it, and each run keeps only the lines that end
 * in a newline.
 */
#include "progressevents.h"

#include <QTest>

// The render run's progress lines as the editor reads them: whole lines only,
// however the bytes were split between reads, and nothing from a run that
// stopped before it said all it had to.
class RenderProgressTest : public QObject
{
    Q_OBJECT

private slots:
    void readsWholeLinesHoweverSplit_data();
    void readsWholeLinesHoweverSplit();
};

void RenderProgressTest::readsWholeLinesHoweverSplit_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QStringList>("events");

    // The sizes appear in page order, and the page events in the order the lines came: page 2
    // before page 1.
    QTest::newRow("a whole run") << QByteArray("pages 2\nsize 1 1275 1650\nsize 2 1650 1275\npage 2\npage 1\n")
                                 << QStringList{"pages 1275x1650 1650x1275", "page 2", "page 1"};
    // Three pages are announced but only two sizes arrive, so not even the "pages" event is
    // reported.
    QTest::newRow("ends before the last size") << QByteArray("pages 3\nsize 1 10 20\nsize 2 10 20\n") << QStringList();
    // The trailing "page 2" has no newline, so it is dropped.
    QTest::newRow("ends in the middle of a page line")
        << QByteArray("pages 3\nsize 1 10 20\nsize 2 10 20\nsize 3 5 5\npage 1\npage 2")
        << QStringList{"pages 10x20 10x20 5x5", "page 1"};
    // A second "pages" line opens a new run with its own sizes.
    QTest::newRow("starts over from a repaired copy")
        << QByteArray("pages 2\nsize 1 10 20\nsize 2 10 20\npage 1\npages 1\nsize 1 30 40\npage 1\npage 2\n")
        << QStringList{"pages 10x20 10x20", "page 1", "pages 30x40", "page 1"};
    // Rejected here are a page before any pages line, counts of 0 or "x", sizes that are negative
    // or have no height, pages 0 and 3, extra words, and unknown or empty lines. A later valid
    // size for page 2 replaces the earlier one: 30x40.
    QTest::newRow("lines out of place or not ours")
        << QByteArray("page 1\nsize 1 10 20\npages 0\npages x\npages 2\nsize 2 10 20\nsize 1 10 20\n"
                      "size 2 -1 20\nsize 2 10\nsize 2 30 40\npage 0\npage 3\npage 2 extra\nhello\n\npage 2\n")
        << QStringList{"pages 10x20 30x40", "page 2"};
    // The line of over a thousand bytes is skipped whole, and the next line is still read.
    QTest::newRow("an overlong line is passed over")
        << (QByteArray("pages 1\nsize 1 10 20\npage 1") + QByteArray(1000, '0') + QByteArray("\npage 1\n"))
        << QStringList{"pages 10x20", "page 1"};
    QTest::newRow("Windows line ends") << QByteArray("pages 1\r\nsize 1 10 20\r\npage 1\r\n")
                                       << QStringList{"pages 10x20", "page 1"};
}

void RenderProgressTest::readsWholeLinesHoweverSplit()
{
    QFETCH(QByteArray, output);
    QFETCH(QStringList, events);

    // Reads of 1, 2 and 7 bytes split lines at different points; the last size gives one single
    // read.
    for (const int readSize : {1, 2, 7, int(output.size())})
        QCOMPARE(renderProgressEvents(output, readSize), events);
}

QTEST_GUILESS_MAIN(RenderProgressTest)
#include "tst_renderprogress.moc"
