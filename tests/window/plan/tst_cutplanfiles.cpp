// The whole plan kept in a file through the window's File menu: saved beside
// the document, opened in a fresh window to the same cut, laid over documents
// of fewer and more pages, and a damaged file refused with nothing changed.

#include "cutplanaccess.h"

#include "editor/labeldraw.h"
#include "ui_VidudIdiz.h"
#include "window/VidudIdiz.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QSize portrait(1275, 1650);
const QSize landscape(1650, 1275);

// A click on the canvas away from any line: the pointer comes there first,
// as a real one does, so the canvas knows it is over no line.
void clickCanvas(labeldraw *canvas, QPoint at)
{
    QMouseEvent move(QEvent::MouseMove, at, canvas->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, at);
}

// Page 1 cut down the middle with its right half deleted; page 2 cut across,
// read column by column; pieces overlapping by 3 mm. All through the window's
// own controls.
void drawPlan(VidudIdiz &window)
{
    labeldraw *canvas = window.canvas;
    canvas->addVertical(canvas->displayWidth / 2, canvas->displayHeight);
    QTest::mouseClick(window.ui->pushButton_delRec, Qt::LeftButton);
    const QPoint rightHalf(int(canvas->displayWidth * 3 / 4), int(canvas->displayHeight / 2));
    clickCanvas(canvas, rightHalf);
    CutPlanAccess::showPage(window, 2);
    canvas->addHorizontalLine(canvas->displayHeight / 4, canvas->displayWidth);
    window.ui->comboBox_order->setCurrentIndex(1);
    window.ui->doubleSpinBox_overlap->setValue(3);
    CutPlanAccess::showPage(window, 1);
}

// Cut and Save as far as the box file, with the save dialog cancelled.
QByteArray boxesOfCut(WindowHarness &test)
{
    test.prompts->fileAnswers.append(QString());
    test.window->on_action_Save_triggered();
    return test.boxFile();
}

} // namespace

class CutPlanFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void menuEntries();
    void savedPlanGivesTheSameCutInAFreshWindow();
    void otherPageCounts_data();
    void otherPageCounts();
    void damagedPlanChangesNothing();

private:
    // A plan of three pages drawn with drawPlan(), saved; its path.
    QString savePlanOfThreePages(const QString &folder, QByteArray *boxes = nullptr);
};

QString CutPlanFilesTest::savePlanOfThreePages(const QString &folder, QByteArray *boxes)
{
    WindowHarness test(WindowHarness::Converter::None, WindowHarness::Visibility::Hidden);
    VidudIdiz &window = *test.window;
    window.show();
    CutPlanAccess::openPages(window, test.filePath("book.pdf"), {portrait, landscape, portrait});
    drawPlan(window);
    const QString path = folder + QStringLiteral("/layout.tessera-plan.json");
    test.prompts->fileAnswers = {path};
    window.ui->actionSave_Cut_Plan->trigger();
    if (boxes)
        *boxes = boxesOfCut(test);
    return path;
}

void CutPlanFilesTest::menuEntries()
{
    WindowHarness test(WindowHarness::Converter::None, WindowHarness::Visibility::Hidden);
    VidudIdiz &window = *test.window;
    const QList<QAction *> file = window.ui->menu_File->actions();
    const qsizetype save = file.indexOf(window.ui->action_Save);
    QCOMPARE(file.indexOf(window.ui->actionOpen_Cut_Plan), save + 2);
    QCOMPARE(file.indexOf(window.ui->actionSave_Cut_Plan), save + 3);
    QCOMPARE(window.ui->actionOpen_Cut_Plan->text(), QStringLiteral("Open Cut Plan…"));
    QCOMPARE(window.ui->actionSave_Cut_Plan->text(), QStringLiteral("Save Cut Plan…"));

    // Without a document there is no plan to keep or to lay out.
    window.ui->actionSave_Cut_Plan->trigger();
    window.ui->actionOpen_Cut_Plan->trigger();
    QVERIFY(test.prompts->saveDialogs.isEmpty());
    QVERIFY(test.prompts->openDialogs.isEmpty());
    QVERIFY(window.statusBar()->currentMessage().startsWith(QStringLiteral("Open a document first")));

    // Saving starts beside the document, offering a name made from it; a
    // name typed without a suffix gets the plan's.
    CutPlanAccess::openPages(window, test.filePath("scans.pdf"), {portrait});
    test.prompts->fileAnswers = {test.filePath("mine")};
    window.ui->actionSave_Cut_Plan->trigger();
    QCOMPARE(test.prompts->saveDialogs.size(), 1);
    QCOMPARE(test.prompts->saveDialogs[0].caption, QStringLiteral("Save Cut Plan"));
    QCOMPARE(test.prompts->saveDialogs[0].folder, test.filePath("scans.tessera-plan.json"));
    QVERIFY(QFile::exists(test.filePath("mine.tessera-plan.json")));
    QVERIFY(test.prompts->warnings.isEmpty());
}

void CutPlanFilesTest::savedPlanGivesTheSameCutInAFreshWindow()
{
    QTemporaryDir plans;
    QByteArray drawnBoxes;
    const QString plan = savePlanOfThreePages(plans.path(), &drawnBoxes);
    QVERIFY(QFile::exists(plan));
    // Two pieces of page 1 less the deleted one, two of page 2, page 3 whole.
    QCOMPARE(drawnBoxes.count('\n'), 4);

    WindowHarness test(WindowHarness::Converter::None, WindowHarness::Visibility::Hidden);
    VidudIdiz &window = *test.window;
    window.show();
    CutPlanAccess::openPages(window, test.filePath("book.pdf"), {portrait, landscape, portrait});
    window.ui->pushButton_ver->click();
    clickCanvas(window.canvas, QPoint(int(window.canvas->displayWidth / 3), 20));
    QCOMPARE(window.canvas->undoStack.size(), 1);
    test.prompts->fileAnswers = {plan};
    window.ui->actionOpen_Cut_Plan->trigger();
    CutPlanAccess::repaint(window);

    QCOMPARE(test.prompts->openDialogs.size(), 1);
    QCOMPARE(test.prompts->openDialogs[0].folder, QFileInfo(test.filePath("book.pdf")).absolutePath());
    QVERIFY(test.prompts->warnings.isEmpty());
    QCOMPARE(boxesOfCut(test), drawnBoxes);
    // The page on screen shows the plan: its line, delete mode, the overlap.
    QCOMPARE(window.canvas->verticalLines.size(), 2);
    QVERIFY(window.canvas->deleteMode);
    QVERIFY(window.ui->pushButton_delRec->isChecked());
    QVERIFY(!window.ui->pushButton_ver->isChecked());
    QCOMPARE(window.canvas->drawMode, DrawMode::None);
    QCOMPARE(window.ui->doubleSpinBox_overlap->value(), 3.0);
    // The lines drawn before the plan came are not the history of this one.
    QVERIFY(window.canvas->undoStack.isEmpty());
    CutPlanAccess::showPage(window, 2);
    QCOMPARE(window.ui->comboBox_order->currentIndex(), 1);
}

void CutPlanFilesTest::otherPageCounts_data()
{
    QTest::addColumn<int>("pageCount");
    QTest::addColumn<QString>("note");
    QTest::addColumn<int>("pieceCount");
    QTest::newRow("shorter document") << 2
                                      << "Open Cut Plan|The plan has 3 page(s) and the document 2: the plan's last 1 "
                                         "page(s) were not used."
                                      << 3;
    QTest::newRow("longer document") << 5
                                     << "Open Cut Plan|The plan has 3 page(s) and the document 5: the last 2 page(s) "
                                        "were left without a plan, as whole pages."
                                     << 6;
}

void CutPlanFilesTest::otherPageCounts()
{
    QFETCH(int, pageCount);
    QFETCH(QString, note);
    QFETCH(int, pieceCount);
    QTemporaryDir plans;
    const QString plan = savePlanOfThreePages(plans.path());

    WindowHarness test(WindowHarness::Converter::None, WindowHarness::Visibility::Hidden);
    VidudIdiz &window = *test.window;
    window.show();
    CutPlanAccess::openPages(window, test.filePath("other.pdf"), QVector<QSize>(pageCount, portrait));
    test.prompts->fileAnswers = {plan};
    window.ui->actionOpen_Cut_Plan->trigger();

    QCOMPARE(test.prompts->warnings, QStringList{note});
    // Page 1: one piece of two left; page 2: two; every further page whole.
    QCOMPARE(boxesOfCut(test).count('\n'), pieceCount);
    QCOMPARE(window.cutPlan.page(pageCount - 1).pieces.size(), pageCount > 3 ? 1 : 2);
}

void CutPlanFilesTest::damagedPlanChangesNothing()
{
    WindowHarness test(WindowHarness::Converter::None, WindowHarness::Visibility::Hidden);
    VidudIdiz &window = *test.window;
    window.show();
    CutPlanAccess::openPages(window, test.filePath("in.pdf"), {portrait, portrait});
    window.ui->pushButton_ver->click();
    clickCanvas(window.canvas, QPoint(int(window.canvas->displayWidth / 2), 20));
    window.ui->doubleSpinBox_overlap->setValue(1);
    const QByteArray boxesBefore = boxesOfCut(test);
    const PageLayout pageBefore = window.cutPlan.page(0);

    QFile damaged(test.filePath("damaged.tessera-plan.json"));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write(R"({"format": "tessera-cut-plan", "version": 1, "pages": [{"vertical": [0.5)");
    damaged.close();
    test.prompts->fileAnswers = {damaged.fileName()};
    window.ui->actionOpen_Cut_Plan->trigger();

    QCOMPARE(test.prompts->warnings.size(), 1);
    QVERIFY2(test.prompts->warnings[0].startsWith(QStringLiteral("Open Cut Plan|%1 cannot be opened as a cut plan: "
                                                                 "it is not JSON")
                                                      .arg(damaged.fileName())),
             qPrintable(test.prompts->warnings[0]));
    QCOMPARE(boxesOfCut(test), boxesBefore);
    QCOMPARE(window.cutPlan.page(0).verticalFractions, pageBefore.verticalFractions);
    QCOMPARE(window.ui->doubleSpinBox_overlap->value(), 1.0);
    // The line drawn can still be undone.
    QCOMPARE(window.canvas->undoStack.size(), 1);
}

QTEST_MAIN(CutPlanFilesTest)
#include "tst_cutplanfiles.moc"
