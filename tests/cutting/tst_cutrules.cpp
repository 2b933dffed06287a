/*
 * Checks the cutting rules that need no window: reading typed page ranges, removing bad characters
 * from them, the even and odd page choices, rescaling pieces to another image size, building the
 * crop-box text, and writing that text to disk. Each `_data` function fills a table of named rows.
 * Its slot then fetches the row's inputs, calls one function under test and compares the result
 * with the expected columns through QTEST. No state is shared between slots; each builds what it
 * needs, including its own temporary folder.
 */
#include "cutting/cropboxfile.h"
#include "cutting/pagelayouts.h"
#include "cutting/pagerange.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using Pages = QVector<int>;
using PagePieces = QVector<QVector<Piece>>;

class CutRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void screened_data();
    void screened();
    void selection_data();
    void selection();
    void scaledToAnotherPageSize();
    void cropBoxText_data();
    void cropBoxText();
    void cropBoxWriteReplacesAnOldFile();
    void cropBoxWriteReportsWhyItFailed();
};

void CutRulesTest::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pageCount");
    QTest::addColumn<Pages>("pages");
    // qint64, because an invalid count can cover nearly every int, as in the huge ranges below.
    QTest::addColumn<qint64>("invalid");

    QTest::newRow("list and range") << "1,3,5-7" << 10 << Pages{1, 3, 5, 6, 7} << qint64(0);
    // A reversed or open range adds no pages and counts as nothing invalid.
    QTest::newRow("reversed range, silently") << "7-5" << 10 << Pages{} << qint64(0);
    QTest::newRow("open range, silently") << "5-" << 10 << Pages{} << qint64(0);
    QTest::newRow("page 0") << "0" << 10 << Pages{} << qint64(1);
    QTest::newRow("past the end") << "11" << 10 << Pages{} << qint64(1);
    QTest::newRow("duplicates kept") << "3,3" << 10 << Pages{3, 3} << qint64(0);
    QTest::newRow("trailing comma") << "1,2," << 10 << Pages{1, 2} << qint64(1);
    // Pages 0, 11 and 12 fall outside a 10-page document, hence three invalid.
    QTest::newRow("range over both ends") << "0-12" << 10 << Pages{1, 2, 3, 4, 5, 6, 7, 8, 9, 10} << qint64(3);
    // Length 5 allows two items before the rest is dropped: 1, "" and "".
    QTest::newRow("empty items stop the split") << "1,,,2" << 10 << Pages{1} << qint64(2);
    QTest::newRow("text order kept") << "9,2-3,1" << 10 << Pages{9, 2, 3, 1} << qint64(0);
    // A range with no start still runs from page 1, but the missing start counts once as invalid.
    QTest::newRow("range from nothing") << "-2" << 10 << Pages{1, 2} << qint64(1);
    // Pages 4 to 2000000000 are outside the document: 2000000000 - 3 of them, found by arithmetic
    // rather than by visiting each page.
    QTest::newRow("huge range counted, not walked") << "2-2000000000" << 3 << Pages{2, 3} << qint64(2000000000 - 3);
    QTest::newRow("number too large for int") << "99999999999" << 10 << Pages{} << qint64(1);
    // An end too large for an int is past the end of every document (2^31),
    // not no page at all, which would make a reversed range of it.
    const qint64 beyond = qint64(1) << 31;
    // The second range keeps 3, 4 and 5 and counts pages 6 to 2^31 as invalid: 2^31 - 6 + 1,
    // written here as beyond - 3 + 1 - 3.
    QTest::newRow("range ending past an int")
        << "1-3,3-99999999999" << 5 << Pages{1, 2, 3, 3, 4, 5} << beyond - 3 + 1 - 3;
    QTest::newRow("range ending past any integer")
        << "2-99999999999999999999" << 3 << Pages{2, 3} << beyond - 2 + 1 - 2;
    // A start past an int is read as beyond the end, making this reversed range give nothing.
    QTest::newRow("range starting past an int, reversed") << "99999999999-3" << 10 << Pages{} << qint64(0);
}

void CutRulesTest::parse()
{
    QFETCH(QString, text);
    QFETCH(int, pageCount);
    const pagerange::Result result = pagerange::parse(text, pageCount);
    QTEST(result.pages, "pages");
    QTEST(result.invalid, "invalid");
}

void CutRulesTest::screened_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("removed");

    QTest::newRow("clean") << "1,3,5-7"
                           << "1,3,5-7" << 0;
    QTest::newRow("letter at the end") << "1,3a"
                                       << "1,3" << 1;
    // Characters go from the end until none but digits, commas and hyphens is
    // left, so a wrong character inside costs everything after it.
    QTest::newRow("letter inside") << "1x23"
                                   << "1" << 3;
    QTest::newRow("space") << "1 "
                           << "1" << 1;
    // The colon is the eighth character, so all 15 characters go and nothing is kept.
    QTest::newRow("the example") << "example:1,3,5-7"
                                 << "" << 15;
}

void CutRulesTest::screened()
{
    QFETCH(QString, text);
    // Starts at -1 so the test fails if screened() never sets the count.
    int removed = -1;
    QTEST(pagerange::screened(text, &removed), "kept");
    QTEST(removed, "removed");
}

void CutRulesTest::selection_data()
{
    QTest::addColumn<int>("selection");
    QTest::addColumn<int>("pageCount");
    QTest::addColumn<Pages>("pages");

    // Selection 0 gives every page, 1 the even pages, 2 the odd pages; any other value gives none.
    QTest::newRow("all") << 0 << 4 << Pages{1, 2, 3, 4};
    QTest::newRow("even") << 1 << 5 << Pages{2, 4};
    QTest::newRow("even of one page") << 1 << 1 << Pages{};
    QTest::newRow("odd") << 2 << 5 << Pages{1, 3, 5};
    QTest::newRow("typed fourth item") << 3 << 5 << Pages{};
    QTest::newRow("nothing chosen") << -1 << 5 << Pages{};
}

void CutRulesTest::selection()
{
    QFETCH(int, selection);
    QFETCH(int, pageCount);
    QTEST(pagelayouts::selectedPages(selection, pageCount), "pages");
}

void CutRulesTest::scaledToAnotherPageSize()
{
    const QVector<Piece> pieces{{QRectF(0, 0, 600, 825), 0}, {QRectF(600, 0, 675, 825), 1}};
    // Both sides double, so every coordinate doubles: 600 becomes 1200 and 675 becomes 1350.
    const QVector<Piece> wide = pagelayouts::scaled(pieces, QSize(1275, 825), QSize(2550, 1650));
    QCOMPARE(wide, (QVector<Piece>{{QRectF(0, 0, 1200, 1650), 0}, {QRectF(1200, 0, 1350, 1650), 1}}));

    // A page whose image could not be read has no size: its pieces collapse
    // to nothing, which the crop-box file leaves out.
    const QVector<Piece> none = pagelayouts::scaled(pieces, QSize(1275, 825), QSize());
    QCOMPARE(cropboxfile::text({none}), QByteArray());
}

void CutRulesTest::cropBoxText_data()
{
    QTest::addColumn<PagePieces>("pagePieces");
    QTest::addColumn<QByteArray>("text");

    const auto whole = [](int w, int h) { return pagelayouts::initialPieces(QSize(w, h)); };
    // Pixels become points at 72/150: 1275 px is 612 pt and 1650 px is 792 pt. Each line reads
    // page index, x, y, width, height, then a space before the newline.
    QTest::newRow("three untouched pages") << PagePieces{whole(1275, 1650), whole(1275, 1650), whole(1650, 1275)}
                                           << QByteArray("0 0 0 612 792 \n1 0 0 612 792 \n2 0 0 792 612 \n");
    QTest::newRow("one line at half the width, left first")
        << PagePieces{{{QRectF(0, 0, 637.5, 1650), 0}, {QRectF(637.5, 0, 637.5, 1650), 0}}}
        << QByteArray("0 0 0 306 792 \n0 306 0 306 792 \n");
    QTest::newRow("the worked example") << PagePieces{whole(1275, 825)} << QByteArray("0 0 0 612 396 \n");
    // 1 px is 0.48 pt and 2.5 px is 1.2 pt; the width of 1234567 pt prints with six significant
    // digits as 1.23457e+06.
    QTest::newRow("six significant digits, then exponent")
        << PagePieces{{{QRectF(1, 2.5, 1234567 * 150.0 / 72.0, 1), 0}}} << QByteArray("0 0.48 1.2 1.23457e+06 0.48 \n");
    // Page 0 holds only a deleted piece and writes nothing, yet page 1 keeps index 1. Its piece
    // with width and height both zero is dropped, while the zero-width piece 150 px high is still
    // written, as 0 72 0 72.
    QTest::newRow("deleted and empty pieces left out, page index kept")
        << PagePieces{{{QRectF(0, 0, 150, 150), 1}},
                      {{QRectF(0, 0, 0, 0), 0}, {QRectF(0, 150, 0, 150), 0}, {QRectF(0, 0, 150, 150), 0}}}
        << QByteArray("1 0 72 0 72 \n1 0 0 72 72 \n");
    QTest::newRow("every piece deleted") << PagePieces{{{QRectF(0, 0, 10, 10), 1}}} << QByteArray();
    QTest::newRow("no document") << PagePieces{} << QByteArray();
}

void CutRulesTest::cropBoxText()
{
    QFETCH(PagePieces, pagePieces);
    QTEST(cropboxfile::text(pagePieces), "text");
}

void CutRulesTest::cropBoxWriteReplacesAnOldFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("box.txt"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("0 1 2 3 4 \n0 5 6 7 8 \n0 9 9 9 9 \n");
    old.close();

    // An empty string means the write succeeded; the shorter text must fully replace the three
    // longer lines.
    QCOMPARE(cropboxfile::write(path, "0 0 0 612 396 \n"), QString());
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("0 0 0 612 396 \n"));
}

void CutRulesTest::cropBoxWriteReportsWhyItFailed()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A folder in the file's place can neither be removed as a file nor opened.
    const QString path = dir.filePath(QStringLiteral("box.txt"));
    QVERIFY(QDir().mkdir(path));
    QVERIFY(!cropboxfile::write(path, "0 0 0 612 396 \n").isEmpty());
    // A file inside a folder that does not exist cannot be created, so an error message must come
    // back.
    QVERIFY(!cropboxfile::write(dir.filePath(QStringLiteral("missing/box.txt")), "x").isEmpty());
}

// Runs the tests with a QCoreApplication, with no GUI application.
QTEST_GUILESS_MAIN(CutRulesTest)
#include "tst_cutrules.moc"
