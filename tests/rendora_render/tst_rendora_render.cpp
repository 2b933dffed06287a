/*
 * Runs the rendora and pgraster.dll converters through QProcess on PDFs drawn with QPdfWriter or
 * built by handmadepdf. It checks the page images, the per-page .htm text layers, text.xml, the
 * progress lines on standard output, standard error and the exit codes. readPageText takes word
 * rectangles back out of the .htm files with a regular expression, and inkIn counts dark pixels
 * under them, so where the text layer puts a word is checked against what the image shows. Parts
 * of the run are also tested alone: encodePng, deflateRuns against zlib's uncompress, appendPixels
 * against QString::number, and the order in which PageQueue hands pages to workers and makes them
 * wait.
 */
#include "contract/converterprotocol.h"
#include "handmadepdf.h"
#include "rendora/png/pngwriter.h"
#include "rendora/png/rundeflate.h"
#include "rendora/render/pagequeue.h"
#include "rendora/render/pagetext.h"
#include "rendora/run/exitcodes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace {

// One word to draw, with its text and its baseline in points.
struct Word
{
    QString text;
    QPointF baseline; // points from the top-left of the page
};

// A page to draw: its size in points and the words on it.
struct DrawnPage
{
    QSizeF points;
    QList<Word> words;
};

// A PDF drawn with Qt, one page per entry, in points from the page's top-left.
void writePdf(const QString &path, const QList<DrawnPage> &pages)
{
    QPdfWriter writer(path);
    // At 72 dpi one device unit is one point, so the baselines given in points can be used as
    // painter coordinates unchanged.
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // The first page takes the size set before painter.begin; each later page sets its own size
    // before newPage.
    writer.setPageSize(QPageSize(pages.first().points, QPageSize::Point));
    QPainter painter;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (i == 0) {
            // A failing QVERIFY here records the failure and returns from writePdf only, so the
            // calling test goes on to its own next check.
            QVERIFY(painter.begin(&writer));
        } else {
            writer.setPageSize(QPageSize(pages.at(i).points, QPageSize::Point));
            QVERIFY(writer.newPage());
        }
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(24);
        painter.setFont(font);
        for (const Word &word : pages.at(i).words)
            painter.drawText(word.baseline, word.text);
    }
    painter.end();
}

struct Run
{
    // Stays -1, with standardError empty, when the converter does not finish within 60 seconds or
    // does not exit normally.
    int exitCode = -1;
    QByteArray standardError;
};

Run runConverter(const QString &program, const QStringList &arguments)
{
    QProcess process;
    // TESSERA_BIN_DIR is a build-time macro naming the folder that holds the converters.
    process.start(QStringLiteral(TESSERA_BIN_DIR "/") + program, arguments);
    Run run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.standardError = process.readAllStandardError();
    return run;
}

Run renderRun(const QString &pdf, const QString &outDir, const QString &program = QStringLiteral("rendora"))
{
    // The run writes text.xml at this path, and the page files text_pg_NNNN.png and .htm beside
    // it, as the tests below expect.
    return runConverter(program, {QStringLiteral("-htmlformat"), pdf, outDir + QStringLiteral("/text.xml")});
}

struct PageTextWord
{
    // The word as it appears in the file, with entities such as "&lt;" left undecoded.
    QString html; // as written, escaped
    QRectF pixels;
};

QList<PageTextWord> readPageText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString html = QString::fromUtf8(file.readAll());
    // Matches only spans whose style gives left, top, width and height in that order, in px; a
    // span in any other form is skipped, which the tests' word counts then show. It is static so
    // it is compiled once.
    static const QRegularExpression span(QStringLiteral(
        R"(<span style="left: ([\d.]+)px; top: ([\d.]+)px; width: ([\d.]+)px; height: ([\d.]+)px;">([^<]*)</span>)"));
    QList<PageTextWord> words;
    for (auto it = span.globalMatch(html); it.hasNext();) {
        const auto match = it.next();
        // Captures 1 to 4 are left, top, width and height in pixels; capture 5 is the text.
        words.append({match.captured(5), QRectF(match.captured(1).toDouble(), match.captured(2).toDouble(),
                                                match.captured(3).toDouble(), match.captured(4).toDouble())});
    }
    return words;
}

// Dark pixels in a rectangle of the image: where the text layer says a word is,
// the image must show ink.
int inkIn(const QImage &image, const QRect &area)
{
    int ink = 0;
    // A rectangle reaching past the image is clipped, and one wholly outside it counts 0.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ink += qGray(image.pixel(x, y)) < 128;
    return ink;
}

void rotateWithQpdf(const QString &in, const QString &out, int degrees)
{
    const QString qpdf = QStandardPaths::findExecutable(QStringLiteral("qpdf"));
    QVERIFY2(!qpdf.isEmpty(), "qpdf is needed to set /Rotate");
    // "--rotate=+90" adds 90 degrees to each page's /Rotate; the result goes to out.
    QCOMPARE(QProcess::execute(qpdf, {QStringLiteral("--rotate=+%1").arg(degrees), in, out}), 0);
}

// US Letter in points; at 150 dpi it is 612 × 150 / 72 = 1275 by 792 × 150 / 72 = 1650 pixels.
const QSizeF kLetter(612, 792);

} // namespace

class RendoraRenderTest : public QObject
{
    Q_OBJECT

private slots:
    void imageSizeMatchesThePageAt150Dpi_data();
    void imageSizeMatchesThePageAt150Dpi();
    void pagesAreNumberedFromOneWithoutGaps();
    void pageTextHoldsTheWordsWhereTheImageShowsThem();
    void progressLinesAnnouncePagesAndFollowTheirFiles();
    void requestedPagesComeNext_data();
    void requestedPagesComeNext();
    void aPageAskedForGoesToAWorkerOfItsOwn_data();
    void aPageAskedForGoesToAWorkerOfItsOwn();
    void theWorkerOfPagesAskedForWaitsUntilTheQueueCloses();
    void theOthersLeaveThePageAskedForAProcessor();
    void aPageAskedForOnStandardInputIsRenderedNext();
    void rotatedPageIsShownTurned_data();
    void rotatedPageIsShownTurned();
    void badInputFailsWithAReasonAndWritesNoPage_data();
    void badInputFailsWithAReasonAndWritesNoPage();
    void outputNamedAsTheInputLeavesTheInputWhole();
    void unusualStructuresShowEveryPageTheCropRunCuts_data();
    void unusualStructuresShowEveryPageTheCropRunCuts();
    void pngIsLosslessInEachLayout_data();
    void pngIsLosslessInEachLayout();
    void runDeflateInflatesToTheSameBytes_data();
    void runDeflateInflatesToTheSameBytes();
    void wordPlacesAreWrittenAsQtWritesNumbers_data();
    void wordPlacesAreWrittenAsQtWritesNumbers();
};

void RendoraRenderTest::imageSizeMatchesThePageAt150Dpi_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QSizeF>("points");
    QTest::addColumn<QSize>("pixels");
    QTest::newRow("letter") << "rendora" << kLetter << QSize(1275, 1650);
    // Both converter binaries must give the same image size for the same page.
    QTest::newRow("letter, as pgraster.dll") << "pgraster.dll" << kLetter << QSize(1275, 1650);
    // 595 x 842 points is 1239.58 x 1754.17 pixels: rounded up, as pdftoppm does.
    QTest::newRow("A4, fractional pixels") << "rendora" << QSizeF(595, 842) << QSize(1240, 1755);
}

void RendoraRenderTest::imageSizeMatchesThePageAt150Dpi()
{
    QFETCH(QString, program);
    QFETCH(QSizeF, points);
    QFETCH(QSize, pixels);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    // One page holding a single word at 72, 72 points, enough to make the page render with ink.
    writePdf(pdf, {{points, {{QStringLiteral("size"), {72, 72}}}}});

    const Run run = renderRun(pdf, dir.path(), program);
    QCOMPARE(run.exitCode, 0);
    // A successful run writes nothing to standard error.
    QVERIFY(run.standardError.isEmpty());
    const QImage image(dir.filePath(QStringLiteral("text_pg_0001.png")));
    QCOMPARE(image.size(), pixels);

    QFile xml(dir.filePath(QStringLiteral("text.xml")));
    QVERIFY(xml.open(QIODevice::ReadOnly));
    const QByteArray text = xml.readAll();
    // text.xml gives the page count and each page's size in pixels, which must match the PNG.
    QVERIFY(text.contains("pages=\"1\""));
    QVERIFY(
        text.contains(QStringLiteral("width=\"%1\" height=\"%2\"").arg(pixels.width()).arg(pixels.height()).toUtf8()));
}

void RendoraRenderTest::pagesAreNumberedFromOneWithoutGaps()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("three.pdf"));
    QList<DrawnPage> pages;
    for (int n = 1; n <= 3; ++n)
        pages.append({kLetter, {{QStringLiteral("page%1").arg(n), {100, 100}}}});
    writePdf(pdf, pages);
    const QString out = dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));
    // Pages 4 and 5 of a longer document opened before: the editor would count
    // them as pages of this one.
    for (const char *stale : {"text_pg_0004.png", "text_pg_0004.htm", "text_pg_0005.png"}) {
        QFile file(out + QLatin1Char('/') + QLatin1String(stale));
        // Opened for writing and closed again, each stale file is left empty; only its name
        // matters.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    const Run run = renderRun(pdf, out);
    QCOMPARE(run.exitCode, 0);
    // Exactly these files: no fourth page, no temporary file left behind.
    QCOMPARE(QDir(out).entryList(QDir::Files, QDir::Name),
             QStringList({"text.xml", "text_pg_0001.htm", "text_pg_0001.png", "text_pg_0002.htm", "text_pg_0002.png",
                          "text_pg_0003.htm", "text_pg_0003.png"}));
    for (int n = 1; n <= 3; ++n) {
        // A page number padded to four digits: 1 becomes "0001".
        const QString stem = out + QStringLiteral("/text_pg_%1").arg(n, 4, 10, QLatin1Char('0'));
        const QList<PageTextWord> words = readPageText(stem + QStringLiteral(".htm"));
        QCOMPARE(words.size(), 1);
        QCOMPARE(words.first().html, QStringLiteral("page%1").arg(n)); // page n went to file n
        QCOMPARE(QImage(stem + QStringLiteral(".png")).size(), QSize(1275, 1650));
    }
}

// The editor shows a page and its thumbnail as soon as its line arrives: by
// then its files must be whole, and the sizes announced first must be those
// of the images.
void RendoraRenderTest::progressLinesAnnouncePagesAndFollowTheirFiles()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("mixed.pdf"));
    QList<DrawnPage> pages;
    for (int n = 1; n <= 6; ++n)
        pages.append({n % 2 ? kLetter : QSizeF(842, 595), {{QStringLiteral("page%1").arg(n), {100, 100}}}});
    writePdf(pdf, pages);
    const QString out = dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));
    const auto stem = [&](int page) { return out + QStringLiteral("/text_pg_%1").arg(page, 4, 10, QLatin1Char('0')); };

    QProcess process;
    QByteArray pending;
    QStringList lines;
    QStringList pagesWithoutFiles;
    connect(&process, &QProcess::readyReadStandardOutput, [&] {
        // Output can arrive in any pieces; pending keeps a partial line until its newline comes.
        pending += process.readAllStandardOutput();
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QString line = QString::fromLatin1(pending.left(end));
            pending.remove(0, end + 1);
            lines.append(line);
            if (!line.startsWith(QLatin1String("page ")))
                continue;
            const int page = line.mid(5).toInt();
            // Each page also gets an 85 × 85 thumbnail named as its PNG, in a thumbnails
            // subfolder.
            const QString thumbnail = out + QStringLiteral("/thumbnails/") + QFileInfo(stem(page)).fileName() + ".png";
            if (!QFile::exists(stem(page) + QStringLiteral(".png"))
                || !QFile::exists(stem(page) + QStringLiteral(".htm")) || QImage(thumbnail).size() != QSize(85, 85))
                pagesWithoutFiles.append(line);
        }
    });
    process.start(QStringLiteral(TESSERA_BIN_DIR "/rendora"),
                  {QStringLiteral("-htmlformat"), pdf, out + QStringLiteral("/text.xml")});
    QVERIFY(process.waitForStarted());
    // QTRY spins the event loop while it waits, and that is what delivers readyReadStandardOutput
    // to the lambda above.
    QTRY_VERIFY_WITH_TIMEOUT(process.state() == QProcess::NotRunning, 60000);
    QCOMPARE(process.exitCode(), 0);
    // Nothing is left over: the last line also ended with a newline.
    QCOMPARE(pending, QByteArray());
    QCOMPARE(pagesWithoutFiles, QStringList());

    // 13 lines: "pages 6", one "size" line per page, then one "page" line per page.
    QVERIFY(lines.size() == 13);
    QCOMPARE(lines.first(), QStringLiteral("pages 6"));
    // Pages may finish in any order, so the "page" lines are sorted before they are compared.
    QStringList pageLines = lines.mid(7);
    std::sort(pageLines.begin(), pageLines.end());
    QCOMPARE(pageLines, QStringList({"page 1", "page 2", "page 3", "page 4", "page 5", "page 6"}));
    for (int page = 1; page <= 6; ++page) {
        const QSize image = QImage(stem(page) + QStringLiteral(".png")).size();
        // Line N is "size N width height" for page N: the sizes come in page order, right after
        // the count and before any page is done.
        QCOMPARE(lines.at(page), QStringLiteral("size %1 %2 %3").arg(page).arg(image.width()).arg(image.height()));
    }
}

void RendoraRenderTest::pageTextHoldsTheWordsWhereTheImageShowsThem()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("words.pdf"));
    // "<" and "&" must be escaped in the .htm, and the umlauts and ß must stay as UTF-8.
    writePdf(pdf, {{kLetter, {{QStringLiteral("a<b&c"), {144, 216}}, {QStringLiteral("Grüße"), {300, 500}}}}});

    QCOMPARE(renderRun(pdf, dir.path()).exitCode, 0);
    QFile file(dir.filePath(QStringLiteral("text_pg_0001.htm")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray html = file.readAll();
    QVERIFY(html.contains("a&lt;b&amp;c"));
    QVERIFY(!html.contains("a<b&c"));
    QVERIFY(html.contains(QStringLiteral("Grüße").toUtf8()));

    const QList<PageTextWord> words = readPageText(file.fileName());
    QCOMPARE(words.size(), 2);
    const QRectF first = words.first().pixels;
    // Drawn with its baseline at 144, 216 points: 300, 450 pixels at 150 dpi.
    QVERIFY2(qAbs(first.left() - 300) < 6, qPrintable(QString::number(first.left())));
    // The box reaches above the baseline at 450 pixels and extends below 440, so it sits on the
    // word's line.
    QVERIFY(first.top() < 450 && first.bottom() > 440);

    const QImage image(dir.filePath(QStringLiteral("text_pg_0001.png")));
    for (const PageTextWord &word : words)
        QVERIFY2(inkIn(image, word.pixels.toRect()) > 50, qPrintable(word.html));
    // The top-left 250 pixels, 120 points, hold no word, so no ink may show there.
    QCOMPARE(inkIn(image, QRect(0, 0, 250, 250)), 0);
}

void RendoraRenderTest::rotatedPageIsShownTurned_data()
{
    QTest::addColumn<int>("degrees");
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<QPointF>("wordCentre"); // fractions of the image
    // The word sits near the top-left corner of the unturned page.
    QTest::newRow("0") << 0 << QSize(1275, 1650) << QPointF(0.15, 0.1);
    // Turned 90 degrees clockwise, the page's top-left corner comes to the top right; the image is
    // Letter lying on its side.
    QTest::newRow("90") << 90 << QSize(1650, 1275) << QPointF(0.9, 0.15);
    QTest::newRow("180") << 180 << QSize(1275, 1650) << QPointF(0.85, 0.9);
    QTest::newRow("270") << 270 << QSize(1650, 1275) << QPointF(0.1, 0.85);
}

void RendoraRenderTest::rotatedPageIsShownTurned()
{
    QFETCH(int, degrees);
    QFETCH(QSize, pixels);
    QFETCH(QPointF, wordCentre);
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain.pdf"));
    writePdf(plain, {{kLetter, {{QStringLiteral("corner"), {50, 90}}}}});
    const QString turned = dir.filePath(QStringLiteral("turned.pdf"));
    rotateWithQpdf(plain, turned, degrees);

    QCOMPARE(renderRun(turned, dir.path()).exitCode, 0);
    const QImage image(dir.filePath(QStringLiteral("text_pg_0001.png")));
    QCOMPARE(image.size(), pixels);
    const QList<PageTextWord> words = readPageText(dir.filePath(QStringLiteral("text_pg_0001.htm")));
    QCOMPARE(words.size(), 1);
    const QPointF centre = words.first().pixels.center();
    // Each coordinate may lie within 0.08 of the image's side from where the row puts it.
    QVERIFY2(qAbs(centre.x() / pixels.width() - wordCentre.x()) < 0.08
                 && qAbs(centre.y() / pixels.height() - wordCentre.y()) < 0.08,
             qPrintable(QStringLiteral("word at %1, %2").arg(centre.x()).arg(centre.y())));
    QVERIFY(inkIn(image, words.first().pixels.toRect()) > 50);
}

void RendoraRenderTest::badInputFailsWithAReasonAndWritesNoPage_data()
{
    QTest::addColumn<QByteArray>("contents"); // empty name: no input file at all
    QTest::addColumn<bool>("encrypt");
    QTest::addColumn<bool>("outDirExists");
    QTest::addColumn<int>("exitCode");
    // A null QByteArray writes no file at all, while QByteArray("") below writes an empty one.
    QTest::newRow("missing file") << QByteArray() << false << true << toInt(ExitCode::FileNotFound);
    QTest::newRow("empty file") << QByteArray("") << false << true << toInt(ExitCode::NotPdf);
    QTest::newRow("not a PDF") << QByteArray("<html>no PDF here</html>\n") << false << true << toInt(ExitCode::NotPdf);
    QTest::newRow("damaged beyond repair") << QByteArray("%PDF-1.7\n\x01\x02garbage without objects\n%%EOF\n") << false
                                           << true << toInt(ExitCode::Damaged);
    QTest::newRow("password-protected") << QByteArray("draw") << true << true << toInt(ExitCode::Encrypted);
    QTest::newRow("output folder missing") << QByteArray("draw") << false << false << toInt(ExitCode::CannotWrite);
}

void RendoraRenderTest::badInputFailsWithAReasonAndWritesNoPage()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, encrypt);
    QFETCH(bool, outDirExists);
    QFETCH(int, exitCode);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("in.pdf"));
    // "draw" in the column stands for a real one-page PDF drawn with writePdf.
    if (contents == "draw") {
        writePdf(pdf, {{kLetter, {{QStringLiteral("secret"), {72, 72}}}}});
    } else if (!contents.isNull()) {
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    if (encrypt) {
        const QString plain = dir.filePath(QStringLiteral("plain.pdf"));
        QVERIFY(QFile::rename(pdf, plain));
        // qpdf re-encrypts the drawn file with 256-bit keys and a user password, so the converter
        // cannot open it without one.
        QCOMPARE(QProcess::execute(QStringLiteral("qpdf"),
                                   {QStringLiteral("--encrypt"), QStringLiteral("user"), QStringLiteral("owner"),
                                    QStringLiteral("256"), QStringLiteral("--"), plain, pdf}),
                 0);
    }
    const QString out = dir.filePath(QStringLiteral("out"));
    if (outDirExists) {
        QVERIFY(QDir().mkpath(out));
        // Left by an earlier run: it must not make this one look finished.
        QFile stale(out + QStringLiteral("/text.xml"));
        QVERIFY(stale.open(QIODevice::WriteOnly));
    }

    const Run run = renderRun(pdf, out);
    QCOMPARE(run.exitCode, exitCode);
    // Exactly one line, prefixed "rendora: ", gives the reason.
    QVERIFY2(run.standardError.startsWith("rendora: ") && run.standardError.count('\n') == 1,
             run.standardError.constData());
    // No file may remain, including the stale text.xml; when the folder does not exist the list is
    // also empty.
    QVERIFY(QDir(out).entryList(QDir::Files).isEmpty());
}

void RendoraRenderTest::outputNamedAsTheInputLeavesTheInputWhole()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("in.pdf"));
    writePdf(pdf, {{kLetter, {{QStringLiteral("keep"), {72, 72}}}}});
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    // Output and input are the same path: the run must refuse with CannotWrite, leave the input's
    // bytes as they were and create no other file.
    const Run run = runConverter(QStringLiteral("rendora"), {QStringLiteral("-htmlformat"), pdf, pdf});
    QCOMPARE(run.exitCode, toInt(ExitCode::CannotWrite));
    QVERIFY(run.standardError.startsWith("rendora: "));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("in.pdf")});
}

void RendoraRenderTest::unusualStructuresShowEveryPageTheCropRunCuts_data()
{
    QTest::addColumn<QByteArray>("pdf");
    QTest::addColumn<QStringList>("words"); // per page as shown; empty: shown blank
    QTest::addColumn<QStringList>("remarks");
    const QStringList three{"alpha", "beta", "gamma"};
    QTest::newRow("deep page tree") << handmadepdf::deepTree(three, 80) << three << QStringList();
    QTest::newRow("direct page objects") << handmadepdf::directPages(three) << three << QStringList();
    QTest::newRow("page tree that loops") << handmadepdf::loopingTree(three) << three << QStringList();
    QTest::newRow("no PDF header") << handmadepdf::plain(three).replace("%PDF-1.4", "%FDP-1.4") << three
                                   << QStringList();
    // Poppler numbers the page after a missing one in its place unless the
    // copy qpdf writes is shown.
    QTest::newRow("broken page among readable ones")
        << handmadepdf::brokenPage(three, 2) << QStringList{"alpha", "", "gamma"}
        << QStringList{"rendora: warning: page 2 cannot be read"};
    QTest::newRow("broken first page") << handmadepdf::brokenPage(three, 1) << QStringList{"", "beta", "gamma"}
                                       << QStringList{"rendora: warning: page 1 cannot be read"};
    // /Count and the page tree disagree: two pages are shown, and the run still ends with 0 and
    // one warning.
    QTest::newRow("page count short by one")
        << handmadepdf::countShortByOne(three) << QStringList{"alpha", "beta"}
        << QStringList{"rendora: warning: the document can be viewed but not cut: it reads as 3 pages for "
                       "cutting, not as the 2 shown"};
}

void RendoraRenderTest::unusualStructuresShowEveryPageTheCropRunCuts()
{
    QFETCH(QByteArray, pdf);
    QFETCH(QStringList, words);
    QFETCH(QStringList, remarks);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("in.pdf"));
    QVERIFY(handmadepdf::write(path, pdf));
    const QString out = dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));

    const Run run = renderRun(path, out);
    QCOMPARE(run.exitCode, 0);
    // SkipEmptyParts drops the empty piece after the last newline, so a run with no remarks
    // compares equal to an empty list.
    QCOMPARE(QString::fromLocal8Bit(run.standardError).split('\n', Qt::SkipEmptyParts), remarks);
    QCOMPARE(QDir(out).entryList({QStringLiteral("*.png")}, QDir::Files).size(), words.size());
    for (int n = 1; n <= words.size(); ++n) {
        const QString stem = out + QStringLiteral("/text_pg_%1").arg(n, 4, 10, QLatin1Char('0'));
        const QImage image(stem + QStringLiteral(".png"));
        QCOMPARE(image.size(), QSize(1275, 1650)); // a blank page takes its neighbour's size
        const QList<PageTextWord> found = readPageText(stem + QStringLiteral(".htm"));
        const QString expected = words.at(n - 1);
        QCOMPARE(found.isEmpty() ? QString() : found.first().html, expected);
        if (expected.isEmpty())
            QCOMPARE(inkIn(image, image.rect()), 0);
        else
            QVERIFY(inkIn(image, found.first().pixels.toRect()) > 50);
    }
}

void RendoraRenderTest::pngIsLosslessInEachLayout_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<int>("colourType"); // byte 25 of the file, in IHDR
    QImage grey(97, 61, QImage::Format_RGB32);
    QImage colour(97, 61, QImage::Format_RGB32);
    QImage translucent(97, 61, QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        for (int x = 0; x < grey.width(); ++x) {
            // A pattern of varied values, so that a lossy encoding would change some pixel.
            const int v = (x * 7 + y * 13) % 256;
            grey.setPixel(x, y, qRgb(v, v, v));
            colour.setPixel(x, y, qRgb(v, (v * 3) % 256, 255 - v));
            translucent.setPixel(x, y, qRgba(v, (v * 5) % 256, 40, (x * 11) % 256));
        }
    }
    // PNG colour types: 0 is grey, 2 is RGB and 6 is RGB with alpha; the grey image must be
    // written in the smaller layout.
    QTest::newRow("grey page") << grey << 0;
    QTest::newRow("colour page") << colour << 2;
    QTest::newRow("transparency") << translucent << 6;
}

void RendoraRenderTest::pngIsLosslessInEachLayout()
{
    QFETCH(QImage, image);
    QFETCH(int, colourType);
    const QByteArray png = encodePng(image, 150);
    // 8 bytes of signature plus the 25-byte IHDR chunk: byte 25 is the colour type, after length,
    // type, width, height and bit depth.
    QVERIFY(png.size() > 33);
    QCOMPARE(int(quint8(png.at(25))), colourType);
    QImage decoded;
    QVERIFY(decoded.loadFromData(png, "PNG"));
    QCOMPARE(decoded.size(), image.size());
    // 150 dpi is 150 / 0.0254, about 5905.5 dots per metre, stored rounded as 5906.
    QCOMPARE(decoded.dotsPerMeterX(), 5906);
    const QImage::Format format = image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    // Both are converted to one format first, so that only pixel values are compared.
    QCOMPARE(decoded.convertToFormat(format), image.convertToFormat(format));
}

void RendoraRenderTest::runDeflateInflatesToTheSameBytes_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("distance");
    QByteArray noise(70000, Qt::Uninitialized);
    // A fixed seed, so the noise is the same bytes on every run; only the top byte of each state
    // is used.
    quint32 state = 12345;
    for (char &byte : noise) {
        state = state * 1664525u + 1013904223u;
        byte = char(state >> 24);
    }
    // distance is how many bytes back a repeat is matched: 1 for bytes, 3 for RGB pixels and 4 for
    // RGBA pixels.
    QTest::newRow("empty") << QByteArray() << 1;
    QTest::newRow("one byte") << QByteArray("\xff", 1) << 1;
    QTest::newRow("noise, no runs") << noise << 1;
    // Runs just past the longest match leave one or two bytes that need care.
    for (int length : {3, 258, 259, 260, 261, 516, 517})
        QTest::newRow(qPrintable(QStringLiteral("run of %1").arg(length)))
            << QByteArray("\x00\xff", 2) + QByteArray(length, '\x07') + "x" << 1;
    // A long white run: the checksum of a run is computed in one step.
    QTest::newRow("white page row by row") << QByteArray(1276 * 1650, '\xff') << 1;
    QTest::newRow("coloured pixels repeated") << QByteArray("\x10\x20\x30").repeated(5000) + noise.left(99) << 3;
    QTest::newRow("grey pixels, RGB distance") << QByteArray(9000, '\x80') + noise.left(5) << 3;
    QTest::newRow("RGBA pixels") << QByteArray("\x01\x02\x03\xff").repeated(3000) << 4;
}

void RendoraRenderTest::runDeflateInflatesToTheSameBytes()
{
    QFETCH(QByteArray, data);
    QFETCH(int, distance);
    const QByteArray packed
        = deflateRuns(reinterpret_cast<const uchar *>(data.constData()), size_t(data.size()), distance);
    // zlib checks the stream and its Adler-32 checksum.
    QByteArray unpacked(data.size() + 1, Qt::Uninitialized);
    // One spare byte, so that a stream inflating to more than the input shows up as a failure and
    // not as an exact fit.
    uLongf unpackedSize = uLongf(unpacked.size());
    QCOMPARE(uncompress(reinterpret_cast<Bytef *>(unpacked.data()), &unpackedSize,
                        reinterpret_cast<const Bytef *>(packed.constData()), uLong(packed.size())),
             Z_OK);
    // Cut to the size uncompress reports before the bytes are compared.
    unpacked.truncate(qsizetype(unpackedSize));
    QCOMPARE(unpacked, data);
}

void RendoraRenderTest::wordPlacesAreWrittenAsQtWritesNumbers_data()
{
    QTest::addColumn<double>("value");
    // Exact ties, which two ways of rounding write differently, and values
    // just beside them.
    QTest::newRow("tie .25") << 12.25;
    QTest::newRow("tie .75") << 3.75;
    QTest::newRow("negative tie") << -0.25;
    QTest::newRow("below a tie") << 0.15;
    QTest::newRow("above a tie") << 2.0500000000000003;
    QTest::newRow("minus zero") << -0.0;
    QTest::newRow("small negative") << -0.04;
    QTest::newRow("a page's width") << 1275.0;
    // 437.7 × 150 / 72 is 911.875 in decimal, a tie, and the double lands on or beside it.
    QTest::newRow("a point in pixels") << 437.7 * 150 / 72;
    // 3e17 has no fraction, so the test expects the whole number followed by ".0px".
    QTest::newRow("huge") << 3e17;
}

void RendoraRenderTest::wordPlacesAreWrittenAsQtWritesNumbers()
{
    QFETCH(double, value);
    QString written;
    appendPixels(written, value);
    // appendPixels must write the value with exactly one decimal and "px", just as QString::number
    // does with 'f' and 1.
    QCOMPARE(written, QString::number(value, 'f', 1) + QLatin1String("px"));
}

// Lets QList<int> be used as a test data column.
Q_DECLARE_METATYPE(QList<int>)

// More workers than the order tests take pages: none of them waits for a
// page asked for.
constexpr int kWorkersThatNeverWait = 16;

// Requests given before each hand-out, "-" for none; the indexes from 0.
void RendoraRenderTest::requestedPagesComeNext_data()
{
    QTest::addColumn<int>("pageCount");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<QList<int>>("handedOut");

    QTest::newRow("in order") << 4 << QStringList{"-", "-", "-", "-", "-"} << QList<int>{0, 1, 2, 3, -1};
    // After the request for 6, the pages from 6 on come next; once the document runs out, the
    // queue goes back to page 1.
    QTest::newRow("a page and those after it")
        << 10 << QStringList{"-", "6", "-", "-", "-", "-"} << QList<int>{0, 6, 7, 8, 9, 1};
    QTest::newRow("near the end") << 6 << QStringList{"4", "-", "-", "-"} << QList<int>{4, 5, 0, 1};
    // The later request, 12, takes over from 5; in these rows a request brings at most four pages
    // in a row before the queue goes back.
    QTest::newRow("the latest request first")
        << 20 << QStringList{"-", "5", "12", "-", "-", "-", "-", "-", "-"} << QList<int>{0, 5, 12, 13, 14, 15, 6, 7, 8};
    QTest::newRow("pages handed out are not again")
        << 8 << QStringList{"-", "-", "0", "-", "-", "-"} << QList<int>{0, 1, 2, 3, 4, 5};
    // Indexes below 0 or at or past the page count are ignored.
    QTest::newRow("outside the document") << 3 << QStringList{"-1", "3", "99", "-"} << QList<int>{0, 1, 2, -1};
}

void RendoraRenderTest::requestedPagesComeNext()
{
    QFETCH(int, pageCount);
    QFETCH(QStringList, requests);
    QFETCH(QList<int>, handedOut);
    // The second argument is the number of workers; with this many, no next() ever waits.
    PageQueue queue(pageCount, kWorkersThatNeverWait);
    QList<int> got;
    for (qsizetype i = 0; i < handedOut.size(); ++i) {
        // A request given for an index comes before the hand-out at that same index.
        if (i < requests.size() && requests[i] != QLatin1String("-"))
            queue.request(requests[i].toInt());
        // next() gives -1 once every page has been handed out.
        got.append(queue.next());
    }
    QCOMPARE(got, handedOut);
}

// Steps in order: a number asks for that page (from 0), "next" and "asked"
// take a page as the run's workers do, "close" closes the queue; the pages
// taken, in order.
void RendoraRenderTest::aPageAskedForGoesToAWorkerOfItsOwn_data()
{
    QTest::addColumn<int>("pageCount");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<int>>("taken");

    // The pages asked for go to nextAsked, and next() goes on from the page after the one asked
    // for.
    QTest::newRow("the page asked for, the others the pages after it")
        << 10 << QStringList{"next", "6", "asked", "next", "next"} << QList<int>{0, 6, 7, 8};
    // next() also takes a requested page, so nextAsked gets the later request, 2.
    QTest::newRow("taken by the others first") << 10 << QStringList{"6", "next", "2", "asked"} << QList<int>{6, 2};
    QTest::newRow("the latest first") << 10 << QStringList{"3", "8", "asked", "asked"} << QList<int>{8, 3};
    // Page 0 is done, so asking for it again is ignored; after close, nextAsked gives -1.
    QTest::newRow("a page done already is not asked for")
        << 5 << QStringList{"next", "0", "4", "asked", "close", "asked"} << QList<int>{0, 4, -1};
    // Requests outside the document are ignored, and once the queue is closed nextAsked gives -1
    // instead of waiting.
    QTest::newRow("outside the document") << 3 << QStringList{"-1", "3", "close", "asked"} << QList<int>{-1};
}

void RendoraRenderTest::aPageAskedForGoesToAWorkerOfItsOwn()
{
    QFETCH(int, pageCount);
    QFETCH(QStringList, steps);
    QFETCH(QList<int>, taken);
    PageQueue queue(pageCount, kWorkersThatNeverWait);
    QList<int> got;
    for (const QString &step : steps) {
        if (step == QLatin1String("next"))
            got.append(queue.next());
        else if (step == QLatin1String("asked"))
            got.append(queue.nextAsked());
        else if (step == QLatin1String("close"))
            queue.close();
        else
            queue.request(step.toInt());
    }
    QCOMPARE(got, taken);
}

// The worker of pages asked for waits for a request, and for the end of the
// run when none comes.
void RendoraRenderTest::theWorkerOfPagesAskedForWaitsUntilTheQueueCloses()
{
    PageQueue queue(20, kWorkersThatNeverWait);
    // -2 means nextAsked has not returned yet; the queue itself gives only page indexes or -1.
    std::atomic<int> first{-2};
    std::atomic<int> second{-2};
    std::thread worker([&] {
        first = queue.nextAsked();
        second = queue.nextAsked();
    });
    // 50 ms gives the thread time to return if it does not block.
    QTest::qWait(50);
    QCOMPARE(first.load(), -2);
    queue.request(12);
    QTRY_COMPARE(first.load(), 12);
    QTest::qWait(50);
    QCOMPARE(second.load(), -2);
    queue.close();
    worker.join();
    // close wakes the waiting worker, and nextAsked then gives -1.
    QCOMPARE(second.load(), -1);
}

// While the page asked for is rendered, the others keep to one processor
// less than they have: one of two waits until the page asked for or the
// other's page is done.
void RendoraRenderTest::theOthersLeaveThePageAskedForAProcessor()
{
    const auto waitingNext
        = [](PageQueue &queue) { return std::async(std::launch::async, [&queue] { return queue.next(); }); };
    for (const bool askedEndsFirst : {true, false}) {
        // 10 pages and 2 processors: page 0 and the page asked for, 6, fill both.
        PageQueue queue(10, 2);
        QCOMPARE(queue.next(), 0);
        queue.request(6);
        QCOMPARE(queue.nextAsked(), 6);
        std::future<int> second = waitingNext(queue);
        // With both processors busy, a second next() has to wait.
        QCOMPARE(second.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
        // Finishing either page frees a processor.
        queue.finished(askedEndsFirst ? 6 : 0);
        // The waiting worker gets 7, the page after the one asked for.
        QCOMPARE(second.get(), 7);
        if (askedEndsFirst) {
            // No page asked for is rendered: both take pages again.
            QCOMPARE(queue.next(), 8);
        } else {
            // Page 6 is still being rendered, so the other worker again leaves it a processor and
            // waits.
            std::future<int> third = waitingNext(queue);
            QCOMPARE(third.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
            queue.finished(6);
            QCOMPARE(third.get(), 8);
        }
    }
    // The worker of pages asked for makes ready once the first page is done,
    // not before, and not at all when the run ends first.
    PageQueue started(3, 2);
    // waitForAPageDone returns true once some page is finished, and false when the queue closes
    // first.
    std::future<bool> ready = std::async(std::launch::async, [&started] { return started.waitForAPageDone(); });
    QCOMPARE(ready.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    started.finished(started.next());
    QVERIFY(ready.get());
    PageQueue ended(3, 2);
    ended.close();
    QVERIFY(!ended.waitForAPageDone());
    // Alone on one processor, the other waits for the page asked for.
    PageQueue alone(4, 1);
    // With one processor, the page asked for takes it.
    alone.request(2);
    QCOMPARE(alone.nextAsked(), 2);
    std::future<int> first = waitingNext(alone);
    QCOMPARE(first.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    alone.finished(2);
    QCOMPARE(first.get(), 3);
}

// The editor writes "page N" on the converter's standard input when the user
// goes to a page the run has not reached: that page is among the first done.
void RendoraRenderTest::aPageAskedForOnStandardInputIsRenderedNext()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("long.pdf"));
    QList<DrawnPage> pages;
    for (int n = 1; n <= 60; ++n)
        pages.append({kLetter, {{QStringLiteral("page%1").arg(n), {100, 100}}}});
    writePdf(pdf, pages);
    const QString out = dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));

    QProcess process;
    QByteArray pending;
    QList<int> done;
    connect(&process, &QProcess::readyReadStandardOutput, [&] {
        pending += process.readAllStandardOutput();
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QByteArray line = pending.left(end);
            pending.remove(0, end + 1);
            if (line.startsWith("page "))
                done.append(line.mid(5).toInt());
        }
    });
    process.start(QStringLiteral(TESSERA_BIN_DIR "/rendora"),
                  {QStringLiteral("-htmlformat"), pdf, out + QStringLiteral("/text.xml")});
    QVERIFY(process.waitForStarted());
    // Waiting in the pipe before the run reads it: the run takes it up as
    // soon as it has counted the pages, before most pages are rendered.
    process.write(converterprotocol::pageRequestLine(50));
    QTRY_VERIFY_WITH_TIMEOUT(process.state() == QProcess::NotRunning, 120000);
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(done.size(), 60);
    const qsizetype at = done.indexOf(50);
    // Page 50 must be among the first eight pages finished.
    QVERIFY2(at >= 0 && at < 8, qPrintable(QStringLiteral("page 50 was done %1th").arg(at + 1)));
    // The pages right after the one asked for follow it soon, among the first twelve.
    QVERIFY(done.indexOf(51) < 12 && done.indexOf(53) < 12);
    // Every page once, whatever the order.
    QList<int> sorted = done;
    std::sort(sorted.begin(), sorted.end());
    // Sorted, the list must be 1 to 60, which gives each page exactly once.
    for (int n = 1; n <= 60; ++n)
        QCOMPARE(sorted[n - 1], n);
}

QTEST_MAIN(RendoraRenderTest)
#include "tst_rendora_render.moc"
