// "Suggest Cut Lines" through the window: on the page on screen as one step
// that undo takes back, and on pages chosen in the range dialog, each page
// from its own words or image; a paper's page joined across its title and
// read in columns. The pages are written as the converter writes
// them, without running it.

#include "cutplanaccess.h"
#include "textblocks.h"

#include "core/workspace.h"
#include "cutting/AppDialog.h"
#include "cutting/joins.h"
#include "editor/labeldraw.h"
#include "ui_AppDialog.h"
#include "ui_VidudIdiz.h"
#include "window/VidudIdiz.h"

#include <QPainter>
#include <QStatusBar>
#include <QtTest>

using Fractions = QVector<float>;

namespace {

const QSize portrait(1275, 1650);
const QSize spread(2550, 1650);

// A spread whose two pages of text meet at `gutter` (a fraction of its width).
QVector<QRectF> spreadAround(double gutter)
{
    const int middle = qRound(spread.width() * gutter);
    return textblocks::block(QRect(middle - 1000, 150, 850, 1350))
           + textblocks::block(QRect(middle + 150, 150, 850, 1350));
}

// A paper's page: a title block across two columns of text.
QVector<QRectF> titledPaper()
{
    return textblocks::block(QRect(300, 150, 675, 60)) + textblocks::block(QRect(150, 300, 460, 1200))
           + textblocks::block(QRect(665, 300, 460, 1200));
}

// The vertical lines' fractions other than the placeholder.
Fractions cutsOf(const Fractions &fractions)
{
    Fractions cuts;
    for (float f : fractions) {
        if (f != -1.0f)
            cuts.append(f);
    }
    return cuts;
}

// Shortcuts reach a window only while it is on screen.
void showWindow(VidudIdiz &window)
{
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

void pressSuggest(VidudIdiz &window)
{
    QTest::keyClick(&window, Qt::Key_G, Qt::ControlModifier);
    CutPlanAccess::repaint(window);
}

} // namespace

class SuggestWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void pageOnScreenAndUndo();
    void scanWithoutWords();
    void pagesEachFromTheirOwnContent();
    void deleteModeIsLeftFirst();
    void aPaperIsReadInColumnsUnderItsTitle();
};

void SuggestWindowTest::pageOnScreenAndUndo()
{
    WindowHarness test(WindowHarness::Converter::None, WindowHarness::Visibility::Hidden);
    VidudIdiz &window = *test.window;
    showWindow(window);
    CutPlanAccess::openPages(window, test.filePath("in.pdf"), {spread});
    writePageWords(1, spreadAround(0.52));
    window.canvas->addVertical(window.canvas->displayWidth * 0.25f, window.canvas->displayHeight);
    window.canvas->addHorizontalLine(window.canvas->displayHeight * 0.75f, window.canvas->displayWidth);
    CutPlanAccess::repaint(window);
    const Fractions verticalBefore = window.cutPlan.page(0).verticalFractions;
    const Fractions horizontalBefore = window.cutPlan.page(0).horizontalFractions;

    pressSuggest(window);

    // The user's lines gave way to one line in the gutter (1176 .. 1476).
    const Fractions suggested = cutsOf(window.cutPlan.page(0).verticalFractions);
    QCOMPARE(suggested.size(), 1);
    QVERIFY(suggested[0] * spread.width() > 1176 && suggested[0] * spread.width() < 1476);
    QCOMPARE(window.cutPlan.page(0).horizontalFractions, Fractions{-1.0f});
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Suggested 1 vertical and 0 horizontal line(s)."));
    QCOMPARE(window.canvas->pieces.size(), 2);

    // One undo brings the user's lines back.
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    CutPlanAccess::repaint(window);
    QCOMPARE(window.cutPlan.page(0).verticalFractions, verticalBefore);
    QCOMPARE(window.cutPlan.page(0).horizontalFractions, horizontalBefore);

    // The button does the same as the shortcut.
    QCOMPARE(window.ui->pushButton_suggest->toolTip(), QStringLiteral("Suggest Cut Lines"));
    QTest::mouseClick(window.ui->pushButton_suggest, Qt::LeftButton);
    CutPlanAccess::repaint(window);
    QCOMPARE(cutsOf(window.cutPlan.page(0).verticalFractions), suggested);
}

void SuggestWindowTest::scanWithoutWords()
{
    WindowHarness test(WindowHarness::Converter::None, WindowHarness::Visibility::Hidden);
    VidudIdiz &window = *test.window;
    showWindow(window);
    CutPlanAccess::openPages(window, test.filePath("scan.pdf"), {portrait});
    // Two columns of ink and no text file: a scan.
    QImage page(portrait, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    const QVector<QRectF> columns
        = textblocks::block(QRect(150, 150, 460, 1350)) + textblocks::block(QRect(700, 150, 425, 1350));
    for (const QRectF &word : columns)
        painter.fillRect(word, Qt::black);
    painter.end();
    QVERIFY(page.save(workspace::pageImagePath(1)));

    pressSuggest(window);

    const Fractions suggested = cutsOf(window.cutPlan.page(0).verticalFractions);
    QCOMPARE(suggested.size(), 1);
    QVERIFY(suggested[0] * portrait.width() > 597 && suggested[0] * portrait.width() < 700);
}

void SuggestWindowTest::pagesEachFromTheirOwnContent()
{
    WindowHarness test(WindowHarness::Converter::None, WindowHarness::Visibility::Hidden);
    VidudIdiz &window = *test.window;
    // A cover, then three spreads whose gutter drifts.
    CutPlanAccess::openPages(window, test.filePath("comic.pdf"), {portrait, spread, spread, spread});
    writePageWords(1, textblocks::block(QRect(150, 150, 975, 1350)));
    const double gutters[] = {0.47, 0.5, 0.53};
    for (int page = 2; page <= 4; ++page)
        writePageWords(page, spreadAround(gutters[page - 2]));
    CutPlanAccess::showPage(window, 3);

    const auto open = [&window] { window.ui->actionSuggest_Cut_Lines_on_Pages->trigger(); };
    QVERIFY(answerRangeDialog(open, [](AppDialog &dialog) {
        QTest::mouseClick(dialog.ui->radioButton_all, Qt::LeftButton);
        dialog.ui->comboBox_all->setCurrentIndex(0);
        dialog.ui->checkBox_sameSize->setChecked(true);
    }));
    CutPlanAccess::repaint(window);

    QCOMPARE(window.statusBar()->currentMessage(),
             QStringLiteral("Cut lines suggested on 3 of 3 page(s). 1 page of another size left out."));
    QCOMPARE(window.cutPlan.page(0).verticalFractions, Fractions{-1.0f});
    for (int page = 2; page <= 4; ++page) {
        const Fractions cuts = cutsOf(window.cutPlan.page(page - 1).verticalFractions);
        QCOMPARE(cuts.size(), 1);
        QVERIFY2(qAbs(cuts[0] - gutters[page - 2]) < 0.03, qPrintable(QString::number(cuts[0])));
        QCOMPARE(window.cutPlan.page(page - 1).pieces.size(), 2);
    }
    // The page on screen took its lines as a step that undo takes back.
    QTest::mouseClick(window.ui->pushButton_back, Qt::LeftButton);
    CutPlanAccess::repaint(window);
    QCOMPARE(window.cutPlan.page(2).verticalFractions, Fractions{-1.0f});
}

void SuggestWindowTest::deleteModeIsLeftFirst()
{
    WindowHarness test(WindowHarness::Converter::None, WindowHarness::Visibility::Hidden);
    VidudIdiz &window = *test.window;
    showWindow(window);
    CutPlanAccess::openPages(window, test.filePath("in.pdf"), {spread});
    writePageWords(1, spreadAround(0.5));
    QTest::mouseClick(window.ui->pushButton_delRec, Qt::LeftButton);
    QVERIFY(window.canvas->deleteMode);

    test.prompts->yesAnswers = {false, true};
    pressSuggest(window);
    QVERIFY(window.canvas->deleteMode);
    QCOMPARE(window.cutPlan.page(0).verticalFractions, Fractions{-1.0f});

    pressSuggest(window);
    QCOMPARE(test.prompts->questions, QStringList(2, QStringLiteral("|Do you want to quit delete mode|")));
    QVERIFY(!window.canvas->deleteMode);
    QCOMPARE(window.ui->pushButton_delRec->text(), QStringLiteral("Delete Pieces"));
    QCOMPARE(cutsOf(window.cutPlan.page(0).verticalFractions).size(), 1);
}

// On the page on screen the title becomes one piece over the two columns,
// and the order box turns to "Vertical"; one undo takes back the lines, the
// join and the order, and redo brings them again. On pages, each gets its join and an order of its own, "Vertical,
// Right to Left" where the pages were read from the right.
void SuggestWindowTest::aPaperIsReadInColumnsUnderItsTitle()
{
    WindowHarness test(WindowHarness::Converter::None, WindowHarness::Visibility::Hidden);
    VidudIdiz &window = *test.window;
    showWindow(window);
    CutPlanAccess::openPages(window, test.filePath("paper.pdf"), {portrait, portrait});
    writePageWords(1, titledPaper());
    writePageWords(2, titledPaper());
    const QVector<QRect> title{QRect(1, 1, 2, 1)};

    pressSuggest(window);

    QCOMPARE(joins::of(window.canvas->pieces), title);
    QCOMPARE(window.canvas->pieces.size(), 3);
    QCOMPARE(window.ui->comboBox_order->currentIndex(), pieces::indexOf(pieces::Order::ColumnByColumn));
    QCOMPARE(window.cutPlan.page(0).order, pieces::Order::ColumnByColumn);
    QCOMPARE(window.cutPlan.page(0).pieces.first().cells(), title.first());
    // The order goes and comes with the lines: the page followed the
    // document's before, and does again.
    const auto orderIs = [&window](pieces::Order order, bool chosen) {
        return window.ui->comboBox_order->currentIndex() == pieces::indexOf(order) && window.canvas->pieceOrder == order
               && window.cutPlan.page(0).order == order && window.cutPlan.page(0).orderChosen == chosen;
    };
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    CutPlanAccess::repaint(window);
    QCOMPARE(window.canvas->pieces.size(), 1);
    QVERIFY(orderIs(window.cutPlan.documentOrder(), false));
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    CutPlanAccess::repaint(window);
    QCOMPARE(joins::of(window.canvas->pieces), title);
    QVERIFY(orderIs(pieces::Order::ColumnByColumn, true));
    QCOMPARE(window.cutPlan.page(0).pieces.first().cells(), title.first());
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    CutPlanAccess::repaint(window);
    QCOMPARE(window.canvas->pieces.size(), 1);
    QVERIFY(orderIs(window.cutPlan.documentOrder(), false));

    window.ui->comboBox_order->setCurrentIndex(pieces::indexOf(pieces::Order::RowByRowRightToLeft));
    const auto open = [&window] { window.ui->actionSuggest_Cut_Lines_on_Pages->trigger(); };
    QVERIFY(answerRangeDialog(open, [](AppDialog &dialog) {
        QTest::mouseClick(dialog.ui->radioButton_all, Qt::LeftButton);
        dialog.ui->comboBox_all->setCurrentIndex(0);
    }));
    CutPlanAccess::repaint(window);
    for (int index : {0, 1}) {
        const PageLayout &page = window.cutPlan.page(index);
        QCOMPARE(page.order, pieces::Order::ColumnByColumnRightToLeft);
        QVERIFY(page.orderChosen);
        QCOMPARE(joins::of(page.pieces), title);
        QCOMPARE(page.pieces.size(), 3);
    }
    QCOMPARE(window.ui->comboBox_order->currentIndex(), pieces::indexOf(pieces::Order::ColumnByColumnRightToLeft));
}

QTEST_MAIN(SuggestWindowTest)
#include "tst_suggestwindow.moc"
