#include "cutsteps.h"
#include "testpdf.h"

#include "core/workspace.h"

#include <QDir>
#include <QStatusBar>

using namespace cutsteps;

// The editor's whole job through the real window and the real converter: a
// PDF the test makes is opened, cut along lines drawn with the mouse, and the
// result is read back with poppler.
class CutEndToEndTest : public QObject
{
    Q_OBJECT

private slots:
    void wholeJob();
    void everyPieceDeleted();
    void linesWithNothingOfThePageBetweenThemCutAsSeen();
    void converterFailureOffersNothing();
    void secondCutRefusedWhileOneRuns();
};

void CutEndToEndTest::wholeJob()
{
    WindowHarness f(WindowHarness::Converter::Real);
    QVERIFY(f.isValid());
    const QString pdf = f.filePath(QStringLiteral("four pages.pdf"));
    // Page 3 is drawn upright and turned a quarter clockwise: its top edge
    // ends on the right of the page as shown.
    QVERIFY(testpdf::write(pdf, {{portrait, {{"AlphaLeft", {100, 400}}, {"AlphaRight", {400, 400}}}},
                                 {landscape, {{"BetaLeft", {100, 300}}, {"BetaRight", {500, 300}}}},
                                 {portrait, {{"GammaShownLeft", {250, 650}}, {"GammaShownRight", {250, 150}}}},
                                 {portrait, {{"DeltaLeft", {100, 400}}, {"DeltaRight", {400, 400}}}}}));
    QVERIFY(testpdf::rotate(pdf, 3, 90));

    Ui::VidudIdiz *ui = f.window->ui;
    f.open(pdf);
    QCOMPARE(f.prompts->warnings, QStringList());
    QCOMPARE(ui->label_pagenumber->text(), QStringLiteral("/4"));

    STEP(drawVerticalAtHalf(f));
    STEP(applyToAllPages(f));
    QTest::keyClick(ui->spinBox_pagenumber, Qt::Key_Up);
    QTest::keyClick(ui->spinBox_pagenumber, Qt::Key_Up);
    QCOMPARE(ui->spinBox_pagenumber->value(), 3);
    // Page 3 as shown is landscape: 1650 x 1275 pixels.
    QCOMPARE(f.window->canvas->imageWidth, 1650.0f);
    STEP(deletePieceAt(f, 0.75, 0.5));

    QVERIFY(QDir(f.folder.path()).mkpath(QStringLiteral("cut result")));
    const QString out = f.filePath(QStringLiteral("cut result/the pages.pdf"));
    f.prompts->fileAnswers.append(out);
    f.prompts->defaultAnswer = true;
    QString labelWhileAsked;
    f.prompts->whileShown = [&] { labelWhileAsked = ui->label_cutinfo->text(); };

    QTest::mouseClick(ui->pushButton_save, Qt::LeftButton);
    QVERIFY(!f.window->canvas->isEnabled());
    QCOMPARE(ui->label_cutinfo->text(), QStringLiteral("     Cutting pages..."));

    QTRY_COMPARE_WITH_TIMEOUT(f.prompts->questions.size() + f.prompts->warnings.size(), 1, cutTimeoutMs);
    QCOMPARE(f.prompts->warnings, QStringList());
    QCOMPARE(f.prompts->questions, QStringList{QStringLiteral("View the Output PDF|The document has been cut.|"
                                                              "Do you want to open the result document?")});
    QCOMPARE(labelWhileAsked, QStringLiteral("     Finished."));
    QCOMPARE(f.prompts->openedUrls, QList<QUrl>{QUrl::fromLocalFile(out)});
    QVERIFY(f.window->canvas->isEnabled());
    QVERIFY(ui->progressBar_cut->isHidden());

    std::unique_ptr<Poppler::Document> result = Poppler::Document::load(out);
    QVERIFY(result);
    const QList<QPair<QSizeF, QString>> expected{{{306, 792}, "AlphaLeft"},      {{306, 792}, "AlphaRight"},
                                                 {{396, 612}, "BetaLeft"},       {{396, 612}, "BetaRight"},
                                                 {{396, 612}, "GammaShownLeft"}, {{306, 792}, "DeltaLeft"},
                                                 {{306, 792}, "DeltaRight"}};
    QCOMPARE(result->numPages(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        std::unique_ptr<Poppler::Page> page = result->page(i);
        QVERIFY(page);
        const QSizeF size = page->pageSizeF();
        QVERIFY2(qAbs(size.width() - expected[i].first.width()) < 0.01
                     && qAbs(size.height() - expected[i].first.height()) < 0.01,
                 qPrintable(QStringLiteral("page %1 is %2 x %3").arg(i + 1).arg(size.width()).arg(size.height())));
        QCOMPARE(wordsOnPage(*page), QStringList{expected[i].second});
    }
}

void CutEndToEndTest::everyPieceDeleted()
{
    WindowHarness f(WindowHarness::Converter::Real);
    QVERIFY(f.isValid());
    STEP(openNewPdf(f, QStringLiteral("two pages.pdf"),
                    {{portrait, {{"One", {100, 400}}}}, {landscape, {{"Two", {100, 300}}}}}));

    // The whole page is one piece; deleted, and carried to every page.
    STEP(deletePieceAt(f, 0.5, 0.5));
    STEP(applyToAllPages(f));
    f.prompts->fileAnswers.append(f.filePath(QStringLiteral("out.pdf")));
    QTest::mouseClick(f.window->ui->pushButton_save, Qt::LeftButton);

    QCOMPARE(f.prompts->warnings,
             QStringList{QStringLiteral("Cut and Save|Every piece is deleted: there is nothing to cut.")});
    QVERIFY(f.prompts->saveDialogs.isEmpty());
    QVERIFY(f.prompts->questions.isEmpty());
    QVERIFY(f.window->canvas->isEnabled());
    QCOMPARE(QDir(f.folder.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files),
             QStringList{QStringLiteral("two pages.pdf")});
}

// Lines on the page's edges, off the page and two at one place make pieces
// that hold nothing of the page. The converter refuses such a piece, so the
// window leaves them out of the box file: the cut is the two halves seen.
void CutEndToEndTest::linesWithNothingOfThePageBetweenThemCutAsSeen()
{
    WindowHarness f(WindowHarness::Converter::Real);
    QVERIFY(f.isValid());
    // 595 x 842 points: 1239.58 x 1754.17 pixels, rounded up, so that the
    // image's last column and row are mostly off the page. A line at 99.99 %
    // lies in that column.
    STEP(openNewPdf(f, QStringLiteral("a4.pdf"), {{QSizeF(595, 842), {{"Left", {100, 400}}, {"Right", {400, 400}}}}}));
    STEP(drawVerticalAtHalf(f));
    const QList<QPair<double, QString>> typed{{0.25, "50"}, {0.3, "100"},    {0.35, "0"},
                                              {0.4, "200"}, {0.45, "99.99"}, {0.2, "-50"}};
    for (const auto &[clickAt, percent] : typed)
        STEP(drawVerticalTyped(f, clickAt, percent));
    const QString out = f.filePath(QStringLiteral("out.pdf"));
    f.prompts->fileAnswers.append(out);

    QTest::mouseClick(f.window->ui->pushButton_save, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(f.prompts->questions.size() + f.prompts->warnings.size(), 1, cutTimeoutMs);
    QCOMPARE(f.prompts->warnings, QStringList());
    // 99.99 % of 1240 pixels, in page-image pixels as tessera-cut cuts it.
    QCOMPARE(fileContents(workspace::cropBoxPath()), QByteArray("0 0 0 297.6 842.4 \n0 297.6 0 297.541 842.4 \n"));
    QCOMPARE(wordsByPage(out), (QList<QStringList>{{QStringLiteral("Left")}, {QStringLiteral("Right")}}));
}

void CutEndToEndTest::converterFailureOffersNothing()
{
    WindowHarness f(WindowHarness::Converter::Real);
    QVERIFY(f.isValid());
    STEP(openNewPdf(f, QStringLiteral("in.pdf"), {{portrait, {{"Only", {100, 400}}}}}));
    const QString pdf = f.filePath(QStringLiteral("in.pdf"));

    // The document changes on disk after it was opened, and an earlier
    // result lies where this one is to go: it must stay whole.
    STEP(writeFile(pdf, "just some notes\n"));
    const QString out = f.filePath(QStringLiteral("out.pdf"));
    STEP(writeFile(out, "earlier result"));
    f.prompts->fileAnswers.append(out);
    f.prompts->defaultAnswer = true;
    QString labelWhileWarned;
    f.prompts->whileShown = [&] { labelWhileWarned = f.window->ui->label_cutinfo->text(); };
    QTest::mouseClick(f.window->ui->pushButton_save, Qt::LeftButton);

    QTRY_COMPARE_WITH_TIMEOUT(f.prompts->warnings.size(), 1, cutTimeoutMs);
    QCOMPARE(labelWhileWarned, QStringLiteral("     Cutting failed."));
    QVERIFY2(f.prompts->warnings.first().contains(QStringLiteral("rendora: ")),
             qPrintable(f.prompts->warnings.first()));
    QVERIFY(f.prompts->questions.isEmpty());
    QVERIFY(f.prompts->openedUrls.isEmpty());
    QVERIFY(f.window->canvas->isEnabled());
    QVERIFY(f.window->ui->progressBar_cut->isHidden());
    QCOMPARE(fileContents(out), QByteArray("earlier result"));
}

void CutEndToEndTest::secondCutRefusedWhileOneRuns()
{
    WindowHarness f(WindowHarness::Converter::Real);
    QVERIFY(f.isValid());
    const QString pdf = f.filePath(QStringLiteral("in.pdf"));
    QVERIFY(testpdf::write(pdf, {{portrait, {{"Only", {100, 400}}}}}));
    f.open(pdf);
    const QString first = f.filePath(QStringLiteral("first.pdf"));
    const QString second = f.filePath(QStringLiteral("second.pdf"));
    f.prompts->fileAnswers = {first, second};

    // The converter's end reaches the window through its event loop, which
    // does not run between the two clicks: the first run is still going.
    QTest::mouseClick(f.window->ui->pushButton_save, Qt::LeftButton);
    QTest::mouseClick(f.window->ui->pushButton_save, Qt::LeftButton);
    QCOMPARE(f.prompts->saveDialogs.size(), 1);
    QVERIFY(!f.window->statusBar()->currentMessage().isEmpty());

    QTRY_COMPARE_WITH_TIMEOUT(f.prompts->questions.size(), 1, cutTimeoutMs);
    QVERIFY(QFileInfo(first).isFile());
    QVERIFY(!QFileInfo::exists(second));
    // Once it has ended, the next cut goes ahead.
    QTest::mouseClick(f.window->ui->pushButton_save, Qt::LeftButton);
    QCOMPARE(f.prompts->saveDialogs.size(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(f.prompts->questions.size(), 2, cutTimeoutMs);
    QVERIFY(QFileInfo(second).isFile());
}

QTEST_MAIN(CutEndToEndTest)
#include "tst_cutendtoend.moc"
