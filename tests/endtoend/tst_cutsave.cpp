#include "cutsteps.h"

#include <QDir>
#include <QFileInfo>

using namespace cutsteps;

// Where Cut and Save writes: the save dialog starts beside the document with
// a name made from it, a name typed without ".pdf" gets it only after the
// same question the dialog asks for an existing file, and no file is replaced
// that the user did not agree to replace.
class CutSaveTest : public QObject
{
    Q_OBJECT

private slots:
    void savingChoices_data();
    void savingChoices();
    void cutBeforeTheRunEnds();
};

void CutSaveTest::savingChoices_data()
{
    QTest::addColumn<QString>("typed");   // the save dialog's answer; empty cancels
    QTest::addColumn<bool>("replace");    // the answer to the question about an existing file
    QTest::addColumn<QString>("written"); // the file that holds the cut afterwards, if any
    QTest::addColumn<QStringList>("questions");

    const QString replaceResult = QStringLiteral("Save File|result.pdf already exists.|Do you want to replace it?");
    const QString viewResult = QStringLiteral("View the Output PDF|The document has been cut.|"
                                              "Do you want to open the result document?");
    QTest::newRow("suggested name") << "thesis-cut.pdf" << false << "thesis-cut.pdf" << QStringList{viewResult};
    QTest::newRow("bare name over an earlier result, replaced")
        << "result" << true << "result.pdf" << QStringList{replaceResult, viewResult};
    QTest::newRow("bare name over an earlier result, kept") << "result" << false << "" << QStringList{replaceResult};
    QTest::newRow("bare name of a new file") << "fresh" << false << "fresh.pdf" << QStringList{viewResult};
    QTest::newRow("over the opened document") << "thesis.pdf" << false << "thesis.pdf" << QStringList{viewResult};
    QTest::newRow("cancelled") << "" << false << "" << QStringList();
}

void CutSaveTest::savingChoices()
{
    QFETCH(QString, typed);
    QFETCH(bool, replace);
    QFETCH(QString, written);
    WindowHarness f(WindowHarness::Converter::Real);
    QVERIFY(f.isValid());
    STEP(writeFile(f.filePath(QStringLiteral("result.pdf")), "earlier result"));
    STEP(openNewPdf(f, QStringLiteral("thesis.pdf"), {{portrait, {{"Left", {100, 400}}, {"Right", {400, 400}}}}}));
    const QString pdf = f.filePath(QStringLiteral("thesis.pdf"));
    STEP(drawVerticalAtHalf(f));

    f.prompts->fileAnswers = {typed.isEmpty() ? QString() : f.filePath(typed)};
    f.prompts->yesAnswers = {replace};
    QTest::mouseClick(f.window->ui->pushButton_save, Qt::LeftButton);
    QFETCH(QStringList, questions);
    QTRY_COMPARE_WITH_TIMEOUT(f.prompts->questions.size(), questions.size(), cutTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(f.window->ui->progressBar_cut->isHidden(), cutTimeoutMs);

    QCOMPARE(f.prompts->saveDialogs.size(), 1);
    QCOMPARE(f.prompts->saveDialogs[0].folder, f.filePath(QStringLiteral("thesis-cut.pdf")));
    QCOMPARE(f.prompts->questions, questions);
    QCOMPARE(f.prompts->warnings, QStringList());

    // The cut is in the file named, and every other file is as it was.
    const QList<QStringList> cut{{QStringLiteral("Left")}, {QStringLiteral("Right")}};
    const QList<QStringList> whole{{QStringLiteral("Left"), QStringLiteral("Right")}};
    QCOMPARE(wordsByPage(pdf), written == QStringLiteral("thesis.pdf") ? cut : whole);
    if (written != QStringLiteral("result.pdf"))
        QCOMPARE(fileContents(f.filePath(QStringLiteral("result.pdf"))), QByteArray("earlier result"));
    QStringList expectedFiles{QStringLiteral("result.pdf"), QStringLiteral("thesis.pdf")};
    if (!written.isEmpty()) {
        QCOMPARE(wordsByPage(f.filePath(written)), cut);
        expectedFiles.append(written);
    }
    expectedFiles.removeDuplicates();
    expectedFiles.sort();
    QStringList files = QDir(f.folder.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    files.sort();
    QCOMPARE(files, expectedFiles);
}

// A big book is cut long before its last page is rendered: Apply and Cut and
// Save need only the page on screen and the sizes the run announces first.
void CutSaveTest::cutBeforeTheRunEnds()
{
    WindowHarness f(WindowHarness::Converter::Real);
    QVERIFY(f.isValid());
    constexpr int pageCount = 400;
    QList<testpdf::Page> pages;
    for (int n = 1; n <= pageCount; ++n)
        pages.append({portrait,
                      {{QStringLiteral("Left%1").arg(n), {100, 400}}, {QStringLiteral("Right%1").arg(n), {400, 400}}}});
    const QString pdf = f.filePath(QStringLiteral("book.pdf"));
    QVERIFY(testpdf::write(pdf, pages));

    f.openThroughDialog(pdf);
    const QColor placeholder(0xf2, 0xf2, 0xf2);
    QTRY_VERIFY_WITH_TIMEOUT(f.window->ui->label_pagenumber->text() == QStringLiteral("/%1").arg(pageCount)
                                 && f.window->canvas->palette().window().texture().toImage().pixelColor(2, 2)
                                        != placeholder,
                             60000);
    STEP(drawVerticalAtHalf(f));
    STEP(applyToAllPages(f));
    const QString out = f.filePath(QStringLiteral("halves.pdf"));
    f.prompts->fileAnswers = {out};
    f.prompts->yesAnswers = {false};
    QVERIFY2(f.window->isOpening(), "the book was rendered before the test could cut it: make it longer");
    QTest::mouseClick(f.window->ui->pushButton_save, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(out) && f.window->ui->progressBar_cut->isHidden(), cutTimeoutMs);
    QCOMPARE(f.prompts->warnings, QStringList());
    QCOMPARE(f.prompts->saveDialogs.size(), 1);

    const std::unique_ptr<Poppler::Document> cut = Poppler::Document::load(out);
    QVERIFY(cut);
    QCOMPARE(cut->numPages(), 2 * pageCount);
    for (const int index : {0, 1, 2 * pageCount - 1}) {
        const std::unique_ptr<Poppler::Page> piece = cut->page(index);
        const int page = index / 2 + 1;
        QCOMPARE(wordsOnPage(*piece),
                 QStringList{(index % 2 ? QStringLiteral("Right%1") : QStringLiteral("Left%1")).arg(page)});
    }
    QTRY_VERIFY_WITH_TIMEOUT(!f.window->isOpening(), 120000);
    QCOMPARE(f.prompts->warnings, QStringList());
}

QTEST_MAIN(CutSaveTest)
#include "tst_cutsave.moc"
