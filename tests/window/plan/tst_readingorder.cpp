// The reading order through the window: the order box's four entries, the
// order as a setting of each page, and Apply, which copies it and can leave
// out the pages of another size.

#include "cutplanaccess.h"

#include "cutting/AppDialog.h"
#include "editor/labeldraw.h"
#include "ui_AppDialog.h"
#include "ui_VidudIdiz.h"
#include "window/VidudIdiz.h"

#include <QStatusBar>
#include <QtTest>

using Numbers = QVector<int>;

namespace {

const QSize portrait(1275, 1650);
const QSize spread(2550, 1650);

// The number on each quarter of a 2 x 2 grid: top left, top right, bottom
// left, bottom right.
Numbers quarterNumbers(const QVector<Piece> &pieces)
{
    Numbers quarters(4, 0);
    const QVector<int> numbers = pieces::pieceNumbers(pieces);
    for (int i = 0; i < pieces.size(); ++i)
        quarters[(pieces[i].row - 1) * 2 + pieces[i].column - 1] = numbers[i];
    return quarters;
}

void chooseOrder(VidudIdiz &window, const QString &entry)
{
    QComboBox *box = window.ui->comboBox_order;
    QVERIFY(box->isEnabled());
    const int index = box->findText(entry);
    QVERIFY(index >= 0);
    box->setCurrentIndex(index);
    CutPlanAccess::repaint(window);
}

void applyTo(VidudIdiz &window, const QString &range, bool onlyThisSize)
{
    const auto open = [&window] { QTest::mouseClick(window.ui->pushButton_apply, Qt::LeftButton); };
    QVERIFY(answerRangeDialog(open, [&](AppDialog &dialog) {
        QTest::mouseClick(dialog.ui->radioButton_custom, Qt::LeftButton);
        QTest::keyClicks(dialog.ui->lineEdit_pagranger_select, range);
        dialog.ui->checkBox_sameSize->setChecked(onlyThisSize);
    }));
}

} // namespace

class ReadingOrderTest : public QObject
{
    Q_OBJECT

private slots:
    void quartersInEachOrder_data();
    void quartersInEachOrder();
    void orderIsAPageSetting();
    void onlyPagesOfThisSize();
};

void ReadingOrderTest::quartersInEachOrder_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<Numbers>("numbers");
    QTest::addColumn<QByteArray>("cropBox");

    const QByteArray topLeft = "0 0 0 306 396 \n";
    const QByteArray topRight = "0 306 0 306 396 \n";
    const QByteArray bottomLeft = "0 0 396 306 396 \n";
    const QByteArray bottomRight = "0 306 396 306 396 \n";
    QTest::newRow("Horizontal") << "Horizontal" << Numbers{1, 2, 3, 4} << topLeft + topRight + bottomLeft + bottomRight;
    QTest::newRow("Vertical") << "Vertical" << Numbers{1, 3, 2, 4} << topLeft + bottomLeft + topRight + bottomRight;
    QTest::newRow("Right to Left") << "Right to Left" << Numbers{2, 1, 4, 3}
                                   << topRight + topLeft + bottomRight + bottomLeft;
    QTest::newRow("Vertical, Right to Left")
        << "Vertical, Right to Left" << Numbers{3, 1, 4, 2} << topRight + bottomRight + topLeft + bottomLeft;
}

void ReadingOrderTest::quartersInEachOrder()
{
    QFETCH(QString, entry);
    WindowHarness test(WindowHarness::Converter::None, WindowHarness::Visibility::Hidden);
    VidudIdiz &window = *test.window;
    CutPlanAccess::openPages(window, test.filePath("in.pdf"), {portrait});
    window.canvas->addVerHor(1, 1);
    CutPlanAccess::repaint(window);

    chooseOrder(window, entry);

    QTEST(quarterNumbers(window.canvas->pieces), "numbers");
    window.Indorvhrect();
    QTEST(test.boxFile(), "cropBox");
}

void ReadingOrderTest::orderIsAPageSetting()
{
    WindowHarness test(WindowHarness::Converter::None, WindowHarness::Visibility::Hidden);
    VidudIdiz &window = *test.window;
    QComboBox *box = window.ui->comboBox_order;
    CutPlanAccess::openPages(window, test.filePath("in.pdf"), {portrait, portrait, portrait, portrait});
    QCOMPARE(box->currentText(), QStringLiteral("Horizontal"));

    // Page 1 cut down the middle and read from the right. Apply gives pages
    // 2 and 3 the same, order and all.
    window.canvas->addVerHor(0, 1);
    CutPlanAccess::repaint(window);
    chooseOrder(window, QStringLiteral("Right to Left"));
    applyTo(window, QStringLiteral("2-3"), false);

    // Page 3 changes to Horizontal: its own choice, which page 4, having
    // none, follows. Pages 1 and 2 keep theirs.
    CutPlanAccess::showPage(window, 3);
    QCOMPARE(box->currentText(), QStringLiteral("Right to Left"));
    chooseOrder(window, QStringLiteral("Horizontal"));
    const QStringList shown = {QStringLiteral("Right to Left"), QStringLiteral("Right to Left"),
                               QStringLiteral("Horizontal"), QStringLiteral("Horizontal")};
    for (int page : {4, 3, 2, 1}) {
        CutPlanAccess::showPage(window, page);
        QCOMPARE(box->currentText(), shown[page - 1]);
    }

    // Page 4 has never been cut.
    window.Indorvhrect();
    QCOMPARE(test.boxFile(), QByteArray("0 306 0 306 792 \n0 0 0 306 792 \n"
                                        "1 306 0 306 792 \n1 0 0 306 792 \n"
                                        "2 0 0 306 792 \n2 306 0 306 792 \n"
                                        "3 0 0 612 792 \n"));

    // A new document reads every page in the box's first order again.
    CutPlanAccess::openPages(window, test.filePath("second.pdf"), {portrait, portrait, portrait, portrait});
    QCOMPARE(box->currentText(), QStringLiteral("Horizontal"));
    QCOMPARE(window.canvas->pieceOrder, pieces::Order::RowByRow);
}

void ReadingOrderTest::onlyPagesOfThisSize()
{
    WindowHarness test(WindowHarness::Converter::None, WindowHarness::Visibility::Hidden);
    VidudIdiz &window = *test.window;
    // A portrait cover, three spreads, a portrait back page.
    CutPlanAccess::openPages(window, test.filePath("comic.pdf"), {portrait, spread, spread, spread, portrait});
    CutPlanAccess::showPage(window, 2);
    window.canvas->addVerHor(0, 1);
    CutPlanAccess::repaint(window);

    applyTo(window, QStringLiteral("1-5"), true);

    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("2 pages of another size left out."));
    const QVector<float> placeholder{-1.0f};
    const QVector<float> halved{-1.0f, 0.5f};
    QCOMPARE(window.cutPlan.pageVerticalFractions(),
             (QVector<QVector<float>>{placeholder, halved, halved, halved, placeholder}));
    window.Indorvhrect();
    QCOMPARE(test.boxFile(), QByteArray("0 0 0 612 792 \n"
                                        "1 0 0 612 792 \n1 612 0 612 792 \n"
                                        "2 0 0 612 792 \n2 612 0 612 792 \n"
                                        "3 0 0 612 792 \n3 612 0 612 792 \n"
                                        "4 0 0 612 792 \n"));

    // Left unchecked, Apply reaches every page it names, as it always has.
    applyTo(window, QStringLiteral("1"), false);
    QCOMPARE(window.cutPlan.pageVerticalFractions().first(), halved);
}

QTEST_MAIN(ReadingOrderTest)
#include "tst_readingorder.moc"
