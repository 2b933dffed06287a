#include "cutplanaccess.h"

#include "core/workspace.h"
#include "editor/labeldraw.h"
#include "ui_VidudIdiz.h"
#include "window/VidudIdiz.h"

#include <QDir>
#include <QtTest>

namespace {

const QSize portrait(1275, 1650);

} // namespace

// The cut job up to the converter, and what it does when the converter
// cannot run. The runs of the real converter are in the end-to-end test.
class CutJobTest : public QObject
{
    Q_OBJECT

private slots:
    void cancelledSaveLeavesTheBoxFile();
    void converterThatCannotStart();
    void boxFileThatCannotBeWritten();
    void everyPieceDeleted();
    void noDocument();
};

void CutJobTest::cancelledSaveLeavesTheBoxFile()
{
    WindowHarness test(WindowHarness::Converter::None, WindowHarness::Visibility::Hidden);
    QVERIFY(test.isValid());
    VidudIdiz &window = *test.window;
    CutPlanAccess::openPages(window, test.filePath("in.pdf"), {portrait, portrait, portrait});
    // An old file must not survive into this job.
    QFile old(workspace::cropBoxPath());
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("7 1 1 1 1 \n");
    old.close();

    QTest::mouseClick(window.ui->pushButton_save, Qt::LeftButton);

    QCOMPARE(test.boxFile(), QByteArray("0 0 0 612 792 \n1 0 0 612 792 \n2 0 0 612 792 \n"));
    // The working directory of an editor started from the menu is the home
    // folder, no place for it.
    QVERIFY(!QFile::exists(test.filePath("box.txt")));
    QCOMPARE(test.prompts->saveDialogs.size(), 1);
    QCOMPARE(test.prompts->saveDialogs[0].caption, QStringLiteral("Save File"));
    // It starts beside the document, offering a name made from it.
    QCOMPARE(test.prompts->saveDialogs[0].folder, test.filePath("in-cut.pdf"));
    QCOMPARE(test.prompts->saveDialogs[0].filter, QStringLiteral("PDF File (*.PDF);;All Files (*.*)"));
    QCOMPARE(window.outputPath, QString());
    QVERIFY(window.ui->progressBar_cut->isHidden());
    QVERIFY(window.canvas->isEnabled());
    QVERIFY(test.prompts->warnings.isEmpty());
}

void CutJobTest::converterThatCannotStart()
{
    WindowHarness test(WindowHarness::Converter::None, WindowHarness::Visibility::Hidden);
    VidudIdiz &window = *test.window;
    const QString pdf = test.filePath("my document.pdf");
    CutPlanAccess::openPages(window, pdf, {portrait});
    // No converter in the working directory: the stand-in that opened the
    // document goes. A name typed without a suffix gets ".pdf".
    QVERIFY(QFile::remove(QStringLiteral("rendora")));
    test.prompts->fileAnswers = {test.filePath("cut pages")};
    const QString out = test.filePath("cut pages.pdf");
    const QString d = QDir::currentPath();
    QTest::ignoreMessage(QtDebugMsg,
                         qPrintable(QStringLiteral("PNG FILE CMD \"\"%1/rendora\" -crop \"%2\" \"%3\" \"%4\"\" ")
                                        .arg(d, workspace::cropBoxPath(), pdf, out)));

    window.on_action_Save_triggered();

    QTRY_COMPARE(test.prompts->warnings.size(), 1);
    QCOMPARE(window.outputPath, out);
    QVERIFY(test.prompts->warnings.first().contains(QStringLiteral("rendora could not be started")));
    QVERIFY(test.prompts->questions.isEmpty());
    QVERIFY(test.prompts->openedUrls.isEmpty());
    QVERIFY(window.canvas->isEnabled());
    QVERIFY(window.ui->listwidget_view->isEnabled());
    QVERIFY(window.ui->progressBar_cut->isHidden());
    QVERIFY(window.ui->label_cutinfo->isHidden());
    QVERIFY(!QFile::exists(out));

    // The window takes the next job (its save dialog, cancelled: no answer is left).
    window.on_action_Save_triggered();
    QCOMPARE(test.prompts->saveDialogs.size(), 2);
}

void CutJobTest::boxFileThatCannotBeWritten()
{
    WindowHarness test(WindowHarness::Converter::None, WindowHarness::Visibility::Hidden);
    VidudIdiz &window = *test.window;
    CutPlanAccess::openPages(window, test.filePath("in.pdf"), {portrait});
    QVERIFY(QDir().mkdir(workspace::cropBoxPath()));
    test.prompts->fileAnswers = {test.filePath("out.pdf")};

    window.on_action_Save_triggered();

    QCOMPARE(test.prompts->warnings.size(), 1);
    QVERIFY(test.prompts->warnings.first().contains(QStringLiteral("box.txt")));
    QVERIFY(test.prompts->saveDialogs.isEmpty());
    QVERIFY(window.ui->progressBar_cut->isHidden());
}

void CutJobTest::everyPieceDeleted()
{
    WindowHarness test(WindowHarness::Converter::None, WindowHarness::Visibility::Hidden);
    VidudIdiz &window = *test.window;
    CutPlanAccess::openPages(window, test.filePath("in.pdf"), {portrait, portrait});
    for (int page = 1; page <= 2; ++page) {
        CutPlanAccess::showPage(window, page);
        QTest::mouseClick(window.ui->pushButton_delRec, Qt::LeftButton);
        window.canvas->pieces[0].deleted = 1;
        emit window.canvas->updateRecandLine();
    }
    test.prompts->fileAnswers = {test.filePath("out.pdf")};

    window.on_action_Save_triggered();

    QCOMPARE(test.prompts->warnings,
             QStringList{QStringLiteral("Cut and Save|Every piece is deleted: there is nothing to cut.")});
    QCOMPARE(test.boxFile(), QByteArray());
    QVERIFY(test.prompts->saveDialogs.isEmpty());
    QVERIFY(window.ui->progressBar_cut->isHidden());
}

void CutJobTest::noDocument()
{
    WindowHarness test(WindowHarness::Converter::None, WindowHarness::Visibility::Hidden);
    VidudIdiz &window = *test.window;
    test.prompts->fileAnswers = {test.filePath("out.pdf")};
    window.on_action_Save_triggered();
    QVERIFY(test.prompts->saveDialogs.isEmpty());
    QVERIFY(test.prompts->warnings.isEmpty());
}

QTEST_MAIN(CutJobTest)
#include "tst_cutjob.moc"
