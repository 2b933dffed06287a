// The canvas's line lists and undo history: grids, deletes, moves, zoom,
// delete-all and page loads, on a real canvas.

#include "canvastestsupport.h"
#include "editor/cutlinemodel.h"

#include <QSignalSpy>

Q_DECLARE_METATYPE(Piece)
Q_DECLARE_METATYPE(UndoRecord)

namespace {

// Collects each vertical line's x in list order, so a comparison checks where the lines are and
// also their order, which moves and undos change.
QVector<qreal> verticalXs(const labeldraw &canvas)
{
    QVector<qreal> xs;
    for (const CutLine &line : canvas.verticalLines)
        xs.append(line.line.x1());
    return xs;
}

// Collects each horizontal line's y in list order, for the same position-and-order comparisons as
// verticalXs.
QVector<qreal> horizontalYs(const labeldraw &canvas)
{
    QVector<qreal> ys;
    for (const CutLine &line : canvas.horizontalLines)
        ys.append(line.line.y1());
    return ys;
}

// Drags a line with genuine mouse events: hover onto it, press, move off in
// steps, release.
void drag(labeldraw &canvas, const QPoint &from, const QPoint &to)
{
    // QTest::mousePress sends no move of its own, so this hover puts the canvas over the line
    // before the press, as a real pointer would.
    hover(&canvas, from);
    QTest::mousePress(&canvas, Qt::LeftButton, Qt::NoModifier, from);
    // The halfway step, (105, 500) for a drag from (100, 500) to (110, 500), already lies 5 pixels
    // off the line, beyond the 2-pixel band, so the drag starts before the last move.
    QTest::mouseMove(&canvas, (from + to) / 2);
    QTest::mouseMove(&canvas, to);
    QTest::mouseRelease(&canvas, Qt::LeftButton, Qt::NoModifier, to);
}

} // namespace

// Each test function and each data row gets a new 600 x 800 fixture in init, so lines, selection
// and undo history never carry from one case to the next.
class CanvasModelTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_fixture = std::make_unique<CanvasFixture>();
        QVERIFY(m_fixture->folder.isValid());
    }
    void cleanup()
    {
        // Destroying the fixture after each case means the next init starts from an empty canvas.
        m_fixture.reset();
    }

    void gridAndItsUndo_data();
    void gridAndItsUndo();
    void deletedLineComesBackByUndo();
    void moveUndosReachBackThreeLines();
    void zoomLaysLinesOutFromFractions();
    void deleteAllCannotBeUndone();
    void pageWithoutPiecesGetsTheWholePage();
    void undoAgainstShortListChangesNothing_data();
    void undoAgainstShortListChangesNothing();

private:
    std::unique_ptr<CanvasFixture> m_fixture;
};

// Grid lines split the page evenly: 3 horizontal lines on 800 pixels fall at 200, 400 and 600, 2
// vertical lines on 600 pixels fall at 200 and 400, and 1 horizontal line falls at 400.
void CanvasModelTest::gridAndItsUndo_data()
{
    QTest::addColumn<float>("h");
    QTest::addColumn<float>("v");
    QTest::addColumn<QVector<qreal>>("ys");
    QTest::addColumn<QVector<qreal>>("xs");

    // A line of each kind is there before the grid; the grid goes after it.
    QTest::newRow("3 x 2") << 3.0f << 2.0f << QVector<qreal>{50, 200, 400, 600} << QVector<qreal>{50, 200, 400};
    // An empty grid adds no lines but still leaves one Grid record, which the size check below
    // requires.
    QTest::newRow("0 x 0") << 0.0f << 0.0f << QVector<qreal>{50} << QVector<qreal>{50};
    QTest::newRow("1 x 0") << 1.0f << 0.0f << QVector<qreal>{50, 400} << QVector<qreal>{50};
}

void CanvasModelTest::gridAndItsUndo()
{
    QFETCH(float, h);
    QFETCH(float, v);
    labeldraw &canvas = m_fixture->canvas;
    canvas.addHorizontalLine(50, 600);
    canvas.addVertical(50, 800);

    canvas.addVerHor(h, v);
    QTEST(horizontalYs(canvas), "ys");
    QTEST(verticalXs(canvas), "xs");
    // The whole grid is one record, whatever its line count.
    QCOMPARE(canvas.undoStack.size(), 1);
    QCOMPARE(canvas.undoStack.last().kind, LineKind::Grid);

    // One undo takes exactly the grid's lines away, even an empty grid's none.
    canvas.backDeline();
    // Only the lines drawn before the grid remain, so the undo removed lines from the end of each
    // list, as many as the grid added.
    QCOMPARE(horizontalYs(canvas), QVector<qreal>{50});
    QCOMPARE(verticalXs(canvas), QVector<qreal>{50});
    QVERIFY(canvas.undoStack.isEmpty());
}

void CanvasModelTest::deletedLineComesBackByUndo()
{
    labeldraw &canvas = m_fixture->canvas;
    for (float x : {100.0f, 200.0f, 300.0f})
        canvas.addVertical(x, 800);
    // Setting the selection directly makes delline remove index 1 of the vertical list, the line
    // at 200.
    canvas.selectionKind = LineKind::Vertical;
    canvas.selectedVertical = 1;
    QSignalSpy stored(&canvas, &labeldraw::updateRecandLine);

    canvas.delline();
    QCOMPARE(verticalXs(canvas), (QVector<qreal>{100, 300}));
    QCOMPARE(canvas.selectedVertical, -1);
    QCOMPARE(stored.count(), 1);

    canvas.backDeline();
    // The restored line is appended at the end instead of going back to index 1, and its fraction
    // is computed again from the 600-pixel page width.
    QCOMPARE(verticalXs(canvas), (QVector<qreal>{100, 300, 200}));
    QCOMPARE(canvas.verticalLines.last().fraction, 200.0f / 600.0f);
}

void CanvasModelTest::moveUndosReachBackThreeLines()
{
    labeldraw &canvas = m_fixture->canvas;
    // The drags below use real mouse events, so the canvas is shown and exposed first.
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    for (float x : {100.0f, 200.0f, 300.0f, 400.0f})
        canvas.addVertical(x, 800);

    // Each drag moves its line to the end of the list.
    for (int x : {100, 200, 300, 400})
        drag(canvas, QPoint(x, 500), QPoint(x + 10, 500));
    // The list changes as [200, 300, 400, 110], then [300, 400, 110, 210], then [400, 110, 210,
    // 310], and finally [110, 210, 310, 410]. Dragging in list order therefore leaves the old
    // order.
    QCOMPARE(verticalXs(canvas), (QVector<qreal>{110, 210, 310, 410}));
    QCOMPARE(canvas.undoStack.size(), 4);

    // Undos in a row reach one line further back each time, at most to the
    // third line from the end; the fourth hits that line again.
    canvas.backDeline();
    QCOMPARE(verticalXs(canvas), (QVector<qreal>{110, 210, 310, 400}));
    canvas.backDeline();
    QCOMPARE(verticalXs(canvas), (QVector<qreal>{110, 210, 300, 400}));
    canvas.backDeline();
    QCOMPARE(verticalXs(canvas), (QVector<qreal>{110, 200, 300, 400}));
    canvas.backDeline();
    // The fourth record holds the first line's start, 100, but it goes to index 1 again. It
    // overwrites the 200 restored just before, so 110 stays and 200 is lost.
    QCOMPARE(verticalXs(canvas), (QVector<qreal>{110, 100, 300, 400}));
    // The restored line's fraction is recomputed from its position: 100 / 600.
    QCOMPARE(canvas.verticalLines[1].fraction, 100.0f / 600.0f);
}

void CanvasModelTest::zoomLaysLinesOutFromFractions()
{
    labeldraw &canvas = m_fixture->canvas;
    putPageOnCanvas(&canvas, 1000, 800);
    canvas.addVertical(500, 800);
    canvas.addHorizontalLine(200, 1000);
    canvas.selectionKind = LineKind::Vertical;
    canvas.selectedVertical = 0;

    // The display shrinks to 0.8 of the image. The vertical fraction 0.5 gives 400 of 800, and the
    // horizontal fraction 200 / 800 = 0.25 gives 160 of 640.
    canvas.displayWidth = 800;
    canvas.displayHeight = 640;
    // zoomout lays the lines out from their fractions and drops the selection.
    canvas.zoomout();
    QCOMPARE(canvas.verticalLines[0].line, QLineF(400, 0, 400, 640));
    QCOMPARE(canvas.horizontalLines[0].line, QLineF(0, 160, 800, 160));
    QCOMPARE(canvas.verticalLines[0].fraction, 0.5f);
    QCOMPARE(canvas.selectedVertical, -1);
    QCOMPARE(canvas.selectedHorizontal, -1);
}

void CanvasModelTest::deleteAllCannotBeUndone()
{
    labeldraw &canvas = m_fixture->canvas;
    canvas.addVerHor(2, 2);
    canvas.addVertical(10, 800);
    // The history now holds the grid record and this Add record, so the test shows that delete-all
    // clears more than one record.
    canvas.undoStack.append(
        cutlines::lineRecord(LineKind::Vertical, UndoOp::Add, canvas.verticalLines.last(), 600, 800));
    canvas.selectionKind = LineKind::Vertical;
    // Index 2 is the line at 10, after the grid's lines at 200 and 400.
    canvas.selectedVertical = 2;

    canvas.dellineAll();
    QVERIFY(canvas.verticalLines.isEmpty());
    QVERIFY(canvas.horizontalLines.isEmpty());
    QVERIFY(canvas.undoStack.isEmpty());
    QCOMPARE(canvas.selectedVertical, -1);
    // An undo on the emptied history restores nothing.
    canvas.backDeline();
    QVERIFY(canvas.verticalLines.isEmpty());
    QVERIFY(canvas.horizontalLines.isEmpty());
}

void CanvasModelTest::pageWithoutPiecesGetsTheWholePage()
{
    labeldraw &canvas = m_fixture->canvas;
    QSignalSpy stored(&canvas, &labeldraw::updateRecandLine);
    QVector<Piece> pagePieces;
    // The -1 entries are placeholders. They still make a line each: two horizontal, the second at
    // 0.25 x 800 = 200 across the width, and one vertical. An empty piece list is filled with the
    // whole page and written back through the reference.
    canvas.loadPageLayout({-1, 0.25f}, {-1}, pagePieces);

    const QVector<Piece> wholePage{Piece{QRectF(0, 0, 600, 800), 0}};
    QCOMPARE(pagePieces, wholePage);
    QCOMPARE(canvas.pieces, wholePage);
    QCOMPARE(canvas.horizontalLines.size(), 2);
    QCOMPARE(canvas.horizontalLines[1].line, QLineF(0, 200, 600, 200));
    QCOMPARE(canvas.verticalLines.size(), 1);
    // One storage report for the whole load, not one per line.
    QCOMPARE(stored.count(), 1);
}

void CanvasModelTest::undoAgainstShortListChangesNothing_data()
{
    QTest::addColumn<UndoRecord>("record");
    QTest::addColumn<int>("moveUndoDepth");

    // The page has one vertical line and no horizontal one.
    UndoRecord addHorizontal;
    addHorizontal.kind = LineKind::Horizontal;
    addHorizontal.op = UndoOp::Add;
    QTest::newRow("add on an empty list") << addHorizontal << 0;

    UndoRecord grid;
    grid.kind = LineKind::Grid;
    grid.op = UndoOp::Add;
    // The record claims 5 horizontal and 1 vertical lines, but there are 0 and 1.
    grid.horizontalCount = 5;
    grid.verticalCount = 1;
    QTest::newRow("grid of more lines than there are") << grid << 0;

    const CutLine line{QLineF(0, 9, 600, 9), 9.0f / 800};
    QTest::newRow("move on an empty list")
        << cutlines::lineRecord(LineKind::Horizontal, UndoOp::Move, line, 600, 800) << 0;
    const CutLine vertical{QLineF(9, 0, 9, 800), 9.0f / 600};
    // A depth of 2 would reach the third line from the end, which does not exist on a one-line
    // list.
    QTest::newRow("third move back on a one-line list")
        << cutlines::lineRecord(LineKind::Vertical, UndoOp::Move, vertical, 600, 800) << 2;
}

void CanvasModelTest::undoAgainstShortListChangesNothing()
{
    QFETCH(UndoRecord, record);
    QFETCH(int, moveUndoDepth);
    labeldraw &canvas = m_fixture->canvas;
    canvas.addVertical(300, 800);
    // Setting the depth directly stands for two move undos done in a row before this one.
    canvas.moveUndoDepth = moveUndoDepth;
    canvas.undoStack.append(record);

    canvas.backDeline();
    QVERIFY(canvas.horizontalLines.isEmpty());
    QCOMPARE(canvas.verticalLines.size(), 1);
    QCOMPARE(canvas.verticalLines[0].line, QLineF(300, 0, 300, 800));
    QCOMPARE(canvas.verticalLines[0].fraction, 0.5f);
    // The record is dropped, not left to fail again.
    QVERIFY(canvas.undoStack.isEmpty());
}

QTEST_MAIN(CanvasModelTest)
#include "tst_canvasmodel.moc"
