// "Trim Margins" through the window: on the page on screen as one step that
// undo takes back with its deleted pieces and its delete mode, and on pages
// chosen in the range dialog with a box of their own or shared. The pages are
// written as the converter writes them, without running it.

#include "cutplanaccess.h"
#include "textblocks.h"

#include "core/settings.h"
#include "cutting/AppDialog.h"
#include "cutting/overlap.h"
#include "editor/labeldraw.h"
#include "ui_AppDialog.h"
#include "ui_VidudIdiz.h"
#include "window/VidudIdiz.h"

#include <QComboBox>
#include <QStatusBar>
#include <QtTest>

namespace {

const QSize letter(1275, 1650);

QRectF boundsOf(const QVector<QRectF> &words)
{
    QRectF bounds;
    for (const QRectF &word : words)
        bounds |= word;
    return bounds;
}

// The pieces page `index` keeps, in page-image pixels.
QVector<QRectF> keptPieces(const VidudIdiz &window, int index)
{
    QVector<QRectF> kept;
    for (const Piece &piece : window.cutPlan.page(index).pieces) {
        if (!piece.deleted)
            kept.append(piece.rect);
    }
    return kept;
}

void showWindow(VidudIdiz &window)
{
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

void press(VidudIdiz &window, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(&window, key, modifiers);
    CutPlanAccess::repaint(window);
}

} // namespace

class TrimWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void pageOnScreenUndoAndRedo();
    void pagesWithSharedBoxes_data();
    void pagesWithSharedBoxes();
};

void TrimWindowTest::pageOnScreenUndoAndRedo()
{
    WindowHarness test(WindowHarness::Converter::None, WindowHarness::Visibility::Hidden);
    VidudIdiz &window = *test.window;
    showWindow(window);
    CutPlanAccess::openPages(window, test.filePath("in.pdf"), {letter});
    const QVector<QRectF> words = textblocks::block(QRect(200, 240, 860, 1150));
    writePageWords(1, words);
    window.canvas->addVertical(window.canvas->displayWidth * 0.5f, window.canvas->displayHeight);
    CutPlanAccess::repaint(window);
    const PageLayout before = window.cutPlan.page(0);
    QCOMPARE(window.ui->doubleSpinBox_keepMargin->value(), 2.0);
    window.ui->doubleSpinBox_keepMargin->setValue(4);
    QCOMPARE(settings::keepMargin(), 4.0);

    press(window, Qt::Key_T, Qt::ControlModifier);

    // One piece kept: the words and 4 mm around them, the border left out.
    const PageLayout &trimmed = window.cutPlan.page(0);
    QVERIFY(trimmed.deleteMode);
    QCOMPARE(trimmed.pieces.size(), 9);
    const QVector<QRectF> kept = keptPieces(window, 0);
    QCOMPARE(kept.size(), 1);
    const double margin = overlap::toImagePixels(4);
    const QRectF content = boundsOf(words);
    QVERIFY(kept[0].contains(content.adjusted(-margin, -margin, margin, margin).adjusted(2, 2, -2, -2)));
    QVERIFY(content.adjusted(-margin - 6, -margin - 6, margin + 6, margin + 6).contains(kept[0]));
    QCOMPARE(window.ui->pushButton_delRec->text(), QStringLiteral("Quit Delete"));

    // One undo takes back the lines, the deleted pieces and delete mode.
    press(window, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(window.cutPlan.page(0).verticalFractions, before.verticalFractions);
    QCOMPARE(window.cutPlan.page(0).horizontalFractions, before.horizontalFractions);
    QVERIFY(!window.cutPlan.page(0).deleteMode);
    QCOMPARE(keptPieces(window, 0).size(), 2);
    QCOMPARE(window.ui->pushButton_delRec->text(), QStringLiteral("Delete Pieces"));

    // Redo lays the trim over the page again.
    press(window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(window.cutPlan.page(0).deleteMode);
    QCOMPARE(keptPieces(window, 0), kept);

    // The button does what the shortcut does.
    QCOMPARE(window.ui->pushButton_trim->toolTip(), QStringLiteral("Trim Margins"));
    press(window, Qt::Key_Z, Qt::ControlModifier);
    QTest::mouseClick(window.ui->pushButton_trim, Qt::LeftButton);
    CutPlanAccess::repaint(window);
    QCOMPARE(keptPieces(window, 0), kept);
}

void TrimWindowTest::pagesWithSharedBoxes_data()
{
    QTest::addColumn<int>("sharing");
    QTest::addColumn<bool>("oddPagesAlike");
    QTest::addColumn<bool>("allPagesAlike");
    QTest::newRow("each page its own box") << 0 << false << false;
    QTest::newRow("odd and even pages") << 1 << true << false;
    QTest::newRow("all pages") << 2 << true << true;
}

void TrimWindowTest::pagesWithSharedBoxes()
{
    QFETCH(int, sharing);
    QFETCH(bool, oddPagesAlike);
    QFETCH(bool, allPagesAlike);
    WindowHarness test(WindowHarness::Converter::None, WindowHarness::Visibility::Hidden);
    VidudIdiz &window = *test.window;
    // Text blocks that move from page to page, as a book's do between
    // recto and verso, and a blank last page.
    CutPlanAccess::openPages(window, test.filePath("book.pdf"), {letter, letter, letter, letter, letter});
    const QRect blocks[] = {QRect(260, 200, 850, 1200), QRect(160, 210, 850, 1180), QRect(250, 230, 860, 1150),
                            QRect(150, 190, 840, 1230)};
    for (int page = 1; page <= 4; ++page)
        writePageWords(page, textblocks::block(blocks[page - 1]));
    writePageWords(5, {});
    CutPlanAccess::showPage(window, 2);

    const auto open = [&window] { window.ui->actionTrim_Margins_on_Pages->trigger(); };
    QVERIFY(answerRangeDialog(open, [sharing](AppDialog &dialog) {
        QTest::mouseClick(dialog.ui->radioButton_all, Qt::LeftButton);
        dialog.ui->comboBox_all->setCurrentIndex(0);
        auto *choice = dialog.findChild<QComboBox *>(QStringLiteral("comboBox_sharing"));
        QVERIFY(choice && choice->isVisible());
        choice->setCurrentIndex(sharing);
    }));
    CutPlanAccess::repaint(window);
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Margins trimmed on 4 of 5 page(s)."));

    QVector<QRectF> kept;
    for (int page = 1; page <= 4; ++page) {
        const QVector<QRectF> pieces = keptPieces(window, page - 1);
        QCOMPARE(pieces.size(), 1);
        QVERIFY(pieces[0].contains(boundsOf(textblocks::block(blocks[page - 1]))));
        kept.append(pieces[0]);
    }
    QCOMPARE(kept[0] == kept[2], oddPagesAlike);
    QCOMPARE(kept[1] == kept[3], oddPagesAlike);
    QCOMPARE(kept[0] == kept[1], allPagesAlike);
    // The blank page stays whole.
    QCOMPARE(window.cutPlan.page(4).pieces.size(), 1);
    QVERIFY(!window.cutPlan.page(4).pieces[0].deleted);

    // The page on screen was trimmed as a step undo takes back.
    QTest::mouseClick(window.ui->pushButton_back, Qt::LeftButton);
    CutPlanAccess::repaint(window);
    QCOMPARE(keptPieces(window, 1).size(), 1);
    QVERIFY(!window.cutPlan.page(1).deleteMode);
    QCOMPARE(window.cutPlan.page(1).pieces.size(), 1);
}

QTEST_MAIN(TrimWindowTest)
#include "tst_trimwindow.moc"
