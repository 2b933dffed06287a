// The pieces a page's lines make, their order and numbers, and the deleted
// flags they carry in delete mode: plain functions, no widget.

#include "cutting/pieces.h"
#include "editor/piecemarks.h"
#include "testfolder.h"

#include <QTest>

#include <limits>
#include <memory>

using pieces::Order;

namespace {

// Every piece rectangle below is in these page units: fractions are scaled by 400 across and 200
// down.
constexpr float pageWidth = 400;
constexpr float pageHeight = 200;

QVector<QRectF> rectsOf(const QVector<Piece> &pieces)
{
    QVector<QRectF> rects;
    for (const Piece &piece : pieces)
        rects.append(piece.rect);
    return rects;
}

// Fractions are turned into sorted cut lists, then into pieces laid over the given list. The list
// is passed by value, so the caller's copy is left alone; in delete mode it is the source of the
// old deleted flags.
QVector<Piece> cut(const QVector<float> &vertical, const QVector<float> &horizontal, Order order,
                   QVector<Piece> pieces = {}, bool deleteMode = false)
{
    pieces::rebuildPieces(pieces, pieces::rebuildCuts(vertical), pieces::rebuildCuts(horizontal), pageWidth, pageHeight,
                          order, deleteMode);
    return pieces;
}

} // namespace

// Piece and Order have to be declared metatypes before they can be used as QTest data columns.
Q_DECLARE_METATYPE(Piece)
Q_DECLARE_METATYPE(pieces::Order)

class PiecesTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_folder = std::make_unique<TestFolder>();
        QVERIFY(m_folder->isValid());
    }
    void cleanup()
    {
        m_folder.reset();
    }

    void cutsAndPieces_data();
    void cutsAndPieces();
    void numbers_data();
    void numbers();
    void deleteModeRefresh();
    void deletedRegionSurvivesEveryOrder();
    void toggleHitsFirstPieceAtPoint();
    void changedMarksOfAMovedLine();

private:
    std::unique_ptr<TestFolder> m_folder;
};

// rebuildCuts adds 0 and 1 and sorts the fractions. It drops -1 placeholders and NaN but keeps
// duplicates, zeros and values past 1. For example, {0.5, 0.25} becomes {0, 0.25, 0.5, 1}, which
// gives pieces 100, 100 and 200 wide on the 400-wide page.
void PiecesTest::cutsAndPieces_data()
{
    QTest::addColumn<QVector<float>>("vertical");
    QTest::addColumn<QVector<float>>("horizontal");
    QTest::addColumn<Order>("order");
    QTest::addColumn<QVector<float>>("verticalCuts");
    QTest::addColumn<QVector<float>>("horizontalCuts");
    QTest::addColumn<QVector<QRectF>>("rects");

    const QRectF page(0, 0, pageWidth, pageHeight);
    QTest::newRow("no lines") << QVector<float>{} << QVector<float>{} << Order::RowByRow << QVector<float>{0, 1}
                              << QVector<float>{0, 1} << QVector<QRectF>{page};
    QTest::newRow("placeholders only") << QVector<float>{-1} << QVector<float>{-1} << Order::RowByRow
                                       << QVector<float>{0, 1} << QVector<float>{0, 1} << QVector<QRectF>{page};
    QTest::newRow("0.5 then 0.25") << QVector<float>{0.5f, 0.25f} << QVector<float>{} << Order::RowByRow
                                   << QVector<float>{0, 0.25f, 0.5f, 1} << QVector<float>{0, 1}
                                   << QVector<QRectF>{{0, 0, 100, 200}, {100, 0, 100, 200}, {200, 0, 200, 200}};
    // Two lines at one fraction leave an empty piece 0 wide at x = 200 between the two real ones.
    QTest::newRow("two lines at one fraction")
        << QVector<float>{0.5f, 0.5f} << QVector<float>{} << Order::RowByRow << QVector<float>{0, 0.5f, 0.5f, 1}
        << QVector<float>{0, 1} << QVector<QRectF>{{0, 0, 200, 200}, {200, 0, 0, 200}, {200, 0, 200, 200}};
    // Lines at 0 both ways make cuts {0, 0, 1}. That gives four pieces: three of them have zero
    // width, zero height or both, and one is the whole page.
    QTest::newRow("lines at 0") << QVector<float>{0} << QVector<float>{0} << Order::RowByRow << QVector<float>{0, 0, 1}
                                << QVector<float>{0, 0, 1}
                                << QVector<QRectF>{{0, 0, 0, 0}, {0, 0, 400, 0}, {0, 0, 0, 200}, {0, 0, 400, 200}};
    const QRectF topLeft(0, 0, 200, 100), topRight(200, 0, 200, 100);
    const QRectF bottomLeft(0, 100, 200, 100), bottomRight(200, 100, 200, 100);
    // The four quarters in each order: RowByRow reads top-left, top-right, bottom-left,
    // bottom-right. ColumnByColumn goes down each column. The right-to-left orders start from the
    // right-hand column.
    QTest::newRow("one each way, row by row")
        << QVector<float>{0.5f} << QVector<float>{0.5f} << Order::RowByRow << QVector<float>{0, 0.5f, 1}
        << QVector<float>{0, 0.5f, 1} << QVector<QRectF>{topLeft, topRight, bottomLeft, bottomRight};
    QTest::newRow("one each way, column by column")
        << QVector<float>{0.5f} << QVector<float>{0.5f} << Order::ColumnByColumn << QVector<float>{0, 0.5f, 1}
        << QVector<float>{0, 0.5f, 1} << QVector<QRectF>{topLeft, bottomLeft, topRight, bottomRight};
    QTest::newRow("one each way, right to left")
        << QVector<float>{0.5f} << QVector<float>{0.5f} << Order::RowByRowRightToLeft << QVector<float>{0, 0.5f, 1}
        << QVector<float>{0, 0.5f, 1} << QVector<QRectF>{topRight, topLeft, bottomRight, bottomLeft};
    QTest::newRow("one each way, vertical, right to left")
        << QVector<float>{0.5f} << QVector<float>{0.5f} << Order::ColumnByColumnRightToLeft
        << QVector<float>{0, 0.5f, 1} << QVector<float>{0, 0.5f, 1}
        << QVector<QRectF>{topRight, bottomRight, topLeft, bottomLeft};
    // A spread cut at its gutter: the right half is read first.
    QTest::newRow("only vertical lines, right to left")
        << QVector<float>{0.75f, 0.25f} << QVector<float>{} << Order::RowByRowRightToLeft
        << QVector<float>{0, 0.25f, 0.75f, 1} << QVector<float>{0, 1}
        << QVector<QRectF>{{300, 0, 100, 200}, {100, 0, 200, 200}, {0, 0, 100, 200}};
    // With a single column, going down it right to left lists just top then bottom.
    QTest::newRow("only horizontal lines, vertical, right to left")
        << QVector<float>{} << QVector<float>{0.5f} << Order::ColumnByColumnRightToLeft << QVector<float>{0, 1}
        << QVector<float>{0, 0.5f, 1} << QVector<QRectF>{{0, 0, 400, 100}, {0, 100, 400, 100}};
    QTest::newRow("only vertical lines, column by column")
        << QVector<float>{0.75f, 0.25f} << QVector<float>{} << Order::ColumnByColumn
        << QVector<float>{0, 0.25f, 0.75f, 1} << QVector<float>{0, 1}
        << QVector<QRectF>{{0, 0, 100, 200}, {100, 0, 200, 200}, {300, 0, 100, 200}};
    // The line at 1.5 makes a second piece from x = 400 to 600, outside the 400-wide page.
    QTest::newRow("a line past the page edge is kept")
        << QVector<float>{1.5f} << QVector<float>{} << Order::RowByRow << QVector<float>{0, 1, 1.5f}
        << QVector<float>{0, 1} << QVector<QRectF>{{0, 0, 400, 200}, {400, 0, 200, 200}};
    QTest::newRow("a fraction that is not a number cuts nowhere")
        << QVector<float>{std::numeric_limits<float>::quiet_NaN(), 0.5f} << QVector<float>{} << Order::RowByRow
        << QVector<float>{0, 0.5f, 1} << QVector<float>{0, 1} << QVector<QRectF>{{0, 0, 200, 200}, {200, 0, 200, 200}};
}

void PiecesTest::cutsAndPieces()
{
    QFETCH(QVector<float>, vertical);
    QFETCH(QVector<float>, horizontal);
    QFETCH(Order, order);

    QTEST(pieces::rebuildCuts(vertical), "verticalCuts");
    QTEST(pieces::rebuildCuts(horizontal), "horizontalCuts");
    const QVector<Piece> result = cut(vertical, horizontal, order);
    QTEST(rectsOf(result), "rects");
    // Pieces built without an old list never start deleted.
    for (const Piece &piece : result)
        QCOMPARE(piece.deleted, 0);
}

// Numbers count from 1 and skip deleted pieces and pieces under one pixel wide, which get 0. For
// example, four pieces with the second deleted are numbered 1, 0, 2, 3.
void PiecesTest::numbers_data()
{
    QTest::addColumn<QVector<Piece>>("pieces");
    QTest::addColumn<QVector<int>>("numbers");

    const QRectF cell(0, 0, 50, 50);
    QTest::newRow("second of four deleted")
        << QVector<Piece>{{cell, 0}, {cell, 1}, {cell, 0}, {cell, 0}} << QVector<int>{1, 0, 2, 3};
    QTest::newRow("narrower than a pixel takes no number")
        << QVector<Piece>{{cell, 0}, {QRectF(50, 0, 0.5, 50), 0}, {cell, 0}} << QVector<int>{1, 0, 2};
    QTest::newRow("zero height is still numbered")
        << QVector<Piece>{{QRectF(0, 0, 50, 0), 0}, {cell, 0}} << QVector<int>{1, 2};
    QTest::newRow("all deleted") << QVector<Piece>{{cell, 1}, {cell, 1}} << QVector<int>{0, 0};
}

void PiecesTest::numbers()
{
    QFETCH(QVector<Piece>, pieces);
    QTEST(pieces::pieceNumbers(pieces), "numbers");
}

void PiecesTest::deleteModeRefresh()
{
    // Four pieces, the second deleted, refreshed in delete mode after a zoom:
    // each keeps its flag by position, at its new size.
    QVector<Piece> deleted = cut({0.5f}, {0.5f}, Order::RowByRow);
    deleted[1].deleted = 1;
    QVector<Piece> refreshed = deleted;
    // The cut lists are passed directly here, at twice the page size: 800 x 400. So the deleted
    // second piece becomes (400, 0, 400, 200).
    pieces::rebuildPieces(refreshed, {0, 0.5f, 1}, {0, 0.5f, 1}, pageWidth * 2, pageHeight * 2, Order::RowByRow, true);
    QCOMPARE(refreshed.size(), 4);
    QCOMPARE(refreshed[1].rect, QRectF(400, 0, 400, 200));
    QCOMPARE(refreshed[1].deleted, 1);
    QCOMPARE(refreshed[0].deleted + refreshed[2].deleted + refreshed[3].deleted, 0);

    // Lines changed while in delete mode (Delete All, the position field): the
    // old flags belong to no cell any more, so the list is made afresh, at the
    // new length, every piece kept.
    for (const QVector<float> &vertical : {QVector<float>{}, QVector<float>{0.25f, 0.5f, 0.75f}}) {
        const QVector<Piece> changed = cut(vertical, {0.5f}, Order::RowByRow, deleted, true);
        // No vertical lines give 1 x 2 = 2 pieces; three give 4 x 2 = 8. Neither count matches the
        // four pieces the flags came from.
        QCOMPARE(changed.size(), (vertical.size() + 1) * 2);
        for (const Piece &piece : changed)
            QCOMPARE(piece.deleted, 0);
    }

    // Out of delete mode every repaint gives every piece back.
    const QVector<Piece> left = cut({0.5f}, {0.5f}, Order::RowByRow, deleted, false);
    QCOMPARE(rectsOf(left), rectsOf(deleted));
    for (const Piece &piece : left)
        QCOMPARE(piece.deleted, 0);
}

void PiecesTest::deletedRegionSurvivesEveryOrder()
{
    // The top-right quarter deleted while listed row by row stays the one
    // deleted in every other order, wherever the order lists it.
    QVector<Piece> listed = cut({0.5f}, {0.5f}, Order::RowByRow);
    // Index 1 in RowByRow order is the top-right quarter.
    listed[1].deleted = true;
    const QRectF topRight(200, 0, 200, 100);
    for (Order order :
         {Order::ColumnByColumn, Order::RowByRowRightToLeft, Order::ColumnByColumnRightToLeft, Order::RowByRow}) {
        // Each pass reorders the list left by the one before, in delete mode, so the flag has to
        // follow the region through every change of order.
        listed = cut({0.5f}, {0.5f}, order, listed, true);
        QCOMPARE(listed.size(), 4);
        for (const Piece &piece : std::as_const(listed))
            QCOMPARE(piece.deleted, piece.rect == topRight);
    }
    // Sorting a stored list into another order carries the flags along too.
    pieces::sortByOrder(listed, Order::ColumnByColumnRightToLeft);
    QCOMPARE(listed.first().rect, topRight);
    QVERIFY(listed.first().deleted);
}

void PiecesTest::toggleHitsFirstPieceAtPoint()
{
    // Two pieces, (0, 0, 200, 200) and (200, 0, 200, 200). Edges count as inside, so a point on
    // the shared edge could hit either piece.
    QVector<Piece> grid = cut({0.5f}, {}, Order::RowByRow);
    // On the shared edge x = 200 the piece listed first wins.
    QCOMPARE(pieces::togglePieceAt(grid, QPointF(200, 50)), 0);
    QCOMPARE(grid[0].deleted, 1);
    // The point (300, 200) lies on the bottom edge and still hits the right-hand piece, index 1.
    QCOMPARE(pieces::togglePieceAt(grid, QPointF(300, 200)), 1);
    // Toggling the same piece again clears its flag and leaves the other piece's flag as it was.
    QCOMPARE(pieces::togglePieceAt(grid, QPointF(100, 100)), 0);
    QCOMPARE(grid[0].deleted, 0);
    QCOMPARE(grid[1].deleted, 1);
    // Points off the page return -1 and change no flag.
    QCOMPARE(pieces::togglePieceAt(grid, QPointF(401, 100)), -1);
    QCOMPARE(pieces::togglePieceAt(grid, QPointF(-1, 100)), -1);
}

void PiecesTest::changedMarksOfAMovedLine()
{
    // A 3 x 1 grid; the middle-right line moves from 0.5 to 0.6. The disks of
    // the two pieces beside it change, the first piece's does not.
    const QVector<Piece> before = cut({0.25f, 0.5f}, {}, Order::RowByRow);
    const QVector<Piece> after = cut({0.25f, 0.6f}, {}, Order::RowByRow);
    const QRegion changed = piecemarks::changedMarks(before, after);
    for (int i : {1, 2}) {
        QVERIFY(changed.contains(piecemarks::numberDisk(before[i].rect).toRect()));
        QVERIFY(changed.contains(piecemarks::numberDisk(after[i].rect).toRect()));
    }
    QVERIFY(!changed.intersects(piecemarks::numberDisk(before[0].rect).toRect()));

    // A deleted piece that changes size is hatched over its whole area.
    QVector<Piece> deletedBefore = before;
    deletedBefore[2].deleted = 1;
    QVector<Piece> deletedAfter = after;
    deletedAfter[2].deleted = 1;
    // For a deleted piece whose size changes, the region covers its whole area both before and
    // after, not just its number disk.
    const QRegion hatch = piecemarks::changedMarks(deletedBefore, deletedAfter);
    QVERIFY(hatch.contains(before[2].rect.toRect()));
    QVERIFY(hatch.contains(after[2].rect.toRect()));

    // Identical lists give an empty region.
    QVERIFY(piecemarks::changedMarks(before, before).isEmpty());
}

QTEST_GUILESS_MAIN(PiecesTest)
#include "tst_pieces.moc"
