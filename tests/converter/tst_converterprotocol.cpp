#include "contract/converterprotocol.h"
#include "converter/converteroutput.h"
#include "handmadepdf.h"
#include "progressevents.h"
#include "rendora/render/progresslines.h"
#include "rendora/run/exitcodes.h"
#include "rendora/run/guardedrun.h"
#include "testpdf.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>

#include <unistd.h>

// The editor reads what its converter writes, each side through the contract
// they share: the render run's progress lines and remarks, and the reason and
// exit code of a run that failed. The converter's side is its own code, run as
// a program where a document can make it speak, and called here where none
// can (a crash, a stall, a run that starts over).
class ConverterProtocolTest : public QObject
{
    Q_OBJECT

private slots:
    void renderRunReadByTheEditor_data();
    void renderRunReadByTheEditor();
    void progressLinesReadAsWritten_data();
    void progressLinesReadAsWritten();
    void remarksReadAsWritten();
    void pageRequestsReadAsWritten();
    void passwordsReadAsWritten();
    void failuresReadAsWritten_data();
    void failuresReadAsWritten();
};

using ProgressWriting = std::function<void(ProgressLines &)>;
using Failing = std::function<int()>;
Q_DECLARE_METATYPE(ProgressWriting)
Q_DECLARE_METATYPE(Failing)

namespace {

// What `write` prints on stream (stdout or stderr), caught for the moment in
// a temporary file.
QByteArray printedOn(std::FILE *stream, const std::function<void()> &write)
{
    std::fflush(stream);
    std::FILE *caught = std::tmpfile();
    if (!caught)
        return QByteArrayLiteral("(no temporary file to catch the output in)");
    const int saved = ::dup(::fileno(stream));
    ::dup2(::fileno(caught), ::fileno(stream));
    write();
    std::fflush(stream);
    ::dup2(saved, ::fileno(stream));
    ::close(saved);
    QByteArray printed;
    std::rewind(caught);
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, caught)) > 0;)
        printed.append(buffer, qsizetype(got));
    std::fclose(caught);
    return printed;
}

int crash(ProgressReporter &)
{
    std::signal(SIGSEGV, SIG_DFL); // QtTest's crash handler would catch it otherwise
    return std::raise(SIGSEGV);
}

int stall(ProgressReporter &)
{
    for (;;)
        ::pause();
}

} // namespace

void ConverterProtocolTest::renderRunReadByTheEditor_data()
{
    QTest::addColumn<QByteArray>("pdf");
    QTest::addColumn<QVector<QSize>>("sizes");
    QTest::addColumn<QVector<int>>("blankPages");
    QTest::addColumn<QString>("notCuttable");

    QTemporaryDir dir;
    const QString drawn = dir.filePath(QStringLiteral("drawn.pdf"));
    QVERIFY(testpdf::write(drawn, {{QSizeF(612, 792), {{QStringLiteral("upright"), {100, 100}}}},
                                   {QSizeF(842, 595), {{QStringLiteral("across"), {100, 100}}}}}));
    QFile file(drawn);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QSize letter(1275, 1650);
    const QStringList words{"alpha", "beta", "gamma"};
    QTest::newRow("pages of two sizes") << file.readAll() << QVector<QSize>{letter, QSize(1755, 1240)} << QVector<int>()
                                        << QString();
    QTest::newRow("a page that cannot be read")
        << handmadepdf::brokenPage(words, 2) << QVector<QSize>{letter, letter, letter} << QVector<int>{2} << QString();
    QTest::newRow("pages the cut reads otherwise")
        << handmadepdf::countShortByOne(words) << QVector<QSize>{letter, letter} << QVector<int>()
        << QStringLiteral("it reads as 3 pages for cutting, not as the 2 shown");
}

// The editor learns the pages' sizes and their completion from the run's
// standard output and finds each page's image in that size where the names
// say; its remarks on standard error become the editor's.
void ConverterProtocolTest::renderRunReadByTheEditor()
{
    QFETCH(QByteArray, pdf);
    QFETCH(QVector<QSize>, sizes);
    QFETCH(QVector<int>, blankPages);
    QFETCH(QString, notCuttable);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("in.pdf"));
    QVERIFY(handmadepdf::write(path, pdf));

    QProcess run;
    run.start(QStringLiteral(TESSERA_BIN_DIR "/rendora"),
              {QStringLiteral("-htmlformat"), path, dir.filePath(QStringLiteral("text.xml"))});
    QVERIFY(run.waitForFinished(60000));
    QCOMPARE(run.exitCode(), 0);

    QStringList events = renderProgressEvents(run.readAllStandardOutput(), 7);
    QVERIFY(!events.isEmpty());
    QStringList announced;
    for (qsizetype page = 0; page < sizes.size(); ++page) {
        announced.append(QStringLiteral("%1x%2").arg(sizes[page].width()).arg(sizes[page].height()));
        const QImage image(dir.filePath(converterprotocol::pageImageFile(int(page) + 1)));
        QCOMPARE(image.size(), sizes[page]);
        QCOMPARE(QImage(dir.filePath(converterprotocol::pageThumbnailFile(int(page) + 1))).size(),
                 QSize(converterprotocol::kThumbnailSide, converterprotocol::kThumbnailSide));
    }
    QCOMPARE(events.takeFirst(), QStringLiteral("pages ") + announced.join(QLatin1Char(' ')));
    events.sort();
    QStringList done;
    for (qsizetype page = 1; page <= sizes.size(); ++page)
        done.append(QStringLiteral("page %1").arg(page));
    QCOMPARE(events, done);

    const converter::RenderRemarks remarks
        = converter::renderRemarks(QString::fromLocal8Bit(run.readAllStandardError()));
    QCOMPARE(remarks.blankPages, blankPages);
    QCOMPARE(remarks.notCuttable, notCuttable);
    QCOMPARE(remarks.shownFromCopy, QString());
}

void ConverterProtocolTest::progressLinesReadAsWritten_data()
{
    QTest::addColumn<ProgressWriting>("writing");
    QTest::addColumn<QStringList>("events");

    QTest::newRow("pages done out of order") << ProgressWriting([](ProgressLines &lines) {
        lines.announce({QSize(1275, 1650), QSize(1650, 1275), QSize(1275, 1650)});
        lines.pageDone(2);
        lines.pageDone(1);
        lines.pageDone(3);
    }) << QStringList{"pages 1275x1650 1650x1275 1275x1650", "page 2", "page 1", "page 3"};
    QTest::newRow("a run that starts over from a repaired copy") << ProgressWriting([](ProgressLines &lines) {
        lines.announce({QSize(10, 20), QSize(10, 20)});
        lines.pageDone(1);
        lines.announce({QSize(30, 40)});
        lines.pageDone(1);
    }) << QStringList{"pages 10x20 10x20", "page 1", "pages 30x40", "page 1"};
    QTest::newRow("a poster") << ProgressWriting([](ProgressLines &lines) {
        lines.announce({QSize(11575, 11575)});
        lines.pageDone(1);
    }) << QStringList{"pages 11575x11575", "page 1"};
}

void ConverterProtocolTest::progressLinesReadAsWritten()
{
    QFETCH(ProgressWriting, writing);
    QFETCH(QStringList, events);
    ProgressLines lines;
    const QByteArray printed = printedOn(stdout, [&] { writing(lines); });
    QCOMPARE(renderProgressEvents(printed, printed.size()), events);
}

// A repaired copy is shown only when poppler stalls or crashes on the file,
// which no small document makes it do; the remark goes out as the render
// run words it.
// The editor asks for pages on the render run's standard input; the run
// reads back exactly the page asked for and ignores every other line.
void ConverterProtocolTest::pageRequestsReadAsWritten()
{
    for (const int page : {1, 900, 99999}) {
        const QByteArray line = converterprotocol::pageRequestLine(page);
        QVERIFY(line.endsWith('\n'));
        QCOMPARE(converterprotocol::readPageRequest(line.chopped(1)), page);
    }
    for (const QByteArray &other :
         {QByteArray(), QByteArray("page"), QByteArray("page 0"), QByteArray("page -3"), QByteArray("page 9 9"),
          QByteArray("pages 9"), QByteArray("page x"), QByteArray("page 99999999999")})
        QCOMPARE(converterprotocol::readPageRequest(other), 0);
}

void ConverterProtocolTest::passwordsReadAsWritten()
{
    // Spaces and letters beyond ASCII are part of a password; a "\r" left by
    // a Windows editor in a password file is not.
    for (const QByteArray &password :
         {QByteArray("secret"), QByteArray(" two words "), QByteArray("pässwörd"), QByteArray()}) {
        const QByteArray line = converterprotocol::passwordLine(password);
        QCOMPARE(line.count('\n'), 1);
        QVERIFY(line.endsWith('\n'));
        QCOMPARE(converterprotocol::readPasswordLine(line), password);
        QCOMPARE(converterprotocol::readPasswordLine(line.chopped(1) + "\r\n"), password);
    }

    using converterprotocol::PasswordProblem;
    for (const PasswordProblem problem : {PasswordProblem::Needed, PasswordProblem::Wrong}) {
        const QString reason = converterprotocol::passwordReason(QStringLiteral("/tmp/a b.pdf"), problem);
        const QString printed = QString::fromLocal8Bit(printedOn(stderr, [&] { fail(ExitCode::Encrypted, reason); }));
        QCOMPARE(converter::passwordProblem(printed), problem);
    }
    QCOMPARE(converter::passwordProblem(QStringLiteral("rendora: damaged PDF: wrong password.pdf (no pages)\n")),
             PasswordProblem::None);
}

void ConverterProtocolTest::remarksReadAsWritten()
{
    const QString gaveUp = QStringLiteral("gave up reading a.pdf (no progress for 60 s)");
    const QByteArray printed = printedOn(stderr, [&] {
        warn(converterprotocol::kShownFromCopy.withReason(gaveUp));
        warn(converterprotocol::kBlankPage.forPage(12));
        warn(converterprotocol::kNotCuttable.withReason(QStringLiteral("it is password-protected")));
    });
    const converter::RenderRemarks remarks = converter::renderRemarks(QString::fromLocal8Bit(printed));
    QCOMPARE(remarks.shownFromCopy, gaveUp);
    QCOMPARE(remarks.blankPages, QVector<int>{12});
    QCOMPARE(remarks.notCuttable, QStringLiteral("it is password-protected"));
}

void ConverterProtocolTest::failuresReadAsWritten_data()
{
    QTest::addColumn<Failing>("failing");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    // Most lines say it all, and the editor shows them as they are; a box
    // file refused is the editor's own plan, which it explains first.
    const struct
    {
        const char *name;
        ExitCode code;
        const char *reason;
        const char *explained;
    } told[] = {
        {"usage", ExitCode::Usage,
         "usage: rendora -htmlformat IN.pdf OUTDIR/text.xml | rendora -crop BOX.txt IN.pdf OUT.pdf", nullptr},
        {"file not found", ExitCode::FileNotFound, "file not found: a.pdf", nullptr},
        {"not a PDF", ExitCode::NotPdf, "not a PDF (empty file): a.pdf", nullptr},
        {"damaged", ExitCode::Damaged, "damaged PDF without pages: a.pdf", nullptr},
        {"encrypted", ExitCode::Encrypted, "password-protected: a.pdf", nullptr},
        {"bad box file", ExitCode::BadBoxFile, "box file line 3: page 9 is not in the document",
         "The pieces drawn do not fit the document as the converter reads it now. If the file has changed since it "
         "was opened, open it again.\n"},
        {"no pieces", ExitCode::NoPieces, "no pieces to write: line 1 gives no piece", nullptr},
        {"cannot write", ExitCode::CannotWrite, "cannot write b.pdf: permission denied", nullptr},
        {"failed", ExitCode::Failed, "page 1 cannot be rendered at 150 dpi: 100000 × 100000 points", nullptr},
    };
    for (const auto &[name, code, reason, explained] : told) {
        const QString line = QString::fromUtf8(reason);
        QTest::newRow(name) << Failing([code = code, line] { return fail(code, line); }) << toInt(code)
                            << QString::fromUtf8(explained) + QStringLiteral("rendora: ") + line;
    }
    // The work that died or stalled is told by its guard, whose line the
    // editor explains first.
    QTest::newRow("crashed") << Failing([] { return runGuarded(QStringLiteral("reading a.pdf"), crash); })
                             << toInt(ExitCode::Crashed)
                             << QStringLiteral("The PDF library crashed on this file, which is probably damaged.\n"
                                               "rendora: crashed while reading a.pdf (%1)")
                                    .arg(QString::fromLocal8Bit(::strsignal(SIGSEGV)));
    QTest::newRow("timed out") << Failing([] { return runGuarded(QStringLiteral("reading a.pdf"), stall, 1); })
                               << toInt(ExitCode::TimedOut)
                               << QStringLiteral("The PDF library stopped making progress on this file, which is "
                                                 "probably damaged, so the converter gave up.\n"
                                                 "rendora: gave up reading a.pdf (no progress for 1 s)");
}

void ConverterProtocolTest::failuresReadAsWritten()
{
    QFETCH(Failing, failing);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    int code = -1;
    const QByteArray printed = printedOn(stderr, [&] { code = failing(); });
    QCOMPARE(code, exitCode);
    QCOMPARE(converter::failureMessage(code, QString::fromLocal8Bit(printed)), message);
}

QTEST_MAIN(ConverterProtocolTest)
#include "tst_converterprotocol.moc"
