// Bad input ends the crop run with one reason line, a non-zero exit and no
// output file; a failed run leaves the source and any earlier output whole;
// damaged files and misbehaving library work end in bounded time.

#include "cropfixtures.h"

#include "rendora/run/exitcodes.h"
#include "rendora/run/guardedrun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <poppler-qt6.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <csignal>
#include <functional>
#include <memory>
#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace {

// One box line covering all of a one-page letter PDF: page 0, left 0, top 0, width 612, height
// 792, in the field order the rows below name in their reasons (page, then width, then height),
// ending in a space before the newline.
const char kWholePage[] = "0 0 0 612 792 \n";

// True only if the file opened and every byte went out, so an empty content leaves an empty file
// behind, which the empty-file rows need.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// A file that cannot be opened reads as an empty array, so a missing file and an empty one compare
// alike.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each letter page carries the same four words, one per quarter: apple top-left, berry top-right,
// cherry bottom-left, damson bottom-right.
QString makeLetterPdf(const QString &path, int pages = 1)
{
    static const QStringList words = {"apple", "berry", "cherry", "damson"};
    QVector<PageSpec> specs;
    for (int i = 0; i < pages; ++i)
        specs.append({QSizeF(612, 792), 0, false, false, words});
    return makeQuarterPdf(path, specs);
}

// Writes an AES-256 (R6) copy of the input that needs a user password to open; returns an empty
// string, or the exception's text.
QString encrypt(const QString &in, const QString &out)
{
    try {
        QPDF pdf;
        pdf.processFile(QFile::encodeName(in).constData());
        const QByteArray outName = QFile::encodeName(out);
        QPDFWriter writer(pdf, outName.constData());
        writer.setR6EncryptionParameters("secret", "owner", true, true, true, true, true, true, qpdf_r3p_full, true);
        writer.write();
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    }
    return QString();
}

// Checks the run ended with a positive exit and exactly one non-empty line on standard error,
// prefixed "rendora: " and containing the reason; with an empty reason, contains() is always true,
// so only the shape of the line is checked.
void verifyOneReasonLine(const ConverterRun &run, const QString &reason)
{
    QVERIFY2(run.finished, "the converter did not end");
    QVERIFY2(run.exitCode > 0, qPrintable(run.standardError));
    const QStringList lines = run.standardError.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().startsWith("rendora: ") && lines.first().contains(reason), qPrintable(lines.first()));
}

} // namespace

// Runs the converter binary on spoiled inputs, and runGuarded in process, checking exit codes, the
// single reason line and the files left behind.
class CropFailuresTest : public QObject
{
    Q_OBJECT

private slots:
    void badInputIsRefused_data();
    void badInputIsRefused();
    void outputMayReplaceTheInput();
    void failedRunLeavesFilesWhole();
    void damagedPdfEndsInBoundedTime_data();
    void damagedPdfEndsInBoundedTime();
    void guardReportsHowTheWorkEnded_data();
    void guardReportsHowTheWorkEnded();
};

using Setup = std::function<void(const QDir &dir, QString &box, QString &in, QString &out)>;
// Lets a Setup stand in a data column; it gets the folder and the three paths by reference, so a
// row can spoil a file or point a path elsewhere.
Q_DECLARE_METATYPE(Setup)

void CropFailuresTest::badInputIsRefused_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("reason");

    // Makes a row that overwrites the box file with the given content.
    const auto boxFile = [](const QByteArray &content) {
        return Setup([content](const QDir &dir, QString &box, QString &, QString &) {
            QVERIFY(writeFile(box, content));
            Q_UNUSED(dir);
        });
    };
    // Makes a row that overwrites the input PDF with the given content.
    const auto inputFile = [](const QByteArray &content) {
        return Setup([content](const QDir &, QString &, QString &in, QString &) { QVERIFY(writeFile(in, content)); });
    };
    const int badBox = toInt(ExitCode::BadBoxFile);
    QTest::newRow("missing PDF") << Setup([](const QDir &, QString &, QString &in, QString &) { QFile::remove(in); })
                                 << toInt(ExitCode::FileNotFound) << "file not found";
    QTest::newRow("missing box file") << Setup(
        [](const QDir &, QString &box, QString &, QString &) { QFile::remove(box); })
                                      << toInt(ExitCode::FileNotFound) << "file not found";
    QTest::newRow("not a PDF") << inputFile("Dear reader,\nthis is a letter.\n") << toInt(ExitCode::NotPdf)
                               << "not a PDF";
    QTest::newRow("empty PDF file") << inputFile("") << toInt(ExitCode::NotPdf) << "empty";
    QTest::newRow("damaged beyond repair")
        << inputFile("%PDF-1.4\n% nothing follows that a reader could use\n") << toInt(ExitCode::Damaged) << "damaged";
    // The locked copy sits beside in.pdf and becomes the input; both files exist before the
    // listing is taken, so neither counts as a leftover.
    QTest::newRow("password-protected") << Setup([](const QDir &dir, QString &, QString &in, QString &) {
        QCOMPARE(encrypt(in, dir.filePath("locked.pdf")), QString());
        in = dir.filePath("locked.pdf");
    }) << toInt(ExitCode::Encrypted) << "password";
    QTest::newRow("empty box file") << boxFile("") << badBox << "box file is empty";
    QTest::newRow("too few fields") << boxFile("0 0 0 612 792 \n0 0 0 612 \n") << badBox << "line 2: too few";
    QTest::newRow("not a number") << boxFile("0 0 0 6x12 792 \n") << badBox << "line 1: width \"6x12\"";
    // The letter PDF has one page and pages count from 0, so page 1 does not exist.
    QTest::newRow("page out of range") << boxFile("0 0 0 612 792 \n1 0 0 612 792 \n") << badBox
                                       << "line 2: page 1 out of range";
    QTest::newRow("negative size") << boxFile("0 0 0 612 -1 \n") << badBox << "line 1: negative height";
    // When no line has area, the run ends with NoPieces rather than BadBoxFile.
    QTest::newRow("every piece empty") << boxFile("0 0 0 0 792 \n") << toInt(ExitCode::NoPieces) << "no pieces";
    // A piece reaching past its page is clipped to it; one that keeps nothing
    // of it fails the cut, naming the line and the page.
    QTest::newRow("piece right of the page") << boxFile("0 0 0 612 792 \n0 612 0 100 792 \n") << badBox
                                             << "box file line 2: the piece has no area on page 0 (shown 612 × 792";
    // Top -100 with height 100 ends at y 0, so nothing of the piece is on the page.
    QTest::newRow("piece above the page") << boxFile("0 0 -100 612 100 \n0 0 0 612 792 \n") << badBox
                                          << "box file line 1: the piece has no area on page 0";
    // Zero width beside pieces that have area fails as a bad box file; compare the next row, where
    // no piece has area.
    QTest::newRow("piece without width") << boxFile("0 0 0 612 792 \n0 10 10 0 50 \n0 0 0 306 396 \n") << badBox
                                         << "box file line 2: the piece has no area on page 0";
    // Both lines lack area (width 0; left 700 beyond a 612 wide page), and the reason names the
    // first of them.
    QTest::newRow("no piece with area") << boxFile("0 0 0 0 792 \n0 700 0 50 50 \n") << toInt(ExitCode::NoPieces)
                                        << "no pieces to write: box file line 1: the piece has no area on page 0";
    QTest::newRow("output folder missing") << Setup([](const QDir &dir, QString &, QString &, QString &out) {
        out = dir.filePath("no such folder/out.pdf");
    }) << toInt(ExitCode::CannotWrite) << "cannot write";
    QTest::newRow("output is a folder") << Setup([](const QDir &dir, QString &, QString &, QString &out) {
        QVERIFY(dir.mkdir("taken"));
        // The output path is an existing folder, which the run must refuse to write over.
        out = dir.filePath("taken");
    }) << toInt(ExitCode::CannotWrite) << "cannot write";
}

void CropFailuresTest::badInputIsRefused()
{
    QFETCH(Setup, setup);
    QFETCH(int, exitCode);
    QFETCH(QString, reason);
    QTemporaryDir temporary;
    const QDir dir(temporary.path());
    // Every path starts valid; the row's setup spoils just one thing before the run.
    QString box = dir.filePath("box.txt"), in = dir.filePath("in.pdf"), out = dir.filePath("out.pdf");
    QCOMPARE(makeLetterPdf(in), QString());
    QVERIFY(writeFile(box, kWholePage));
    setup(dir, box, in, out);
    // Listed after setup, so files a row makes itself are expected to stay; the later compare
    // catches any temporary file the run leaves.
    const QStringList before = dir.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);

    const ConverterRun run = runConverter({"-crop", box, in, out});
    verifyOneReasonLine(run, reason);
    QCOMPARE(run.exitCode, exitCode);
    // isFile, not exists: in the folder row the output path stays a directory.
    QVERIFY(!QFileInfo(out).isFile());
    QCOMPARE(dir.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), before); // no leftovers
}

void CropFailuresTest::outputMayReplaceTheInput()
{
    QTemporaryDir dir;
    const QString in = dir.filePath("in.pdf"), box = dir.filePath("box.txt");
    QCOMPARE(makeLetterPdf(in, 2), QString());
    QVERIFY(writeFile(box, "1 0 0 306 396 \n0 306 396 306 396 \n"));

    // Input and output are the same path, so the run must read all of the input before replacing
    // it.
    const ConverterRun run = runConverter({"-crop", box, in, in});
    QVERIFY2(run.finished && run.exitCode == 0, qPrintable(run.standardError));
    std::unique_ptr<Poppler::Document> result = Poppler::Document::load(in);
    QVERIFY(result);
    QCOMPARE(result->numPages(), 2);
    QCOMPARE(wordsOn(*result->page(0)), QString("apple"));
    QCOMPARE(wordsOn(*result->page(1)), QString("damson"));
}

void CropFailuresTest::failedRunLeavesFilesWhole()
{
    QTemporaryDir dir;
    const QString in = dir.filePath("in.pdf"), box = dir.filePath("box.txt"), out = dir.filePath("out.pdf");
    QCOMPARE(makeLetterPdf(in), QString());
    QVERIFY(writeFile(out, "an earlier result"));
    QVERIFY(writeFile(box, "0 0 0 306 396 \n3 0 0 306 396 \n")); // page 3 is found missing only once the PDF is read
    const QByteArray source = readFile(in);

    // Run once writing over the source and once over an older result; both runs must fail on page
    // 3.
    for (const QString &target : {in, out}) {
        const ConverterRun run = runConverter({"-crop", box, in, target});
        verifyOneReasonLine(run, "out of range");
    }
    QCOMPARE(readFile(in), source);
    QCOMPARE(readFile(out), QByteArray("an earlier result"));
    // Only in.pdf, out.pdf and box.txt remain: no temporary file survives either failure.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

void CropFailuresTest::damagedPdfEndsInBoundedTime_data()
{
    QTest::addColumn<int>("damage");
    QTest::newRow("truncated") << 0;
    QTest::newRow("garbage after the header") << 1;
    QTest::newRow("cross-reference table pointing nowhere") << 2;
    QTest::newRow("cross-reference table cut off") << 3;
}

void CropFailuresTest::damagedPdfEndsInBoundedTime()
{
    QFETCH(int, damage);
    QTemporaryDir dir;
    const QString in = dir.filePath("in.pdf"), box = dir.filePath("box.txt"), out = dir.filePath("out.pdf");
    QCOMPARE(makeLetterPdf(in), QString());
    QByteArray pdf = readFile(in);
    // Needs a classic cross-reference table; if the fixture had none, the QVERIFY below ends the
    // case.
    const int xref = pdf.lastIndexOf("\nxref");
    QVERIFY(xref > 0);
    switch (damage) {
    case 0:
        pdf.truncate(pdf.size() / 2);
        break;
    case 1:
        // Bytes from 16 on become a fixed pattern, the same on every run, leaving only the header
        // readable.
        for (int i = 16; i < pdf.size(); ++i)
            pdf[i] = char((i * 7919) % 251);
        break;
    case 2:
        // Past "\nxref" every digit 1 to 9 becomes 9, so the table's numbers no longer match the
        // file; zeros stay.
        for (int i = xref + 5; i < pdf.size(); ++i) {
            if (pdf.at(i) >= '1' && pdf.at(i) <= '9')
                pdf[i] = '9';
        }
        break;
    default:
        // Keeps just 40 bytes from where the table starts.
        pdf.truncate(xref + 40);
        break;
    }
    QVERIFY(writeFile(in, pdf));
    QVERIFY(writeFile(box, kWholePage));

    QElapsedTimer clock;
    clock.start();
    // Twice the default wait, since a repair attempt may take long; the test only needs the run to
    // end.
    const ConverterRun run = runConverter({"-crop", box, in, out}, 120000);
    QVERIFY2(run.finished, "the converter did not end");
    // A damaged file may be repaired or refused; either way the outcome must be whole, a readable
    // one-page PDF or no file at all.
    if (run.exitCode == 0) {
        // Repaired: then the result must be a readable PDF with the page.
        std::unique_ptr<Poppler::Document> result = Poppler::Document::load(out);
        QVERIFY(result && result->numPages() == 1);
    } else {
        verifyOneReasonLine(run, QString());
        QVERIFY(!QFileInfo::exists(out));
    }
    // Logs the outcome and time so slow repairs show in the test output.
    qInfo("exit %d after %lld ms: %s", run.exitCode, clock.elapsed(), qPrintable(run.standardError.trimmed()));
}

void CropFailuresTest::guardReportsHowTheWorkEnded_data()
{
    QTest::addColumn<GuardedWork>("work");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("reason");
    // A plain return passes through as the exit code and prints nothing.
    QTest::newRow("its own exit code") << GuardedWork([](ProgressReporter &) { return 7; }) << 7 << QString();
    QTest::newRow("an exception") << GuardedWork([](ProgressReporter &) -> int { throw std::runtime_error("boom"); })
                                  << toInt(ExitCode::Failed) << "failed while reading x.pdf: boom";
#ifndef Q_OS_WIN
    QTest::newRow("a crash") << GuardedWork([](ProgressReporter &) {
        std::signal(SIGSEGV, SIG_DFL); // QtTest's crash handler would catch it otherwise
        return std::raise(SIGSEGV);
    }) << toInt(ExitCode::Crashed)
                             << "crashed while reading x.pdf";
    // pause() never returns here and the work never ticks, so only the guard can end it.
    QTest::newRow("an endless loop") << GuardedWork([](ProgressReporter &) {
        for (;;)
            ::pause();
        return 0;
    }) << toInt(ExitCode::TimedOut) << "gave up reading x.pdf (no progress";
    // About 3 s of work in all, ticking every quarter second; it must end with 0 and no output.
    QTest::newRow("slow but ticking") << GuardedWork([](ProgressReporter &progress) {
        for (int i = 0; i < 12; ++i) {
            ::usleep(250000);
            progress.tick();
        }
        return 0;
    }) << 0 << QString();
#endif
}

void CropFailuresTest::guardReportsHowTheWorkEnded()
{
    QFETCH(GuardedWork, work);
    QFETCH(int, exitCode);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    // The reason line goes to standard error; catch it in a file for a moment.
    const QString errors = dir.filePath("stderr.txt");
    // Standard error is saved and reopened onto a file for the guarded run, then flushed and
    // restored, so later output reaches the terminal again.
    const int savedError = ::dup(2);
    FILE *redirected = std::freopen(QFile::encodeName(errors).constData(), "w", stderr);
    QVERIFY(redirected);
    const int code = runGuarded("reading x.pdf", work, 2);
    std::fflush(stderr);
    ::dup2(savedError, 2);
    ::close(savedError);
    QCOMPARE(code, exitCode);
    const QByteArray printed = readFile(errors);
    // With no reason expected, the guard must print nothing at all.
    if (reason.isEmpty())
        QCOMPARE(printed, QByteArray());
    else
        QVERIFY2(printed.startsWith("rendora: " + reason.toLocal8Bit()), printed.constData());
}

QTEST_MAIN(CropFailuresTest)
#include "tst_crop_failures.moc"
