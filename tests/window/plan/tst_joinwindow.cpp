// Join Pieces through the window: joins made and split by the mouse on the
// canvas, deleted as one, kept through a new order, taken back by undo and
// redo, copied by Apply; and the canvas drawing one number on a joined piece
// and no line through it.

#include "cutplanaccess.h"

#include "cutting/joins.h"
#include "editor/labeldraw.h"
#include "ui_VidudIdiz.h"
#include "window/VidudIdiz.h"

#include <QApplication>
#include <QMouseEvent>
#include <QtTest>

#include <functional>

using Cells = QVector<QRect>;
using Steps = std::function<void(VidudIdiz &)>;
Q_DECLARE_METATYPE(Steps)

namespace {

const QSize portrait(1275, 1650);
const QSize landscape(1650, 1275);

// Two columns and three rows: a title row down to 20 %, then two rows.
void drawTwoColumns(VidudIdiz &window)
{
    window.canvas->replaceLines({-1.0f, 0.2f, 0.6f}, {-1.0f, 0.5f});
}

QPoint onPage(const labeldraw &canvas, QPointF fraction)
{
    return QPoint(qRound(canvas.displayWidth * fraction.x()), qRound(canvas.displayHeight * fraction.y()));
}

// The pointer moves to `at` first, as a hand does: the canvas tells a press
// on a line from one on a piece by the last move.
void moveTo(labeldraw &canvas, QPoint at)
{
    QMouseEvent move(QEvent::MouseMove, at, canvas.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&canvas, &move);
}

void useJoinTool(VidudIdiz &window)
{
    if (!window.ui->pushButton_join->isChecked())
        window.ui->pushButton_join->click();
}

// A press on the piece at `from` and the release on the one at `to`
// (fractions of the page), with the join tool.
void drag(VidudIdiz &window, QPointF from, QPointF to)
{
    useJoinTool(window);
    labeldraw &canvas = *window.canvas;
    moveTo(canvas, onPage(canvas, from));
    QTest::mousePress(&canvas, Qt::LeftButton, Qt::NoModifier, onPage(canvas, from));
    moveTo(canvas, onPage(canvas, to));
    QTest::mouseRelease(&canvas, Qt::LeftButton, Qt::NoModifier, onPage(canvas, to));
}

void click(VidudIdiz &window, QPointF at)
{
    drag(window, at, at);
}

void joinTitle(VidudIdiz &window)
{
    drag(window, {0.25, 0.1}, {0.75, 0.1});
}

// The cells of page `page`'s pieces as the plan lists them, and those deleted.
Cells listedCells(const VidudIdiz &window, int page)
{
    Cells cells;
    for (const Piece &piece : window.cutPlan.page(page - 1).pieces)
        cells.append(piece.cells());
    return cells;
}

Cells deletedCells(const VidudIdiz &window, int page)
{
    Cells cells;
    for (const Piece &piece : window.cutPlan.page(page - 1).pieces) {
        if (piece.deleted)
            cells.append(piece.cells());
    }
    return cells;
}

QRect cell(int column, int row)
{
    return QRect(column, row, 1, 1);
}

const QRect title(1, 1, 2, 1);

} // namespace

class JoinWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void buttonBesideDeleteAndInTheMenu();
    void joins_data();
    void joins();
    void applyCopiesTheJoins();
    void oneNumberAndNoLineThroughAJoinedPiece();
};

void JoinWindowTest::buttonBesideDeleteAndInTheMenu()
{
    WindowHarness test(WindowHarness::Converter::None, WindowHarness::Visibility::Hidden);
    const Ui::VidudIdiz &ui = *test.window->ui;
    QLayout *row = ui.pushButton_delRec->parentWidget()->layout();
    QCOMPARE(row->indexOf(ui.pushButton_join), row->indexOf(ui.pushButton_delRec) + 1);
    QCOMPARE(ui.pushButton_join->text(), QStringLiteral("Join Pieces"));
    QVERIFY(ui.pushButton_join->isCheckable());
    QVERIFY(ui.menu_Action->actions().contains(ui.actionJoin_Pieces));
    // Without a document there is nothing to join.
    ui.actionJoin_Pieces->trigger();
    QVERIFY(!ui.pushButton_join->isChecked());
    QVERIFY(!test.window->canvas->joinMode);
}

void JoinWindowTest::joins_data()
{
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<Cells>("listed");
    QTest::addColumn<Cells>("deleted");

    QTest::newRow("across a row") << Steps(joinTitle) << Cells{title, cell(1, 2), cell(2, 2), cell(1, 3), cell(2, 3)}
                                  << Cells{};
    QTest::newRow("across a whole band, from the bottom up") << Steps([](VidudIdiz &w) {
        drag(w, {0.75, 0.8}, {0.25, 0.4});
    }) << Cells{cell(1, 1), cell(2, 1), QRect(1, 2, 2, 2)} << Cells{};
    QTest::newRow("split back by a click") << Steps([](VidudIdiz &w) {
        joinTitle(w);
        click(w, {0.4, 0.1});
    }) << Cells{cell(1, 1), cell(2, 1), cell(1, 2), cell(2, 2), cell(1, 3), cell(2, 3)}
                                           << Cells{};
    QTest::newRow("a click on a plain piece joins nothing") << Steps([](VidudIdiz &w) {
        click(w, {0.25, 0.4});
    }) << Cells{cell(1, 1), cell(2, 1), cell(1, 2), cell(2, 2), cell(1, 3), cell(2, 3)}
                                                            << Cells{};
    QTest::newRow("deleted as one") << Steps([](VidudIdiz &w) {
        joinTitle(w);
        w.ui->pushButton_delRec->click();
        moveTo(*w.canvas, onPage(*w.canvas, {0.75, 0.1}));
        QTest::mouseClick(w.canvas, Qt::LeftButton, Qt::NoModifier, onPage(*w.canvas, {0.75, 0.1}));
    }) << Cells{title, cell(1, 2), cell(2, 2), cell(1, 3), cell(2, 3)}
                                    << Cells{title};
    QTest::newRow("then the order Vertical: the title, then each column") << Steps([](VidudIdiz &w) {
        joinTitle(w);
        w.ui->comboBox_order->setCurrentIndex(1);
    }) << Cells{title, cell(1, 2), cell(1, 3), cell(2, 2), cell(2, 3)} << Cells{};
    QTest::newRow("undo takes back the last join") << Steps([](VidudIdiz &w) {
        joinTitle(w);
        drag(w, {0.25, 0.4}, {0.25, 0.8});
        w.ui->pushButton_back->click();
    }) << Cells{title, cell(1, 2), cell(2, 2), cell(1, 3), cell(2, 3)}
                                                   << Cells{};
    QTest::newRow("redo joins again") << Steps([](VidudIdiz &w) {
        joinTitle(w);
        drag(w, {0.25, 0.4}, {0.25, 0.8});
        w.ui->pushButton_back->click();
        w.ui->actionRedo->trigger();
    }) << Cells{title, QRect(1, 2, 1, 2), cell(2, 2), cell(2, 3)}
                                      << Cells{};
    QTest::newRow("undo takes back a split") << Steps([](VidudIdiz &w) {
        joinTitle(w);
        click(w, {0.75, 0.1});
        w.ui->pushButton_back->click();
    }) << Cells{title, cell(1, 2), cell(2, 2), cell(1, 3), cell(2, 3)}
                                             << Cells{};
    QTest::newRow("a new line clears the joins") << Steps([](VidudIdiz &w) {
        joinTitle(w);
        w.canvas->replaceLines({-1.0f, 0.2f, 0.6f}, {-1.0f, 0.5f, 0.75f});
    }) << Cells{cell(1, 1), cell(2, 1), cell(3, 1), cell(1, 2), cell(2, 2),
                cell(3, 2), cell(1, 3), cell(2, 3), cell(3, 3)}
                                                 << Cells{};
    QTest::newRow("kept through a page change") << Steps([](VidudIdiz &w) {
        joinTitle(w);
        CutPlanAccess::showPage(w, 2);
        CutPlanAccess::showPage(w, 1);
    }) << Cells{title, cell(1, 2), cell(2, 2), cell(1, 3), cell(2, 3)}
                                                << Cells{};
}

void JoinWindowTest::joins()
{
    QFETCH(Steps, steps);
    QFETCH(Cells, listed);
    QFETCH(Cells, deleted);

    WindowHarness test(WindowHarness::Converter::None, WindowHarness::Visibility::Hidden);
    VidudIdiz &window = *test.window;
    CutPlanAccess::openPages(window, test.filePath("in.pdf"), {portrait, portrait});
    drawTwoColumns(window);
    steps(window);
    CutPlanAccess::repaint(window);

    QCOMPARE(listedCells(window, 1), listed);
    QCOMPARE(deletedCells(window, 1), deleted);
    // The canvas shows what the plan holds.
    Cells onCanvas;
    for (const Piece &piece : window.canvas->pieces)
        onCanvas.append(piece.cells());
    QCOMPARE(onCanvas, listed);
    // One box per kept piece: a joined piece is one.
    QCOMPARE(window.cutPlan.cropBoxText().count('\n'), listed.size() - deleted.size() + 1);
}

void JoinWindowTest::applyCopiesTheJoins()
{
    WindowHarness test(WindowHarness::Converter::None, WindowHarness::Visibility::Hidden);
    VidudIdiz &window = *test.window;
    CutPlanAccess::openPages(window, test.filePath("in.pdf"), {portrait, portrait, landscape});
    // Page 2 has the same grid with a join of its own, page 3 no lines.
    CutPlanAccess::showPage(window, 2);
    drawTwoColumns(window);
    drag(window, {0.25, 0.4}, {0.75, 0.8});
    CutPlanAccess::showPage(window, 1);
    drawTwoColumns(window);
    joinTitle(window);

    QVERIFY(answerRangeDialog([&] { window.ui->pushButton_apply->click(); }, [](AppDialog &) {}));

    const Cells titled{title, cell(1, 2), cell(2, 2), cell(1, 3), cell(2, 3)};
    for (int page : {2, 3})
        QCOMPARE(listedCells(window, page), titled);
    // On the landscape page the title is as wide as the page, a fifth of it high.
    const QRectF landscapeTitle = window.cutPlan.page(2).pieces.first().rect;
    QCOMPARE(landscapeTitle.width(), double(landscape.width()));
    QVERIFY(qAbs(landscapeTitle.height() - landscape.height() * 0.2) < 1);
    // Shown again, the page comes with the join.
    CutPlanAccess::showPage(window, 3);
    QCOMPARE(joins::of(window.canvas->pieces), Cells{title});
}

void JoinWindowTest::oneNumberAndNoLineThroughAJoinedPiece()
{
    WindowHarness test(WindowHarness::Converter::None, WindowHarness::Visibility::Hidden);
    VidudIdiz &window = *test.window;
    CutPlanAccess::openPages(window, test.filePath("in.pdf"), {portrait});
    drawTwoColumns(window);
    joinTitle(window);

    const labeldraw &canvas = *window.canvas;
    const QImage shown = window.canvas->grab().toImage();
    auto redAt = [&](QPoint at) {
        const QColor colour = shown.pixelColor(at);
        return colour.red() > 200 && colour.green() < 80 && colour.blue() < 80;
    };
    auto isRed = [&](QPointF fraction) { return redAt(onPage(canvas, fraction)); };
    // The gutter line runs through the two rows below the title, not through it.
    QVERIFY(isRed({0.5, 0.45}));
    QVERIFY(isRed({0.5, 0.9}));
    QVERIFY(!isRed({0.5, 0.03}));
    QVERIFY(!isRed({0.5, 0.17}));
    // The line under the title still parts it from the rows below: red on
    // the pixel row it falls on.
    const QPoint underTitle = onPage(canvas, {0.25, 0.2});
    QVERIFY(redAt(underTitle) || redAt(underTitle - QPoint(0, 1)));
    // Five pieces, numbered 1 to 5, the title first.
    QCOMPARE(pieces::pieceNumbers(canvas.pieces), (QVector<int>{1, 2, 3, 4, 5}));
    QCOMPARE(canvas.pieces.first().cells(), title);
}

QTEST_MAIN(JoinWindowTest)
#include "tst_joinwindow.moc"
