#include "cutsteps.h"

#include <QComboBox>

using namespace cutsteps;

// Delete mode through the real window: a deleted piece stays the region of
// the page the user marked, and leaving the mode by any tool leaves no
// drawing mode behind that the buttons do not show.
class DeleteModeTest : public QObject
{
    Q_OBJECT

private slots:
    void deletedPieceKeepsItsPlaceWhenTheOrderChanges();
    void leavingByEachTool_data();
    void leavingByEachTool();
};

void DeleteModeTest::deletedPieceKeepsItsPlaceWhenTheOrderChanges()
{
    WindowHarness f(WindowHarness::Converter::Real);
    QVERIFY(f.isValid());
    STEP(openNewPdf(
        f, QStringLiteral("quarters.pdf"),
        {{portrait,
          {{"NorthWest", {100, 200}}, {"NorthEast", {400, 200}}, {"SouthWest", {100, 600}}, {"SouthEast", {400, 600}}}},
         {portrait, {{"Second", {100, 400}}}}}));
    Ui::VidudIdiz *ui = f.window->ui;
    labeldraw *canvas = f.window->canvas;

    // A 2 x 2 grid, listed row by row, its top-right piece deleted.
    canvas->addVerHor(1, 1);
    QTRY_COMPARE(canvas->pieces.size(), 4);
    STEP(deletePieceAt(f, 0.75, 0.25));
    QTRY_COMPARE(canvas->pieces.at(1).deleted, 1);

    // Column by column, chosen on the other page.
    QTest::keyClick(ui->spinBox_pagenumber, Qt::Key_Up);
    QCOMPARE(ui->spinBox_pagenumber->value(), 2);
    ui->comboBox_order->setCurrentIndex(1);
    QTRY_COMPARE(canvas->pieceOrder, pieces::Order::ColumnByColumn);

    // Back on the first page, still in delete mode, the same region is out.
    QTest::keyClick(ui->spinBox_pagenumber, Qt::Key_Down);
    QVERIFY(canvas->deleteMode);
    QTRY_COMPARE(canvas->pieces.at(1).column, 1);
    const QString out = f.filePath(QStringLiteral("out.pdf"));
    f.prompts->fileAnswers = {out};
    QTest::mouseClick(ui->pushButton_save, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(f.prompts->questions.size(), 1, cutTimeoutMs);
    QCOMPARE(f.prompts->warnings, QStringList());

    QCOMPARE(wordsByPage(out), (QList<QStringList>{{QStringLiteral("NorthWest")},
                                                   {QStringLiteral("SouthWest")},
                                                   {QStringLiteral("SouthEast")},
                                                   {QStringLiteral("Second")}}));
}

void DeleteModeTest::leavingByEachTool_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<int>("verticalAdded");
    QTest::addColumn<int>("horizontalAdded");

    QTest::newRow("Quit Delete") << "pushButton_delRec" << 0 << 0;
    QTest::newRow("vertical line") << "pushButton_ver" << 1 << 0;
    QTest::newRow("horizontal line") << "pushButton_drawline" << 0 << 1;
    QTest::newRow("grid, cancelled") << "pushButton_split" << 0 << 0;
    QTest::newRow("clear") << "pushButton_clear" << 0 << 0;
}

// Delete mode entered while the vertical tool was on, left by `tool`, then a
// click on the page: it draws what the checked button says, and nothing when
// no button is checked.
void DeleteModeTest::leavingByEachTool()
{
    QFETCH(QString, tool);
    WindowHarness f(WindowHarness::Converter::Real);
    QVERIFY(f.isValid());
    STEP(openNewPdf(f, QStringLiteral("one page.pdf"), {{portrait, {{"Only", {100, 400}}}}}));
    Ui::VidudIdiz *ui = f.window->ui;
    labeldraw *canvas = f.window->canvas;

    QTest::mouseClick(ui->pushButton_ver, Qt::LeftButton);
    QVERIFY(ui->pushButton_ver->isChecked());
    QTest::mouseClick(ui->pushButton_delRec, Qt::LeftButton);
    QVERIFY(canvas->deleteMode);
    QVERIFY(!ui->pushButton_ver->isChecked());
    QVERIFY(!ui->pushButton_drawline->isChecked());

    f.prompts->defaultAnswer = true;
    // The grid tool opens its dialog once delete mode is left.
    QTimer::singleShot(0, f.window.get(), [] {
        if (QWidget *dialog = QApplication::activeModalWidget())
            dialog->close();
    });
    QTest::mouseClick(f.window->findChild<QPushButton *>(tool), Qt::LeftButton);
    QVERIFY(!canvas->deleteMode);
    QVERIFY(!ui->pushButton_delRec->isChecked());

    const int verticalBefore = canvas->verticalLines.size();
    const int horizontalBefore = canvas->horizontalLines.size();
    STEP(clickPageAt(f, 0.3, 0.3));
    QFETCH(int, verticalAdded);
    QFETCH(int, horizontalAdded);
    QCOMPARE(ui->pushButton_ver->isChecked(), verticalAdded == 1);
    QCOMPARE(ui->pushButton_drawline->isChecked(), horizontalAdded == 1);
    QCOMPARE(canvas->verticalLines.size() - verticalBefore, verticalAdded);
    QCOMPARE(canvas->horizontalLines.size() - horizontalBefore, horizontalAdded);
}

QTEST_MAIN(DeleteModeTest)
#include "tst_deletemode.moc"
