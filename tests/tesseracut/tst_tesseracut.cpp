// tessera-cut as a script runs it, on a document of plain, turned and offset
// pages of two sizes: what each option does to the pieces, their order and
// their words; every bad option and bad file with its code and its one line.

#include "cropfixtures.h"
#include "handmadepdf.h"
#include "testpdf.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <poppler-qt6.h>

#include <memory>

namespace {

// Letter paper in PDF points, 72 to the inch: 8.5 by 11 inches. Every page of the four-page
// fixture is drawn at one of these two sizes.
const QSizeF kLetter(612, 792);
// The same two lengths swapped, so that a page turned a quarter and a page drawn landscape show
// the same size.
const QSizeF kLandscape(792, 612);

// Page 1 plain, page 2 turned a quarter clockwise (shown landscape), page 3
// with boxes away from 0,0, page 4 landscape. Each page's four words sit in
// the middle of the quarters of the page as drawn: top-left, top-right,
// bottom-left, bottom-right.
QVector<PageSpec> fourPages()
{
    // The letters a to d stand for pages 1 to 4 in every expected list below, so this order has to
    // stay as it is. The third field moves the page's boxes away from 0,0, as the comment above
    // says.
    return {
        {kLetter, 0, false, false, {"a1", "a2", "a3", "a4"}},
        {kLetter, 90, false, false, {"b1", "b2", "b3", "b4"}},
        {kLetter, 0, true, false, {"c1", "c2", "c3", "c4"}},
        {kLandscape, 0, false, false, {"d1", "d2", "d3", "d4"}},
    };
}

// The words of a page as shown, by quarter: for page 2, turned clockwise,
// the drawn bottom-left word is shown top-left.
QStringList shownQuarters(QChar page)
{
    // For a clockwise quarter turn, the drawn top-left goes to the shown top-right, the top-right
    // to the bottom-right, the bottom-right to the bottom-left and the bottom-left to the
    // top-left. That gives 3, 1, 4, 2 read as shown.
    const QString p(page);
    // Only page 2 of the fixture is turned; every other letter keeps its words in the order they
    // were drawn.
    if (page == QLatin1Char('b'))
        return {p + "3", p + "1", p + "4", p + "2"};
    // Unturned pages show their quarters as drawn: tl, tr, bl, br are the words 1 to 4.
    return {p + "1", p + "2", p + "3", p + "4"};
}

// The expected pages, each as its words sorted and joined: "q" names the
// quarters of a page as shown (tl, tr, bl, br) by their index.
QString piece(QChar page, std::initializer_list<int> quarters)
{
    // Indices name quarters as shown, so for page 'b' index 0 is "b3" and not "b1".
    const QStringList shown = shownQuarters(page);
    QStringList words;
    for (int quarter : quarters)
        words.append(shown.at(quarter));
    // The words are sorted the same way pagesOf sorts a page's words, so text extraction order
    // never matters. For example, piece('b', {0, 2}) gives "b3 b4".
    words.sort();
    // An empty list of quarters gives an empty string, which is what pagesOf gives for a piece
    // with no words.
    return words.join(QLatin1Char(' '));
}
// A vertical cut at half puts tl and bl in the left piece and tr and br in the right one. For page
// 'a' this gives {"a1 a3", "a2 a4"}.
QStringList leftThenRight(QChar page)
{
    // The left piece comes first because that is the default reading order.
    return {piece(page, {0, 2}), piece(page, {1, 3})};
}
// A page left uncut, with all four of its words.
QString whole(QChar page)
{
    // All four quarters, so for 'b' this is "b1 b2 b3 b4", the same as for an unturned page.
    return piece(page, {0, 1, 2, 3});
}

// What a run of the program leaves: its exit code and what it wrote to standard error. Standard
// output is not kept.
struct Run
{
    // -1 stays when the program timed out or crashed. Every check then fails, because the tests
    // expect 0 or a code from 1 to 8.
    int exitCode = -1;
    // Empty on success unless a warning or progress line was written.
    QByteArray standardError;
};

// Runs the built program with the given arguments and feeds standardInput to it. It blocks for up
// to two minutes.
Run tesseraCut(const QStringList &arguments, const QByteArray &standardInput = QByteArray())
{
    // A local QProcess, so each run starts fresh and nothing carries over between runs.
    QProcess process;
    // TESSERA_BIN_DIR is a string literal pasted in front of the program's name.
    process.start(QStringLiteral(TESSERA_BIN_DIR "/tessera-cut"), arguments);
    // The input is written even when it is empty. Only --password-stdin reads it.
    process.write(standardInput);
    // Closing the channel gives the program end of input, so a read from standard input returns
    // instead of waiting for more.
    process.closeWriteChannel();
    // Starts at its defaults, which are what a failed run returns.
    Run run;
    // Both a timeout and a crash count as no result.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    // Taken only after a normal exit, when the code is meaningful.
    run.exitCode = process.exitCode();
    // Failure tests check this for exactly one line starting with "tessera-cut: ".
    run.standardError = process.readAllStandardError();
    return run;
}

// Each page's words, sorted, as "piece" writes them.
QStringList pagesOf(const QString &pdf, const QByteArray &password = QByteArray())
{
    // The password goes in as the user password. The owner password is left empty.
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(pdf, QByteArray(), password);
    // A document that will not load, or that stays locked, reads as this one marker string, which
    // the locked-input test compares against.
    if (!document || document->isLocked())
        return {QStringLiteral("(unreadable)")};
    // One entry per page, in document order, so a piece left out shortens the list.
    QStringList pages;
    // numPages counts the pages as poppler sees them.
    for (int i = 0; i < document->numPages(); ++i) {
        // A page with no words splits into nothing and joins to "", matching piece(page, {}).
        QStringList words = wordsOn(*document->page(i)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Sorting makes the string independent of the order in which poppler returns the words.
        words.sort();
        // The words of one page are joined with single spaces.
        pages.append(words.join(QLatin1Char(' ')));
    }
    // An empty list means the document loaded but had no pages.
    return pages;
}

// A SHA-256 of the file's bytes, used to show that IN is left byte for byte as it was.
QByteArray hashOf(const QString &path)
{
    // The file is only read, never changed.
    QFile file(path);
    // A file that cannot be opened hashes to an empty array. For "missing.pdf" the hashes before
    // and after are both empty, so the check also holds that IN was never created.
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray();
}

} // namespace

// Runs the built tessera-cut as a separate process against documents written in temporary folders,
// and reads back its pieces with poppler.
class TesseraCutTest : public QObject
{
    Q_OBJECT

private slots:
    // Writes the four-page fixture once, before any test runs. Each test copies it or reads it;
    // none writes to it.
    void initTestCase();

    // Qt Test calls each _data function first to build its rows, then runs the test of the same
    // name once per row.
    void optionsShapeThePieces_data();
    // Each row copies the fixture so that a run with OUT equal to IN overwrites only the copy.
    void optionsShapeThePieces();
    // Checks page sizes rather than words, because overlap moves the edges without changing which
    // words a piece holds.
    void overlapGrowsThePiecesAcrossTheCuts();
    // Builds its own landscape spreads instead of using the fixture.
    void suggestCutsEachSpreadAtItsGutter();
    // Rows differ only in the options and the expected order of blocks.
    void suggestReadsAPaperColumnByColumnWithinBands_data();
    // The same two-page paper is written again for every row.
    void suggestReadsAPaperColumnByColumnWithinBands();
    // One row for each kind of --trim box.
    void trimKeepsEveryWordInOnePieceAPage_data();
    // A five-page book with shifting text and a blank last page.
    void trimKeepsEveryWordInOnePieceAPage();
    // A document with a page poppler cannot read, checked by page count, words and sizes.
    void pagesNumberedAsTheWindowNumbersThem();
    // Plan files given as JSON text, with the warning each one should cause.
    void planCutsThePages_data();
    // Runs with --quiet, so standard error holds only the plan's warning.
    void planCutsThePages();
    // Rows give the input kind, the options, the exit code and the start of the reason line.
    void failsWithOneLineAndLeavesTheFilesAlone_data();
    // Each bad run is made with OUT as a new file and, where the folder can be written, with OUT
    // as IN.
    void failsWithOneLineAndLeavesTheFilesAlone();
    // One row reads the password from a file and the other from standard input.
    void lockedInputIsCutLockedAlike_data();
    // The cut stays locked with the same user password.
    void lockedInputIsCutLockedAlike();
    // A 51-page document, long enough for progress lines to appear.
    void progressOnLongDocumentsUnlessQuiet();
    // Reads the usage text, the man page and the README together.
    void helpAndManPageNameTheSameOptions();

private:
    // A plan file in the test's folder, written as a script would write one.
    QString writePlan(const QString &name, const QByteArray &json);

    // Holds the fixture and the plan files for the whole run. It is removed when the test object
    // is destroyed.
    QTemporaryDir m_dir;
    // Set in initTestCase. Tests that need to write copy this file instead of changing it.
    QString m_source;
};

// Called from _data functions, where QVERIFY cannot be used, so a failed write only warns. The row
// that uses the file then fails on its own.
QString TesseraCutTest::writePlan(const QString &name, const QByteArray &json)
{
    // The name is relative to m_dir, which lives as long as the test object and so outlives every
    // row.
    const QString path = m_dir.filePath(name);
    // Used for password files too, not only for plans.
    QFile file(path);
    // A short write counts as a failure, the same as a file that will not open.
    if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size())
        qWarning() << "cannot write" << path;
    // The path is returned even when the write failed.
    return path;
}

// Builds the shared fixture, then checks that it reads as intended before any test relies on it.
void TesseraCutTest::initTestCase()
{
    // Creating the folder can fail; nothing that follows would work without it.
    QVERIFY(m_dir.isValid());
    // Each test that copies this file gets its own temporary folder, so the names never clash.
    m_source = m_dir.filePath(QStringLiteral("four.pdf"));
    // makeQuarterPdf returns an empty string on success, or a message saying what went wrong.
    const QString error = makeQuarterPdf(m_source, fourPages());
    // The message is printed so that a failed fixture explains itself.
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The fixture itself, read as a viewer reads it.
    QCOMPARE(pagesOf(m_source), (QStringList{whole('a'), whole('b'), whole('c'), whole('d')}));
}

// Each row lists, in output order, the words of every page OUT should have.
void TesseraCutTest::optionsShapeThePieces_data()
{
    // The options that follow IN and OUT on the command line.
    QTest::addColumn<QStringList>("options");
    // When true, OUT is the same path as IN and the program writes over its input.
    QTest::addColumn<bool>("outIsIn");
    // One entry per output page, each built by piece, leftThenRight or whole.
    QTest::addColumn<QStringList>("pages");

    // Eight pieces, each page's left half before its right half. Page 2's halves hold its shown
    // words, b1 b3 and b2 b4.
    const QStringList halvesEverywhere
        = leftThenRight('a') + leftThenRight('b') + leftThenRight('c') + leftThenRight('d');
    // A line at 50 percent of each page's width, applied to every page.
    QTest::newRow("vertical 50") << QStringList{"--vertical", "50"} << false << halvesEverywhere;
    // Two columns and one row give the same single line at half the width as --vertical 50.
    QTest::newRow("grid 2x1 is the same") << QStringList{"--grid=2x1"} << false << halvesEverywhere;
    // A repeated --grid replaces the earlier one rather than being added to it.
    QTest::newRow("grid given twice, the last counts")
        << QStringList{"--grid", "2x2", "--grid=2x1"} << false << halvesEverywhere;
    // Two lines at one place give two pieces, not a third piece of zero width.
    QTest::newRow("two lines at one place") << QStringList{"--vertical", "50,50"} << false << halvesEverywhere;
    // The same result must appear when the output replaces the input.
    QTest::newRow("OUT is IN") << QStringList{"--vertical", "50"} << true << halvesEverywhere;
    // The top piece holds tl and tr; for page 'b' that is b3 and b1 as shown.
    QTest::newRow("horizontal 50") << QStringList{"--horizontal", "50"} << false
                                   << QStringList{piece('a', {0, 1}), piece('a', {2, 3}), piece('b', {0, 1}),
                                                  piece('b', {2, 3}), piece('c', {0, 1}), piece('c', {2, 3}),
                                                  piece('d', {0, 1}), piece('d', {2, 3})};
    // --pages limits the lines to page 1, and every other page is copied whole as one piece.
    QTest::newRow("grid 2x2 on page 1, the rest whole")
        << QStringList{"--grid", "2x2", "--pages", "1"} << false
        << QStringList{piece('a', {0}), piece('a', {1}), piece('a', {2}), piece('a', {3}),
                       whole('b'),      whole('c'),      whole('d')};
    // Column by column: tl, bl, then tr, br.
    QTest::newRow("order vertical") << QStringList{"--grid", "2x2", "--pages", "1", "--order", "vertical"} << false
                                    << QStringList{piece('a', {0}), piece('a', {2}), piece('a', {1}), piece('a', {3}),
                                                   whole('b'),      whole('c'),      whole('d')};
    // Row by row from the right: tr, tl, then br, bl.
    QTest::newRow("order right to left") << QStringList{"--grid", "2x2", "--pages", "1", "--order", "rtl"} << false
                                         << QStringList{piece('a', {1}), piece('a', {0}), piece('a', {3}),
                                                        piece('a', {2}), whole('b'),      whole('c'),
                                                        whole('d')};
    // The right column read down, then the left one.
    QTest::newRow("order vertical right to left")
        << QStringList{"--grid", "2x2", "--pages", "1", "--order", "vertical-rtl"} << false
        << QStringList{piece('a', {1}), piece('a', {3}), piece('a', {0}), piece('a', {2}),
                       whole('b'),      whole('c'),      whole('d')};
    // Odd pages are 1 and 3; pages 2 and 4 stay whole.
    QTest::newRow("odd pages") << QStringList{"--vertical", "50", "--pages", "odd"} << false
                               << leftThenRight('a') + QStringList{whole('b')} + leftThenRight('c')
                                      + QStringList{whole('d')};
    // Even pages are 2 and 4.
    QTest::newRow("even pages") << QStringList{"--vertical", "50", "--pages", "even"} << false
                                << QStringList{whole('a')} + leftThenRight('b') + QStringList{whole('c')}
                                       + leftThenRight('d');
    // The list need not be in order: "3,1-2" chooses pages 1, 2 and 3, and page 4 stays whole.
    QTest::newRow("a list") << QStringList{"--vertical", "50", "--pages", "3,1-2"} << false
                            << leftThenRight('a') + leftThenRight('b') + leftThenRight('c') + QStringList{whole('d')};
    // Page 2 is letter drawn but shown landscape: not the size of page 1.
    QTest::newRow("same size only") << QStringList{"--vertical", "50", "--same-size-only"} << false
                                    << leftThenRight('a') + QStringList{whole('b')} + leftThenRight('c')
                                           + QStringList{whole('d')};
    // Page 2 is the first page chosen, so the size to match is its shown landscape size. Page 4
    // matches it and page 3 does not.
    QTest::newRow("same size as the first chosen")
        << QStringList{"--vertical", "50", "--same-size-only", "--pages", "2-4"} << false
        << QStringList{whole('a')} + leftThenRight('b') + QStringList{whole('c')} + leftThenRight('d');
    // PAGE:PIECE counts from 1, and --skip may be given more than once. 1:1 drops page 1's left
    // half, 4:2 drops page 4's right half and 2:2 drops page 2's right half.
    QTest::newRow("skip pieces") << QStringList{"--vertical", "50", "--skip", "1:1,4:2", "--skip", "2:2"} << false
                                 << QStringList{piece('a', {1, 3}), piece('b', {0, 2})} + leftThenRight('c')
                                        + QStringList{piece('d', {0, 2})};
    // In right-to-left order, piece 1 of page 1 is its right half, so skipping it leaves the left
    // half.
    QTest::newRow("skip counts in the chosen order")
        << QStringList{"--vertical", "50", "--order", "rtl", "--skip", "1:1", "--pages", "1"} << false
        << QStringList{piece('a', {0, 2}), whole('b'), whole('c'), whole('d')};
    // Page 2 is not cut, so it has one piece, and skipping that piece drops the page from OUT.
    QTest::newRow("skip a whole page") << QStringList{"--vertical", "50", "--pages", "1", "--skip", "2:1"} << false
                                       << leftThenRight('a') + QStringList{whole('c'), whole('d')};
    // Two columns of three rows, the empty middle row joined across both: in
    // the vertical order it parts the page into bands, read one after the
    // other. Pieces 2 and 5 are the middle row's, numbered before the join.
    QTest::newRow("join a row across the columns")
        << QStringList{"--grid", "2x3", "--pages", "1", "--order", "vertical", "--join", "1:2+5"} << false
        << QStringList{piece('a', {0}), piece('a', {1}), piece('a', {}), piece('a', {2}),
                       piece('a', {3}), whole('b'),      whole('c'),     whole('d')};
    // With a 2x3 grid in vertical-rtl order the right column is numbered 1 to 3 and the left one 4
    // to 6, so 2 and 5 still name the middle row. The --join=VALUE form is read like --join VALUE.
    QTest::newRow("join in the right-to-left columns")
        << QStringList{"--grid", "2x3", "--pages", "1", "--order", "vertical-rtl", "--join=1:2+5"} << false
        << QStringList{piece('a', {1}), piece('a', {0}), piece('a', {}), piece('a', {3}),
                       piece('a', {2}), whole('b'),      whole('c'),     whole('d')};
    // 1:2+1 shows that the pieces may be given in either order. Joining both halves of pages 1 and
    // 4 makes each of them whole again.
    QTest::newRow("join the halves of two pages")
        << QStringList{"--vertical", "50", "--join", "1:2+1,4:1+2"} << false
        << QStringList{whole('a')} + leftThenRight('b') + leftThenRight('c') + QStringList{whole('d')};
    // Pieces 1 and 2 are the top row. Skipping 2 drops the piece it was joined into as well, so
    // only the bottom row is left.
    QTest::newRow("skip a piece joined into another leaves out the whole")
        << QStringList{"--grid", "2x2", "--pages", "1", "--join", "1:1+2", "--skip", "1:2"} << false
        << QStringList{piece('a', {2}), piece('a', {3}), whole('b'), whole('c'), whole('d')};
}

// Every row runs the program once and checks its exit code, its silence, its words and the
// structure of OUT.
void TesseraCutTest::optionsShapeThePieces()
{
    // The options for this row.
    QFETCH(QStringList, options);
    // Whether OUT is IN for this row.
    QFETCH(bool, outIsIn);
    // The expected words of each output page.
    QFETCH(QStringList, pages);

    // A folder per row, so that OUT from one row never shows up in another.
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.pdf"));
    // A copy, so that an OUT-is-IN row overwrites only this row's file.
    QVERIFY(QFile::copy(m_source, in));
    // The same path when the row says OUT is IN.
    const QString out = outIsIn ? in : dir.filePath(QStringLiteral("out.pdf"));

    // IN and OUT always come first, then the row's options.
    const Run run = tesseraCut(QStringList{in, out} + options);

    // On failure, the program's own message is shown.
    QVERIFY2(run.exitCode == 0, run.standardError.constData());
    // Four pages are too few for progress lines, and these options give no warning, so nothing at
    // all may be written.
    QCOMPARE(run.standardError, QByteArray());
    // This checks both the number of pieces and which words each one holds, in order.
    QCOMPARE(pagesOf(out), pages);
    // The test expects qpdfCheckProblems to report nothing for OUT.
    QCOMPARE(qpdfCheckProblems(out), QString());
}

// 5 mm is 14.17 pt on each side of the cut, none at the page's edges.
void TesseraCutTest::overlapGrowsThePiecesAcrossTheCuts()
{
    // OUT is written in a folder of its own.
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.pdf"));
    // Page 1 is cut into three columns, and pages 2 to 4 stay whole, which makes six output pages.
    const Run run = tesseraCut({m_source, out, "--grid", "3x1", "--pages", "1", "--overlap", "5"});
    // The program's message is shown if it fails.
    QVERIFY2(run.exitCode == 0, run.standardError.constData());

    // Loaded without a password, since OUT is not locked.
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(out);
    QVERIFY(document);
    // Three pieces of page 1 plus three whole pages.
    QCOMPARE(document->numPages(), 6);
    // 612 / 3 = 204 pt per column before any overlap.
    const double third = 612.0 / 3;
    // 5 / 25.4 * 72 is about 14.17 pt.
    const double grown = 5 / 25.4 * 72;
    // The outer pieces grow only toward their one cut and the middle piece toward both: about
    // 218.17, 232.35 and 218.17 pt.
    const QList<double> widths = {third + grown, third + 2 * grown, third + grown};
    // Only page 1's three pieces are measured.
    for (int i = 0; i < 3; ++i) {
        // The size of the page as poppler reads it.
        const QSizeF size = document->page(i)->pageSizeF();
        // A tolerance of 0.6 pt allows for rounding in the sizes written.
        QVERIFY2(qAbs(size.width() - widths[i]) < 0.6, qPrintable(QString::number(size.width())));
        // There is no horizontal cut, so the height stays at letter's 792 pt.
        QVERIFY2(qAbs(size.height() - 792) < 0.6, qPrintable(QString::number(size.height())));
    }
}

// A book's spreads: two pages of text on each sheet, the gutter away from the
// middle and in another place on each sheet. --suggest finds each sheet's
// own gutter, and --order rtl reads the right-hand page first.
void TesseraCutTest::suggestCutsEachSpreadAtItsGutter()
{
    // The spreads and their pieces are written here.
    QTemporaryDir dir;
    // The book of spreads written for this test.
    const QString book = dir.filePath(QStringLiteral("book.pdf"));
    // One landscape sheet per spread.
    QList<testpdf::Page> sheets;
    // The expected pieces, in output order.
    QStringList expected;
    // Three sheets, each with its own gutter.
    for (int sheet = 0; sheet < 3; ++sheet) {
        // A white landscape page that starts with no words.
        testpdf::Page spread{kLandscape, {}, Qt::white};
        // The gutter lies at 330, 370 and 410 pt on the three sheets, none of them at the middle,
        // which is 396.
        const double gutter = 330 + 40 * sheet; // the left page's text ends here
        // The words of the left-hand page of this sheet.
        QStringList left;
        // The words of the right-hand page.
        QStringList right;
        // Thirty lines of words on each side.
        for (int line = 0; line < 30; ++line) {
            // The lines run from y 60 to 524.
            const double y = 60 + 16 * line;
            // Names such as "l0x0" tie each word to its sheet and line.
            left.append(QStringLiteral("l%1x%2").arg(sheet).arg(line));
            // The right-hand words follow the same pattern.
            right.append(QStringLiteral("r%1x%2").arg(sheet).arg(line));
            // The left text starts at gutter - 200, so at 130, 170 and 210 pt.
            spread.words.append({left.last(), {gutter - 200, y}});
            // The right text starts at gutter + 90, leaving an empty band between the two pages of
            // each sheet.
            spread.words.append({right.last(), {gutter + 90, y}});
        }
        // The spread is added only once all its words are placed.
        sheets.append(spread);
        // Sorted to match what pagesOf returns.
        left.sort();
        // The right-hand words are sorted the same way.
        right.sort();
        // --order rtl puts the right-hand page of each sheet first.
        expected.append(right.join(QLatin1Char(' ')));
        // Then the left-hand page of the same sheet.
        expected.append(left.join(QLatin1Char(' ')));
    }
    // testpdf::write returns false if the book cannot be written.
    QVERIFY(testpdf::write(book, sheets));
    // The pieces go to a file of their own.
    const QString out = dir.filePath(QStringLiteral("pages.pdf"));

    // No lines are given; --suggest has to find each gutter itself.
    const Run run = tesseraCut({book, out, "--suggest", "--order", "rtl"});

    // The program's message is shown if it fails.
    QVERIFY2(run.exitCode == 0, run.standardError.constData());
    // Six pieces, two per sheet, each holding only its own page's words.
    QCOMPARE(pagesOf(out), expected);
}

// A paper's page: a running head, a title across both columns, columns, an
// equation across them, columns again and a page number; and a page of one
// column with a running head and a table. Each block's words, sorted.
struct Paper
{
    // Page 1: a running head, a title, two bands of two columns, an equation between the bands and
    // a page number.
    testpdf::Page titled{kLetter, {}, Qt::white};
    // Page 2: one column of text with a table in the middle.
    testpdf::Page oneColumn{kLetter, {}, Qt::white};
    // Each holds one expected piece's words, sorted and joined by spaces.
    QString title, topLeft, topRight, equation, bottomLeft, bottomRight, wholePage;
};

// A line of set text: `count` words of varied lengths, so that the spaces
// between them do not line up from line to line as a table's columns do.
QStringList textLine(QChar column, int line, int count)
{
    // Word names such as "k3w1" say the column, the line and the place. Each is followed by zero
    // to three x's, so that lengths vary from word to word.
    QStringList words;
    // `count` words to a line.
    for (int word = 0; word < count; ++word)
        words.append(QStringLiteral("%1%2w%3").arg(column).arg(line).arg(word)
                     + QString(int((quint32(line * 31 + word * 17) * 2654435761u) >> 28) % 4, QLatin1Char('x')));
    // The words are returned separately; callers join them to place them as one line.
    return words;
}

// Builds both pages and records, for every block, the words its piece should hold.
Paper paper()
{
    // The paper's two pages and its expected blocks.
    Paper paper;
    // The running head at y 30 is counted with the title, so the two are expected in one piece.
    QStringList title{QStringLiteral("Journal")};
    // The head starts at the left margin.
    paper.titled.words.append({title.first(), {72, 30}});
    // Seven title words.
    for (int i = 0; i < 7; ++i) {
        // Named heading0 to heading6.
        title.append(QStringLiteral("heading%1").arg(i));
        // The title words at y 80 run from x 100 to 460, across where the gutter lies lower down.
        paper.titled.words.append({title.last(), {100.0 + 60 * i, 80}});
    }
    // Index 2 * band + side: 0 is the top-left column, 1 the top-right, 2 the bottom-left and 3
    // the bottom-right.
    QStringList columns[4];
    // Two bands, one above the equation and one below it.
    for (int band = 0; band < 2; ++band) {
        // Fourteen lines to each column.
        for (int line = 0; line < 14; ++line) {
            // The top band runs from y 130 to 338 and the bottom one from 400 to 608, leaving the
            // equation at 370 between them.
            const double y = (band == 0 ? 130 : 400) + 16 * line;
            // side 0 is the left column and side 1 the right one.
            for (int side = 0; side < 2; ++side) {
                // The columns are lettered k, l, m and n in the order of the index above.
                const QStringList words = textLine(QChar(u'k' + 2 * band + side), line, 3);
                // These words are kept for the expected block.
                columns[2 * band + side] += words;
                // Each line is placed as one string, the left column at x 72 and the right column
                // at x 300.
                paper.titled.words.append({words.join(QLatin1Char(' ')), {side == 0 ? 72.0 : 300.0, y}});
            }
        }
    }
    // The page number "17" at x 500 sits under the right column, so it is expected in the
    // bottom-right piece.
    columns[3].append(QStringLiteral("17"));
    // Placed at y 760, below the last line of the columns.
    paper.titled.words.append({columns[3].last(), {500, 760}});
    // Five equation words.
    QStringList equation;
    // Named equation0 to equation4.
    for (int i = 0; i < 5; ++i)
        equation.append(QStringLiteral("equation%1").arg(i));
    // The equation is placed as one string at y 370, between the bands.
    paper.titled.words.append({equation.join(QLatin1Char(' ')), {120, 370}});
    // A table of four columns among lines of text.
    QStringList whole{QStringLiteral("Chapter")};
    // The second page's head at y 30 is expected to stay in the page's single piece.
    paper.oneColumn.words.append({whole.first(), {72, 30}});
    // Thirty lines of text from y 80 down.
    for (int line = 0; line < 30; ++line) {
        // Sixteen points between lines.
        const double y = 80.0 + 16 * line;
        if (line >= 12 && line < 18) {
            // Four cells to a row.
            for (int cell = 0; cell < 4; ++cell) {
                // Cells are named by row and column.
                whole.append(QStringLiteral("t%1c%2").arg(line).arg(cell));
                // Each cell is placed on its own.
                paper.oneColumn.words.append({whole.last(), {90.0 + 120 * cell, y}});
            }
            // A table row has no text line.
            continue;
        }
        // Ordinary lines have eight words and start at x 72.
        const QStringList words = textLine(QLatin1Char('s'), line, 8);
        // Every word of the page goes into the one expected block.
        whole += words;
        // The line is placed as one string.
        paper.oneColumn.words.append({words.join(QLatin1Char(' ')), {72, y}});
    }
    // Takes its list by value, so sorting does not change the caller's list.
    auto sorted = [](QStringList words) {
        // Sorted as pagesOf sorts.
        words.sort();
        // Joined by spaces as pagesOf joins.
        return words.join(QLatin1Char(' '));
    };
    // The head and the title as one piece.
    paper.title = sorted(title);
    // The top band's left column.
    paper.topLeft = sorted(columns[0]);
    // The top band's right column.
    paper.topRight = sorted(columns[1]);
    // The equation as one piece.
    paper.equation = sorted(equation);
    // The bottom band's left column.
    paper.bottomLeft = sorted(columns[2]);
    // The bottom band's right column, with the page number.
    paper.bottomRight = sorted(columns[3]);
    // The whole second page.
    paper.wholePage = sorted(whole);
    // Seven blocks in all, six on the first page and one on the second.
    return paper;
}

// Rows give the options after IN and OUT and the expected blocks in output order.
void TesseraCutTest::suggestReadsAPaperColumnByColumnWithinBands_data()
{
    // The options for this row.
    QTest::addColumn<QStringList>("options");
    // The expected blocks, in output order.
    QTest::addColumn<QStringList>("expected");
    // Built only to name the expected blocks.
    const Paper p = paper();
    // Left to right: title, the top band's columns, equation, the bottom band's columns, then the
    // one-column page.
    QTest::newRow("read from the left") << QStringList{"--suggest"}
                                        << QStringList{p.title,      p.topLeft,     p.topRight, p.equation,
                                                       p.bottomLeft, p.bottomRight, p.wholePage};
    // Right to left swaps the columns within each band; the title, the equation and page 2 do not
    // move.
    QTest::newRow("read from the right") << QStringList{"--suggest", "--order", "rtl"}
                                         << QStringList{p.title,       p.topRight,   p.topLeft,  p.equation,
                                                        p.bottomRight, p.bottomLeft, p.wholePage};
    // Pieces 2 and 3, the columns under the title, joined by hand: one piece
    // across the page, the suggested joins kept.
    QStringList joined{p.topLeft, p.topRight};
    // Joining and splitting merges the two columns' words into one list, which is then sorted as
    // pagesOf sorts a single piece.
    joined = joined.join(QLatin1Char(' ')).split(QLatin1Char(' '));
    // Sorted to match the joined piece.
    joined.sort();
    // Pieces 2 and 3 are numbered as the left-to-right suggestion numbers them. The other pieces
    // are the suggestion's own.
    QTest::newRow("two columns joined by hand")
        << QStringList{"--suggest", "--join", "1:2+3"}
        << QStringList{p.title, joined.join(QLatin1Char(' ')), p.equation, p.bottomLeft, p.bottomRight, p.wholePage};
}

// --suggest cuts a paper's page as its reader reads it: the title and the
// equation each one piece across the gutter, the columns above and below
// the equation each read down before the next; the running head goes with
// the title and the page number with its column; the page of one column
// stays whole.
void TesseraCutTest::suggestReadsAPaperColumnByColumnWithinBands()
{
    // The options for this row.
    QFETCH(QStringList, options);
    // The expected blocks, in output order.
    QFETCH(QStringList, expected);
    // A folder per row.
    QTemporaryDir dir;
    // The paper written for this row.
    const QString in = dir.filePath(QStringLiteral("paper.pdf"));
    // The same paper every row builds.
    const Paper p = paper();
    // Page 1 is the paper page and page 2 the one-column page.
    QVERIFY(testpdf::write(in, {p.titled, p.oneColumn}));
    // The pieces go to a file of their own.
    const QString out = dir.filePath(QStringLiteral("pieces.pdf"));

    // IN and OUT first, then the row's options.
    const Run run = tesseraCut(QStringList{in, out} + options);

    // The program's message is shown if it fails.
    QVERIFY2(run.exitCode == 0, run.standardError.constData());
    // Only the words and the order of the pieces are checked, not their sizes.
    QCOMPARE(pagesOf(out), expected);
}

// oddPagesAlike says whether pages 1 and 3, and pages 2 and 4, must come out at exactly the same
// sizes.
void TesseraCutTest::trimKeepsEveryWordInOnePieceAPage_data()
{
    // The value given to --trim.
    QTest::addColumn<QString>("boxes");
    // True when boxes are shared across pages.
    QTest::addColumn<bool>("oddPagesAlike");
    // Each page gets its own box; the test expects the odd-page and even-page sizes not to match
    // pairwise.
    QTest::newRow("each") << "each" << false;
    // One box for the odd pages and one for the even ones.
    QTest::newRow("odd-even") << "odd-even" << true;
    // One box for every page.
    QTest::newRow("all") << "all" << true;
}

// A book whose text block sits further right on odd pages than on even
// ones, and moves a little on each, and a blank last page.
void TesseraCutTest::trimKeepsEveryWordInOnePieceAPage()
{
    // The kind of trim for this row.
    QFETCH(QString, boxes);
    // Whether the pairs of sizes must match.
    QFETCH(bool, oddPagesAlike);
    // A folder per row.
    QTemporaryDir dir;
    // The book written for this row.
    const QString book = dir.filePath(QStringLiteral("book.pdf"));
    // The book's pages, in order.
    QList<testpdf::Page> pages;
    // Four pages with text, then a blank one.
    for (int page = 1; page <= 4; ++page) {
        // A white letter page that starts with no words.
        testpdf::Page text{kLetter, {}, Qt::white};
        // The left edges fall at 146, 102, 158 and 114 pt for pages 1 to 4.
        const double left = (page % 2 ? 140 : 90) + 6 * page;
        // Twenty lines from y 120 to 576, each shifted right by 0, 9 or 18 pt in turn.
        for (int line = 0; line < 20; ++line)
            text.words.append(
                {QStringLiteral("p%1w%2").arg(page).arg(line), {left + 9 * (line % 3), 120.0 + 24 * line}});
        // Each page is added once its words are placed.
        pages.append(text);
    }
    // A blank fifth page, with no words to trim to.
    pages.append(testpdf::Page{kLetter, {}, Qt::white});
    // testpdf::write returns false if the book cannot be written.
    QVERIFY(testpdf::write(book, pages));
    // The trimmed pieces go to a file of their own.
    const QString out = dir.filePath(QStringLiteral("trimmed.pdf"));

    // A kept margin of 3 mm around the text.
    const Run run = tesseraCut({book, out, "--trim", boxes, "--keep-margin", "3"});

    // The program's message is shown if it fails.
    QVERIFY2(run.exitCode == 0, run.standardError.constData());
    // One piece a page, with all of the page's words.
    QCOMPARE(pagesOf(out), pagesOf(book));
    // Loaded again to read the sizes of the pieces.
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(out);
    // OUT must load.
    QVERIFY(document);
    // The sizes of the four pages with text.
    QList<QSizeF> sizes;
    // The blank fifth page is checked on its own below.
    for (int i = 0; i < 4; ++i) {
        // Kept for the comparisons of pairs at the end.
        sizes.append(document->page(i)->pageSizeF());
        // Every text page must shrink well below 612 x 792; a failure names the page.
        QVERIFY2(sizes[i].width() < 400 && sizes[i].height() < 650, qPrintable(QString::number(i + 1)));
    }
    // The blank page has no text to trim to and keeps its full letter size.
    QCOMPARE(document->page(4)->pageSizeF(), kLetter);
    // The pairs of sizes match exactly for odd-even and all, and not for each.
    QCOMPARE(sizes[0] == sizes[2] && sizes[1] == sizes[3], oddPagesAlike);
}

// Page 2 is no page at all: poppler passes over it and would show page 3 in
// its place, the window shows it blank in page 1's size. The cut follows the
// window: page 2 cut as the blank page shown, page 3 as the landscape page
// it is.
void TesseraCutTest::pagesNumberedAsTheWindowNumbersThem()
{
    // A folder of its own.
    QTemporaryDir dir;
    // A space in the file name is passed to the program as part of a single argument.
    const QString in = dir.filePath(QStringLiteral("page two broken.pdf"));
    // Page 2's size is never used, since that page is broken.
    const QList<QSizeF> sizes{{1300, 650}, kLetter, {900, 650}, kLetter};
    // The last argument breaks page 2, the only page whose word "beta" is expected nowhere in OUT.
    QVERIFY(handmadepdf::write(in, handmadepdf::integerPage({"alpha", "beta", "gamma", "delta"}, sizes, 2)));
    // The pieces go to a file of their own.
    const QString out = dir.filePath(QStringLiteral("out.pdf"));

    // Every page is cut in half, including the blank one.
    const Run run = tesseraCut({in, out, "--vertical", "50"});

    // The program's message is shown if it fails.
    QVERIFY2(run.exitCode == 0, run.standardError.constData());
    // The broken page gives no warning.
    QCOMPARE(run.standardError, QByteArray());
    // Eight pieces: alpha on page 1's left half, page 2's two blank halves, gamma on page 3's left
    // half and delta on page 4's left half.
    QCOMPARE(pagesOf(out), (QStringList{"alpha", "", "", "", "gamma", "", "delta", ""}));
    // Loaded again to read the sizes of the pieces.
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(out);
    // OUT must load.
    QVERIFY(document);
    // Halves of the page images, so to within a pixel (0.48 pt) of halves of the pages.
    const QList<QSizeF> halves{{650, 650}, {650, 650}, {650, 650}, {650, 650},
                               {450, 650}, {450, 650}, {306, 792}, {306, 792}};
    // Each of the eight pieces is measured.
    for (int i = 0; i < halves.size(); ++i) {
        // The size as poppler reads it.
        const QSizeF size = document->page(i)->pageSizeF();
        // A failure prints the page number and the size found.
        QVERIFY2(qAbs(size.width() - halves.at(i).width()) < 0.48 && qAbs(size.height() - halves.at(i).height()) < 0.48,
                 qPrintable(QStringLiteral("page %1: %2 x %3").arg(i + 1).arg(size.width()).arg(size.height())));
    }
}

// A plan file as a script might write one, laid over the four pages: pages
// past the plan's stay whole, a plan's pages past the document's are not
// used, and either is said in one warning.
void TesseraCutTest::planCutsThePages_data()
{
    // Each row is a plan file's text.
    QTest::addColumn<QByteArray>("json");
    // The expected words of each output page.
    QTest::addColumn<QStringList>("pages");
    // The exact standard error, empty when the plan fits the document.
    QTest::addColumn<QByteArray>("warning");

    // Plan lines are fractions of the page, 0.5 for half, not percentages as on the command line.
    QTest::newRow("every page") << QByteArray(R"({"format": "tessera-cut-plan", "version": 1, "pages": [
        {"vertical": [0.5]}, {"vertical": [0.5]}, {"vertical": [0.5]}, {"vertical": [0.5]}]})")
                                << leftThenRight('a') + leftThenRight('b') + leftThenRight('c') + leftThenRight('d')
                                << QByteArray();
    // The top-level order applies to every page that gives none; page 2 gives rtl. In these rows,
    // [1, 2] leaves out the bottom-left quarter and [1, 1] the left half.
    QTest::newRow("orders and pieces left out")
        << QByteArray(R"({"format": "tessera-cut-plan", "version": 1, "order": "vertical", "pages": [
        {"vertical": [0.5], "horizontal": [0.5], "deleted": [[1, 2]]},
        {"vertical": [0.5], "horizontal": [0.5], "order": "rtl"},
        {"horizontal": [0.5]}, {}]})")
        << QStringList{piece('a', {0}), piece('a', {1}), piece('a', {3}),    piece('b', {1}),    piece('b', {0}),
                       piece('b', {3}), piece('b', {2}), piece('c', {0, 1}), piece('c', {2, 3}), whole('d')}
        << QByteArray();
    // The plan covers only page 1, so pages 2 to 4 stay whole and the warning says so.
    QTest::newRow("shorter plan") << QByteArray(R"({"format": "tessera-cut-plan", "version": 1, "pages": [
        {"vertical": [0.5], "deleted": [[1, 1]]}]})")
                                  << QStringList{piece('a', {1, 3}), whole('b'), whole('c'), whole('d')}
                                  << QByteArray("tessera-cut: warning: the plan has 1 page(s) and the document 4: "
                                                "the last 3 stay whole\n");
    // Six plan pages for four document pages: the last two are dropped with a warning, and page 4
    // follows the fourth plan page.
    QTest::newRow("longer plan") << QByteArray(R"({"format": "tessera-cut-plan", "version": 1, "pages": [
        {}, {}, {}, {"vertical": [0.5]}, {"vertical": [0.5]}, {"vertical": [0.5]}]})")
                                 << QStringList{whole('a'), whole('b'), whole('c')} + leftThenRight('d')
                                 << QByteArray("tessera-cut: warning: the plan has 6 page(s) and the document 4: "
                                               "the plan's last 2 are not used\n");
}

// Writes the row's plan and cuts the shared fixture with it.
void TesseraCutTest::planCutsThePages()
{
    // The plan's text.
    QFETCH(QByteArray, json);
    // The expected words of each output page.
    QFETCH(QStringList, pages);
    // The expected warning, or nothing.
    QFETCH(QByteArray, warning);
    // A folder per row.
    QTemporaryDir dir;
    // The plan file for this row.
    const QString plan = dir.filePath(QStringLiteral("scans.tessera-plan.json"));
    // The plan is written as given, with no checks on its content.
    QFile file(plan);
    // The file must open for writing.
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Written as given.
    file.write(json);
    // Closed before the program reads it, so all of it is on disk.
    file.close();
    // The pieces go to a file of their own.
    const QString out = dir.filePath(QStringLiteral("out.pdf"));

    // --quiet leaves only the plan's warning on standard error.
    const Run run = tesseraCut({m_source, out, "--plan", plan, "--quiet"});

    // A plan that does not fit the document still succeeds.
    QVERIFY2(run.exitCode == 0, run.standardError.constData());
    // The warning must match exactly, newline included.
    QCOMPARE(run.standardError, warning);
    // The words of every output page, in order.
    QCOMPARE(pagesOf(out), pages);
}

// Exit codes used here: 1 for bad options, 2 file not found, 3 not a PDF, 4 damaged or not
// cuttable, 5 password, 7 no pieces left, 8 OUT cannot be written.
void TesseraCutTest::failsWithOneLineAndLeavesTheFilesAlone_data()
{
    // Any other name is created as the branches of the test lay out, or not at all.
    QTest::addColumn<QString>("input"); // a name in the test's folder; "four" is the fixture
    // The options after IN and OUT.
    QTest::addColumn<QStringList>("options");
    // The code the program must exit with.
    QTest::addColumn<int>("exitCode");
    // Only the start of the reason is checked, so reasons ending in ": " leave the rest of the
    // line open.
    QTest::addColumn<QString>("reason");

    // Lines that are valid on their own, so the failure comes from the input.
    const QStringList half{"--vertical", "50"};
    // No branch of the test creates this file.
    QTest::newRow("file not found") << "missing.pdf" << half << 2 << "file not found: ";
    // A text file, not a PDF.
    QTest::newRow("not a PDF") << "letter.txt" << half << 3 << "not a PDF: ";
    // A PDF header with no objects.
    QTest::newRow("damaged") << "damaged.pdf" << half << 4 << "damaged";
    // "{IN}" stands for the input's path.
    QTest::newRow("password missing") << "locked.pdf" << half << 5 << "{IN}: needs a password\n";
    // A plan file is not needed here; writePlan writes the wrong password to a file.
    const QString wrong = writePlan("wrong password.txt", "not the password\n");
    // The password read from the file does not open the document.
    QTest::newRow("password wrong") << "locked.pdf" << half + QStringList{"--password-file", wrong} << 5
                                    << "{IN}: wrong password\n";
    // This path is never written.
    const QString noFile = m_dir.filePath(QStringLiteral("no password.txt"));
    // A password file that cannot be read is an option error, code 1, not a password error.
    QTest::newRow("password file missing") << "locked.pdf" << half + QStringList{"--password-file", noFile} << 1
                                           << QStringLiteral("--password-file %1: ").arg(noFile);
    // Both ways of giving a password at once.
    QTest::newRow("password from two places")
        << "locked.pdf" << half + QStringList{"--password-stdin", "--password-file", wrong} << 1
        << "give --password-file or --password-stdin, not both";
    // A document whose page count reads short by one.
    QTest::newRow("viewed but not cut") << "short count.pdf" << half << 4
                                        << "the document can be viewed but not cut: it reads as 3 pages for "
                                           "cutting, not as the 2 shown";
    // Choosing pages without any lines leaves nothing to cut along.
    QTest::newRow("no lines") << "four" << QStringList{"--pages", "1"} << 1 << "nothing to cut along";
    // 100 itself is rejected, as are values below 0.
    QTest::newRow("percent out of the page") << "four" << QStringList{"--vertical", "20,100"} << 1
                                             << "--vertical 20,100: 100 is not between 0 and 100 percent";
    // A word in place of a number.
    QTest::newRow("percent not a number")
        << "four" << QStringList{"--horizontal", "half"} << 1 << "--horizontal half: \"half\" is not a number";
    // A grid with no rows.
    QTest::newRow("grid without rows") << "four" << QStringList{"--grid", "2x0"} << 1 << "--grid 2x0: ";
    // A grid comes with its own lines, so --vertical is refused.
    QTest::newRow("grid with lines") << "four" << QStringList{"--grid", "2x1", "--vertical", "30"} << 1
                                     << "--grid makes its own lines";
    // --suggest finds its own lines, so --grid is refused.
    QTest::newRow("suggest with lines") << "four" << QStringList{"--suggest", "--grid", "2x1"} << 1
                                        << "--suggest finds each page's lines";
    // Only each, odd-even and all are known kinds.
    QTest::newRow("trim of no known kind")
        << "four" << QStringList{"--trim", "both"} << 1 << "--trim both: not each, odd-even or all";
    // A trim places its own lines.
    QTest::newRow("trim with lines") << "four" << QStringList{"--trim", "each", "--vertical", "50"} << 1
                                     << "--trim places each page's lines";
    // 21 is past the 20 mm limit.
    QTest::newRow("keep margin past the window's box") << "four" << QStringList{"--trim", "all", "--keep-margin", "21"}
                                                       << 1 << "--keep-margin 21: not a length from 0 to 20 mm";
    // --keep-margin without --trim.
    QTest::newRow("keep margin without trim") << "four" << QStringList{"--vertical", "50", "--keep-margin", "2"} << 1
                                              << "--keep-margin is the margin a trim keeps";
    // An order the program does not know.
    QTest::newRow("unknown order") << "four" << QStringList{"--vertical", "50", "--order", "diagonal"} << 1
                                   << "--order diagonal: ";
    // Page 9 of four pages.
    QTest::newRow("page past the end") << "four" << QStringList{"--vertical", "50", "--pages", "2,9"} << 1
                                       << "--pages 2,9: the document has 4 page(s)";
    // 99999999999 does not fit an int, yet it is reported as past the end, like page 9, and not as
    // a bad number.
    QTest::newRow("page past an int") << "four" << QStringList{"--vertical", "50", "--pages", "1-3,3-99999999999"} << 1
                                      << "--pages 1-3,3-99999999999: the document has 4 page(s)";
    // Twenty nines are past even 64 bits and are reported the same way.
    QTest::newRow("page past any integer")
        << "four" << QStringList{"--vertical", "50", "--pages", "99999999999999999999"} << 1
        << "--pages 99999999999999999999: the document has 4 page(s)";
    // A range whose start is after its end.
    QTest::newRow("page range backwards") << "four" << QStringList{"--vertical", "50", "--pages", "3-1"} << 1
                                          << "--pages 3-1: the range 3-1 runs backwards";
    // Pages count from 1.
    QTest::newRow("page zero") << "four" << QStringList{"--vertical", "50", "--pages", "0"} << 1
                               << "--pages 0: pages are numbered from 1";
    // A word in place of a page number.
    QTest::newRow("page words") << "four" << QStringList{"--vertical", "50", "--pages", "first"} << 1
                                << "--pages first: ";
    // A negative overlap.
    QTest::newRow("negative overlap") << "four" << QStringList{"--vertical", "50", "--overlap", "-1"} << 1
                                      << "--overlap -1: ";
    // 25 is past the 20 mm limit, the same bound as --keep-margin.
    QTest::newRow("overlap past the window's box") << "four" << QStringList{"--grid", "2x1", "--overlap", "25"} << 1
                                                   << "--overlap 25: not a length from 0 to 20 mm";
    // Page 1 has only two halves.
    QTest::newRow("skip a piece that is not there")
        << "four" << QStringList{"--vertical", "50", "--skip", "1:3"} << 1 << "--skip 1:3: page 1 has 2 piece(s)";
    // Page 5 of four pages.
    QTest::newRow("skip on a page past the end")
        << "four" << QStringList{"--vertical", "50", "--skip", "5:1"} << 1 << "--skip 5:1: the document has 4";
    // A range in place of PAGE:PIECE.
    QTest::newRow("skip not PAGE:PIECE") << "four" << QStringList{"--vertical", "50", "--skip", "1-2"} << 1
                                         << "--skip 1-2: ";
    // Piece 3 of two halves.
    QTest::newRow("join a piece that is not there")
        << "four" << QStringList{"--vertical", "50", "--join", "1:1+3"} << 1 << "--join 1:1+3: page 1 has 2 piece(s)";
    // Page 5 of four pages.
    QTest::newRow("join on a page past the end")
        << "four" << QStringList{"--vertical", "50", "--join", "5:1+2"} << 1 << "--join 5:1+2: the document has 4";
    // A single piece, with no + B.
    QTest::newRow("join not PAGE:A+B") << "four" << QStringList{"--vertical", "50", "--join", "1:1"} << 1
                                       << "--join 1:1: \"1:1\" is not PAGE:A+B";
    // With --pages 1, pages 2 to 4 stay whole with one piece each, so 2:1, 3:1 and 4:1 drop them
    // and 1:1, 1:2 drop page 1's halves. That gives code 7, not 1.
    QTest::newRow("every piece skipped") << "four" << QStringList{"--vertical", "50",     "--pages",
                                                                  "1",          "--skip", "1:1,1:2,2:1,3:1,4:1"}
                                         << 7 << "no pieces left";
    // A valid plan, used with options that a plan replaces.
    const QString plan = writePlan("halves.json", R"({"format": "tessera-cut-plan", "version": 1,
                                                       "pages": [{"vertical": [0.5]}]})");
    // A plan with a --vertical line.
    QTest::newRow("plan with lines") << "four" << QStringList{"--plan", plan, "--vertical", "50"} << 1
                                     << "--plan holds the lines, the order, the pieces left out and the overlap: "
                                        "give it without --vertical";
    // The option may come before --plan and is still refused.
    QTest::newRow("plan with an order") << "four" << QStringList{"--order", "rtl", "--plan", plan} << 1
                                        << "--plan holds the lines";
    // Cut off mid-key, so it cannot be parsed.
    const QString damaged = writePlan("damaged.json", R"({"format": "tessera-cut-plan", "version": 1, "pag)");
    // Text that is not JSON.
    QTest::newRow("damaged plan") << "four" << QStringList{"--plan", damaged} << 1
                                  << QStringLiteral("--plan %1: it is not JSON").arg(damaged);
    // Version 3 is refused with a reason naming the version.
    const QString newer = writePlan("newer.json", R"({"format": "tessera-cut-plan", "version": 3, "pages": [{}]})");
    // A plan of a newer version.
    QTest::newRow("plan of a newer version")
        << "four" << QStringList{"--plan", newer} << 1
        << QStringLiteral("--plan %1: it is a plan of version 3, made by a newer Tessera").arg(newer);
    // This path is never written.
    const QString missing = m_dir.filePath(QStringLiteral("missing.json"));
    // A plan file that cannot be read.
    QTest::newRow("plan file missing") << "four" << QStringList{"--plan", missing} << 1
                                       << QStringLiteral("--plan %1: ").arg(missing);
    // The plan covers every page, and each page has a single piece, which is left out.
    const QString nothingLeft = writePlan("nothing left.json", R"({"format": "tessera-cut-plan", "version": 1,
        "pages": [{"deleted": [[1, 1]]}, {"deleted": [[1, 1]]}, {"deleted": [[1, 1]]}, {"deleted": [[1, 1]]}]})");
    // Code 7, with a reason naming the plan.
    QTest::newRow("plan leaving out every piece")
        << "four" << QStringList{"--plan", nothingLeft} << 7 << "no pieces left: the plan leaves out every piece";
    // An option the program does not know.
    QTest::newRow("unknown option") << "four" << QStringList{"--vertical", "50", "--landscape"} << 1
                                    << "unknown option --landscape";
    // The last option lacks its value.
    QTest::newRow("value missing") << "four" << QStringList{"--vertical"} << 1 << "--vertical needs a value";
    // The marker is removed before the run and points OUT into a folder that does not exist.
    QTest::newRow("OUT cannot be written")
        << "four" << QStringList{"--vertical", "50", "--out-folder-missing"} << 8 << "cannot write ";
}

// On failure: the code, one line "tessera-cut: <reason>", no OUT, and IN as
// it was, also when OUT is IN.
void TesseraCutTest::failsWithOneLineAndLeavesTheFilesAlone()
{
    // The name of the input for this row.
    QFETCH(QString, input);
    // Copied, because a marker is taken out of it below.
    QFETCH(QStringList, options);
    // The code the program must exit with.
    QFETCH(int, exitCode);
    // Edited below to put in IN's path.
    QFETCH(QString, reason);

    // A folder per row; the whole folder is listed before and after each run.
    QTemporaryDir dir;
    // "four" becomes four.pdf; any other name is used as it is.
    const QString in = dir.filePath(input == QLatin1String("four") ? QStringLiteral("four.pdf") : input);
    // Done after the path is known, since the reason quotes it.
    reason.replace(QLatin1String("{IN}"), in);
    // "missing.pdf" matches no branch, so that file never exists.
    if (input == QLatin1String("four")) {
        // A copy of the shared fixture.
        QVERIFY(QFile::copy(m_source, in));
    } else if (input == QLatin1String("letter.txt")) {
        // A few bytes of plain text.
        QFile text(in);
        // The file must open for writing.
        QVERIFY(text.open(QIODevice::WriteOnly));
        // Plain text that does not start like a PDF.
        text.write("Dear reader,\n");
    } else if (input == QLatin1String("damaged.pdf")) {
        // A file that starts like a PDF.
        QFile damaged(in);
        // The file must open for writing.
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        // A PDF header and end marker with no objects between them.
        damaged.write("%PDF-1.7\n\x01\x02garbage without objects\n%%EOF\n");
    } else if (input == QLatin1String("short count.pdf")) {
        // handmadepdf::write returns false if the file cannot be written.
        QVERIFY(handmadepdf::write(in, handmadepdf::countShortByOne({"alpha", "beta", "gamma"})));
    } else if (input == QLatin1String("locked.pdf")) {
        // qpdf reads this unlocked copy and writes the locked file at IN's path.
        QVERIFY(QFile::copy(m_source, dir.filePath(QStringLiteral("plain.pdf"))));
        // 256-bit encryption with "user" as the user password and "owner" as the owner password.
        QCOMPARE(QProcess::execute(QStringLiteral("qpdf"), {"--encrypt", "user", "owner", "256", "--",
                                                            dir.filePath(QStringLiteral("plain.pdf")), in}),
                 0);
    }
    // The default OUT, beside IN.
    QString out = dir.filePath(QStringLiteral("out.pdf"));
    // removeAll returns how many markers it took out, so this both detects and strips the marker.
    if (options.removeAll(QStringLiteral("--out-folder-missing")) > 0)
        out = dir.filePath(QStringLiteral("no such folder/out.pdf"));
    // The hash of IN before any run.
    const QByteArray before = hashOf(in);
    // Hidden files are listed too, so a temporary file left behind would show.
    const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);

    // IN's own folder can be written: OUT = IN fails only for the other reasons.
    const QStringList targets = exitCode == 8 ? QStringList{out} : QStringList{out, in};
    // Each target gets its own run.
    for (const QString &target : targets) {
        // IN first, then the target, then the row's options.
        const Run run = tesseraCut(QStringList{in, target} + options);
        // The code must match for both targets.
        QCOMPARE(run.exitCode, exitCode);
        // The message starts with the program's name, then the reason.
        QVERIFY2(run.standardError.startsWith("tessera-cut: " + reason.toUtf8()), run.standardError.constData());
        // Exactly one line, ending in a newline.
        QCOMPARE(run.standardError.count('\n'), 1);
        // IN's bytes are unchanged, even when it was the target.
        QCOMPARE(hashOf(in), before);
        // No OUT, and no temporary file left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), filesBefore);
    }
}

// Each row says where the password comes from and which password it is.
void TesseraCutTest::lockedInputIsCutLockedAlike_data()
{
    // True to give the password on standard input.
    QTest::addColumn<bool>("fromStandardInput");
    // The password to give.
    QTest::addColumn<QByteArray>("password");
    // Either password opens the input.
    QTest::newRow("user password from a file") << false << QByteArray("user pass");
    // The owner password also works, on the other channel.
    QTest::newRow("owner password on standard input") << true << QByteArray("owner pass");
}

// The cut opens with the source's user password and not without, and the
// password is the first line of what is given, not the newline after it.
void TesseraCutTest::lockedInputIsCutLockedAlike()
{
    // Where the password comes from.
    QFETCH(bool, fromStandardInput);
    // The password given.
    QFETCH(QByteArray, password);
    // A folder per row.
    QTemporaryDir dir;
    // The input, locked below.
    const QString in = dir.filePath(QStringLiteral("locked.pdf"));
    // A copy of the fixture.
    QVERIFY(QFile::copy(m_source, in));
    // The source is locked with AES-128, with both a user and an owner password.
    QCOMPARE(protectPdf(in, {Protection::Method::Aes128, "user pass", "owner pass", false}), QString());
    // The pieces go to a file of their own.
    const QString out = dir.filePath(QStringLiteral("out.pdf"));
    // The password file is written in both rows; only the file row passes its path.
    const QString passwordFile = dir.filePath(QStringLiteral("password.txt"));
    // The password, followed by a newline.
    QFile file(passwordFile);
    // The file must open for writing.
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The trailing newline must be dropped, or neither password would match.
    file.write(password + "\n");
    // Closed so the program reads all of it.
    file.close();

    // --quiet keeps progress and other lines out of the checks.
    const QStringList arguments = {in, out, "--vertical", "50", "--quiet"};
    // Both channels get the password followed by a newline.
    const Run run = fromStandardInput ? tesseraCut(arguments + QStringList{"--password-stdin"}, password + "\n")
                                      : tesseraCut(arguments + QStringList{"--password-file", passwordFile});

    // The program's message is shown if it fails.
    QVERIFY2(run.exitCode == 0, run.standardError.constData());
    // Without a password, OUT does not open.
    QCOMPARE(pagesOf(out), QStringList{QStringLiteral("(unreadable)")});
    // With the source's user password, OUT opens and has eight halves, even when the owner
    // password was what opened the input.
    QCOMPARE(pagesOf(out, "user pass").size(), 8);
    // The first piece is page 1's left half, a1 and a3.
    QCOMPARE(pagesOf(out, "user pass").first(), leftThenRight('a').first());
}

// The same 51 pages are cut twice, once with progress and once with --quiet.
void TesseraCutTest::progressOnLongDocumentsUnlessQuiet()
{
    // A folder of its own.
    QTemporaryDir dir;
    // The pages of the long document.
    QVector<PageSpec> pages;
    // 51 identical letter pages.
    for (int page = 0; page < 51; ++page)
        pages.append({kLetter, 0, false, false, {"w", "x", "y", "z"}});
    // The long document.
    const QString in = dir.filePath(QStringLiteral("long.pdf"));
    // An empty message means the document was written.
    QVERIFY(makeQuarterPdf(in, pages).isEmpty());
    // Both runs write to the same OUT.
    const QString out = dir.filePath(QStringLiteral("out.pdf"));

    // Without --quiet.
    const Run loud = tesseraCut({in, out, "--vertical", "50"});
    // Progress does not change the exit code.
    QCOMPARE(loud.exitCode, 0);
    // Empty parts are skipped, so the final newline adds no line.
    const QStringList lines = QString::fromUtf8(loud.standardError).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // At least three lines of progress.
    QVERIFY2(lines.size() >= 3, loud.standardError.constData());
    // Every line carries the program's prefix.
    for (const QString &line : lines)
        QVERIFY2(line.startsWith(QLatin1String("tessera-cut: ")), qPrintable(line));
    // The first line names the page count.
    QVERIFY(lines.first().contains(QStringLiteral("of 51 pages")));
    // 51 pages, halved, give 102 pieces, and the last line says so.
    QVERIFY(lines.last().contains(QStringLiteral("writing 102 pieces")));

    // The same cut with --quiet.
    const Run quiet = tesseraCut({in, out, "--vertical", "50", "--quiet"});
    // Quiet does not change the exit code.
    QCOMPARE(quiet.exitCode, 0);
    // Nothing at all is written to standard error.
    QCOMPARE(quiet.standardError, QByteArray());
    // The quiet run still writes all 102 pieces.
    QCOMPARE(pagesOf(out).size(), 102);
}

// What --help lists, the man page explains, and the other way round; the
// README quotes --help's list of options as it stands.
void TesseraCutTest::helpAndManPageNameTheSameOptions()
{
    // The usage text is read from standard output.
    QProcess help;
    // Only --help is given.
    help.start(QStringLiteral(TESSERA_BIN_DIR "/tessera-cut"), {QStringLiteral("--help")});
    // Waits with the default timeout.
    QVERIFY(help.waitForFinished());
    // --help is not an error.
    QCOMPARE(help.exitCode(), 0);
    // The usage text as UTF-8.
    const QString usage = QString::fromUtf8(help.readAllStandardOutput());

    // MAN_PAGE is the path of the man page source, given as a string literal.
    QFile manFile(QStringLiteral(MAN_PAGE));
    // The man page must be readable.
    QVERIFY(manFile.open(QIODevice::ReadOnly));
    // The man page writes a hyphen in an option as "\-".
    const QString man = QString::fromUtf8(manFile.readAll()).replace(QStringLiteral("\\-"), QStringLiteral("-"));

    // "--" followed by a lowercase letter and then letters or hyphens, so text such as "--1" or a
    // bare "--" is not taken for an option.
    static const QRegularExpression option(QStringLiteral(R"(--[a-z][a-z-]*)"));
    // Collects the option names that appear in a text.
    auto optionsIn = [](const QString &text) {
        // Names in the order they are found.
        QStringList names;
        // Every match in the text.
        for (const QRegularExpressionMatch &match : option.globalMatch(text))
            names.append(match.captured());
        // Each name is counted once, however often it appears.
        names.removeDuplicates();
        // Sorted, so the two lists compare as sets.
        names.sort();
        // The sorted, unique names.
        return names;
    };
    // The man page and --help must name exactly the same options.
    QCOMPARE(optionsIn(man), optionsIn(usage));
    // One named option must be present, so the comparison cannot pass on two empty lists.
    QVERIFY(optionsIn(usage).contains(QStringLiteral("--same-size-only")));

    // The usage text as lines, so a block of them can be compared.
    const QStringList usageLines = usage.split(QLatin1Char('\n'));
    // The block of options starts at the first line that begins "  --vertical ".
    const qsizetype firstOption = usageLines.indexOf(QRegularExpression(QStringLiteral("^  --vertical .*")));
    // It ends at this exact line.
    const qsizetype lastOption = usageLines.indexOf(QStringLiteral("  --help, --version"));
    // indexOf returns -1 when a line is missing, and both lines must be found in this order.
    QVERIFY(firstOption > 0 && lastOption > firstOption);
    // README is the path of the README, given as a string literal.
    QFile readmeFile(QStringLiteral(README));
    // The README must be readable.
    QVERIFY(readmeFile.open(QIODevice::ReadOnly));
    // The README as lines.
    const QStringList readme = QString::fromUtf8(readmeFile.readAll()).split(QLatin1Char('\n'));
    // The usage line, indented four spaces as a code block.
    const qsizetype quoted = readme.indexOf(QStringLiteral("    tessera-cut IN.pdf OUT.pdf [options]"));
    // The usage line must be there, and not as the first line.
    QVERIFY(quoted > 0);
    // The option lines quoted under it.
    QStringList readmeOptions;
    // The quote runs until the first empty line.
    for (qsizetype i = quoted + 1; i < readme.size() && !readme[i].isEmpty(); ++i)
        readmeOptions.append(readme[i].mid(4));
    // The quote must match --help's block line for line, the last line included.
    QCOMPARE(readmeOptions, usageLines.mid(firstOption, lastOption - firstOption + 1));

    // The version is read from standard output.
    QProcess version;
    // Only --version is given.
    version.start(QStringLiteral(TESSERA_BIN_DIR "/tessera-cut"), {QStringLiteral("--version")});
    // Waits with the default timeout.
    QVERIFY(version.waitForFinished());
    // Only the program's name and a space are checked, not the version that follows.
    QVERIFY(version.readAllStandardOutput().startsWith("tessera-cut "));
}

QTEST_MAIN(TesseraCutTest)
#include "tst_tesseracut.moc"
