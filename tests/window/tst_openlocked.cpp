#include "cutsteps.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>

#include <poppler-qt6.h>

using namespace cutsteps;

// A locked document in the real window with the real converter: the window
// asks for its password, asks again after a wrong one, shows and cuts the
// document with the right one, and the cut stays locked by it. Cancel leaves
// no document. The password reaches the converter on its standard input
// only: no file the editor writes holds it, nor any command line it logs.
class OpenLockedTest : public QObject
{
    Q_OBJECT

private slots:
    void wrongThenRightPasswordOpensAndCutsLocked();
    void cancelLeavesNoDocument();
};

namespace {

const QString kUser = QStringLiteral("Kolibri-Zw1eback");
const QString kOwner = QStringLiteral("owner-Pa55");

// Two words on a letter page, locked with AES 256 by qpdf.
void writeLockedPdf(WindowHarness &f, const QString &name)
{
    const QString plain = f.filePath(QStringLiteral("plain.pdf"));
    QVERIFY(testpdf::write(plain, {{portrait, {{"Left", {100, 400}}, {"Right", {400, 400}}}}}));
    QCOMPARE(
        QProcess::execute(QStringLiteral("qpdf"), {"--encrypt", kUser, kOwner, "256", "--", plain, f.filePath(name)}),
        0);
    QVERIFY(QFile::remove(plain));
}

// The editor's log lines (its debug messages), as the log file gets them.
QStringList loggedLines;

void logLine(QtMsgType, const QMessageLogContext &, const QString &message)
{
    loggedLines.append(message);
}

// Every file under the test's folder (workspace, log, settings, cut) that
// holds `text`.
QStringList filesHolding(WindowHarness &f, const QString &text)
{
    QStringList holding;
    QDirIterator files(f.folder.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (fileContents(path).contains(text.toUtf8()))
            holding.append(path);
    }
    return holding;
}

} // namespace

void OpenLockedTest::wrongThenRightPasswordOpensAndCutsLocked()
{
    WindowHarness f(WindowHarness::Converter::Real);
    QVERIFY(f.isValid());
    STEP(writeLockedPdf(f, QStringLiteral("locked.pdf")));
    const QString title = f.window->windowTitle();

    loggedLines.clear();
    qInstallMessageHandler(logLine);
    f.prompts->passwordAnswers = {QStringLiteral("not it"), kUser};
    f.open(f.filePath(QStringLiteral("locked.pdf")));
    QCOMPARE(f.prompts->passwordQuestions, QStringList({title + QStringLiteral("|locked.pdf|"),
                                                        title + QStringLiteral("|locked.pdf|Wrong password.")}));
    QCOMPARE(f.prompts->warnings, QStringList());
    QCOMPARE(f.window->ui->label_pagenumber->text(), QStringLiteral("/1"));

    STEP(drawVerticalAtHalf(f));
    const QString cut = f.filePath(QStringLiteral("cut.pdf"));
    f.prompts->fileAnswers = {cut};
    f.prompts->yesAnswers = {false}; // not the viewer
    QTest::mouseClick(f.window->ui->pushButton_save, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(f.prompts->questions.size(), 1, cutTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(f.window->ui->progressBar_cut->isHidden(), cutTimeoutMs);
    QCOMPARE(f.prompts->warnings, QStringList());

    // Locked as the source was: nothing without the password, the pieces
    // with it, and the owner's password still the owner's.
    const std::unique_ptr<Poppler::Document> locked = Poppler::Document::load(cut);
    QVERIFY(locked && locked->isLocked());
    const std::unique_ptr<Poppler::Document> opened = Poppler::Document::load(cut, QByteArray(), kUser.toUtf8());
    QVERIFY(opened && !opened->isLocked());
    QCOMPARE(opened->numPages(), 2);
    QCOMPARE(wordsOnPage(*opened->page(0)), QStringList{QStringLiteral("Left")});
    QCOMPARE(wordsOnPage(*opened->page(1)), QStringList{QStringLiteral("Right")});
    const std::unique_ptr<Poppler::Document> owned = Poppler::Document::load(cut, kOwner.toUtf8(), QByteArray());
    QVERIFY(owned && !owned->isLocked());

    QCOMPARE(filesHolding(f, kUser), QStringList());
    QCOMPARE(filesHolding(f, QStringLiteral("not it")), QStringList());
    // Both runs were logged with their command lines, which say only that the
    // password comes on standard input.
    qInstallMessageHandler(nullptr);
    // What the editor logs: the command lines of both runs, which say only
    // that the password comes on standard input.
    const QString log = loggedLines.join(QLatin1Char('\n'));
    QCOMPARE(log.count(QStringLiteral("-password-stdin")), 3); // two openings, one cut
    QVERIFY(!log.contains(kUser));
    QVERIFY(!log.contains(QStringLiteral("not it")));
}

void OpenLockedTest::cancelLeavesNoDocument()
{
    WindowHarness f(WindowHarness::Converter::Real);
    QVERIFY(f.isValid());
    STEP(writeLockedPdf(f, QStringLiteral("locked.pdf")));
    const QString title = f.window->windowTitle();

    f.prompts->passwordAnswers = {QStringLiteral("not it")}; // then Cancel
    f.open(f.filePath(QStringLiteral("locked.pdf")));

    QCOMPARE(f.prompts->passwordQuestions.size(), 2);
    QCOMPARE(f.prompts->warnings, QStringList());
    QCOMPARE(f.window->windowTitle(), title);
    QVERIFY(!f.window->ui->pushButton_save->isEnabled());
    QCOMPARE(f.window->ui->label_pagenumber->text(), QStringLiteral("/Pages"));
    QCOMPARE(f.pageFiles(), QStringList());
}

QTEST_MAIN(OpenLockedTest)
#include "tst_openlocked.moc"
