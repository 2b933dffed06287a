/*
 * Checks checkWrittenPdf on bytes written to a temporary file, and checks writeInOrder with each
 * of its writing steps replaced by a lambda. Each lambda logs the name of its step and returns a
 * value set by the data row. The log, joined with blanks, shows which steps ran and in what order,
 * and the exit code writeInOrder returns is compared with the row's.
 */
#include "handmadepdf.h"

#include "rendora/crop/write/outputcheck.h"
#include "rendora/crop/write/writingorder.h"
#include "rendora/run/exitcodes.h"
#include "rendora/run/guardedrun.h"

#include <QTemporaryFile>
#include <QTest>

// The read-back of a written cut, on its own: it passes a sound file of the
// page count expected and names what is wrong with every other one, so that
// a cut that would not open never replaces anything. And the order the cut is
// written in: an update that does not read back gives way to the rewrite,
// and a failure is never reported as success.
class WrittenCheckTest : public QObject
{
    Q_OBJECT

private slots:
    void findsWhatIsWrong_data();
    void findsWhatIsWrong();
    void updateGivesWayToRewrite_data();
    void updateGivesWayToRewrite();
};

namespace {

// A ProgressReporter whose tick does nothing, for a check that runs outside a converter run.
class NoWatchdog : public ProgressReporter
{
public:
    void tick() override
    {
    }
};

} // namespace

void WrittenCheckTest::findsWhatIsWrong_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("pageCount");
    QTest::addColumn<QString>("problem"); // a part of the reason; empty for none

    // A two-page file from handmadepdf, used by every row except the last two.
    const QByteArray sound = handmadepdf::plain({QStringLiteral("one"), QStringLiteral("two")});
    QTest::newRow("sound") << sound << 2 << "";
    // The reason names both counts: the pages found and the pages expected.
    QTest::newRow("a page short") << sound << 3 << "2 pages in it instead of 3";
    QTest::newRow("a page too many") << sound << 1 << "2 pages in it instead of 1";
    // Cut to its first half, the file no longer opens, and the reason says so.
    QTest::newRow("truncated") << sound.left(sound.size() / 2) << 2 << "cannot";
    QTest::newRow("empty") << QByteArray() << 1 << "cannot";
    QTest::newRow("no PDF") << QByteArray("just some text\n") << 1 << "cannot";
}

void WrittenCheckTest::findsWhatIsWrong()
{
    QFETCH(QByteArray, content);
    QFETCH(int, pageCount);
    QFETCH(QString, problem);
    QTemporaryFile file;
    QVERIFY(file.open());
    QCOMPARE(file.write(content), content.size());
    // Flushed so that the check, which reads through the handle and not through QFile's buffer,
    // sees every byte.
    QVERIFY(file.flush());

    NoWatchdog progress;
    // file.handle() passes the descriptor of the open temporary file, so the check reads the same
    // file that was just written.
    const WrittenPdfCheck check = checkWrittenPdf(file.handle(), pageCount, progress);
    if (problem.isEmpty())
        QCOMPARE(check.problem, QString());
    else
        QVERIFY2(check.problem.contains(problem), qPrintable(check.problem));
}

void WrittenCheckTest::updateGivesWayToRewrite_data()
{
    QTest::addColumn<bool>("tryUpdate");
    QTest::addColumn<int>("updateCode"); // -1: the source takes no update after all
    QTest::addColumn<bool>("updateReadsBack");
    QTest::addColumn<bool>("emptied");
    QTest::addColumn<int>("rewriteCode");
    QTest::addColumn<QString>("rewriteProblem");
    QTest::addColumn<QString>("stepsRun");
    QTest::addColumn<int>("exitCode");

    // The codes are kept as ints because both the data columns and writeInOrder's result are ints.
    const int ok = toInt(ExitCode::Ok);
    const int cannotWrite = toInt(ExitCode::CannotWrite);
    const int failed = toInt(ExitCode::Failed);
    QTest::newRow("update reads back") << true << ok << true << true << ok << ""
                                       << "update check" << ok;
    QTest::newRow("update does not read back") << true << ok << false << true << ok << ""
                                               << "update check empty rewrite recheck" << ok;
    // The update and the rewrite both fail their checks: the recheck's problem turns a rewrite
    // that returned Ok into Failed.
    QTest::newRow("neither reads back") << true << ok << false << true << ok << "2 pages in it instead of 4"
                                        << "update check empty rewrite recheck" << failed;
    // When appendUpdate gives nullopt, the check is skipped and the run goes straight to emptying
    // the output and rewriting.
    QTest::newRow("no update after all") << true << -1 << true << true << ok << ""
                                         << "update empty rewrite recheck" << ok;
    // A failing update code stops the run: neither the check nor the rewrite follows, and that
    // code is returned.
    QTest::newRow("update cannot be written") << true << cannotWrite << true << true << ok << ""
                                              << "update" << cannotWrite;
    // Output that cannot be emptied ends the run with CannotWrite before any rewrite.
    QTest::newRow("output cannot be emptied") << true << ok << false << false << ok << ""
                                              << "update check empty" << cannotWrite;
    // With no update there is nothing to empty, so the rewrite runs at once.
    QTest::newRow("no update tried") << false << ok << true << true << ok << ""
                                     << "rewrite recheck" << ok;
    // A failed rewrite is not rechecked; its own code is returned.
    QTest::newRow("rewrite fails") << false << ok << true << true << cannotWrite << ""
                                   << "rewrite" << cannotWrite;
}

void WrittenCheckTest::updateGivesWayToRewrite()
{
    QFETCH(bool, tryUpdate);
    QFETCH(int, updateCode);
    QFETCH(bool, updateReadsBack);
    QFETCH(bool, emptied);
    QFETCH(int, rewriteCode);
    QFETCH(QString, rewriteProblem);

    QStringList run;
    CutWritingSteps steps;
    // Each lambda appends its step name before returning the row's value, and all of them capture
    // by reference, which holds because writeInOrder runs within this scope.
    steps.appendUpdate = [&]() -> std::optional<int> {
        run.append(QStringLiteral("update"));
        return updateCode < 0 ? std::nullopt : std::optional<int>(updateCode);
    };
    steps.updateReadsBack = [&] {
        run.append(QStringLiteral("check"));
        return updateReadsBack;
    };
    steps.emptyOutput = [&] {
        run.append(QStringLiteral("empty"));
        return emptied;
    };
    steps.rewrite = [&] {
        run.append(QStringLiteral("rewrite"));
        return rewriteCode;
    };
    steps.rewriteProblem = [&] {
        run.append(QStringLiteral("recheck"));
        return rewriteProblem;
    };
    // "out.pdf" is only passed on; no step here touches a file.
    QTEST(writeInOrder(tryUpdate, steps, QStringLiteral("out.pdf")), "exitCode");
    QTEST(run.join(QLatin1Char(' ')), "stepsRun");
}

// A QCoreApplication without a GUI is enough for these checks.
QTEST_GUILESS_MAIN(WrittenCheckTest)
#include "tst_written_check.moc"
