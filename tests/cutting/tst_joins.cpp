// Pieces joined across the grid, with no window: which cells a join takes,
// how a two-column page is read around pieces as wide as the page, what the
// crop-box file holds, where a line still parts two pieces, and when the
// joins outlive a new cut of the page.

#include "cutting/cutplan.h"
#include "cutting/joins.h"
#include "cutting/overlap.h"
#include "cutting/pagelayouts.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <numeric>

using Cells = QVector<QRect>;
using Spans = QVector<std::pair<double, double>>;
using pieces::Order;

Q_DECLARE_METATYPE(pieces::Order)

namespace {

// A 300 x 500 pixel page (144 x 240 pt) in two columns and five rows of 48 pt:
// a cell (c, r) starts at ((c - 1) x 72, (r - 1) x 48) pt.
const QSize page(300, 500);
const QVector<float> columnLines{-1.0f, 0.5f};
const QVector<float> rowLines{-1.0f, 0.2f, 0.4f, 0.6f, 0.8f};

QRect cell(int column, int row)
{
    return QRect(column, row, 1, 1);
}

QRect wideRow(int row)
{
    return QRect(1, row, 2, 1);
}

// The two-column page with `joins`, as a plan of one page.
CutPlan planOf(const Cells &joins, Order order)
{
    CutPlan plan;
    plan.build({page});
    plan.followOrder(order);
    plan.setLines(0, rowLines, columnLines);
    PageLayout layout = plan.page(0);
    layout.pieces = pieces::cutGrid(pieces::rebuildCuts(columnLines), pieces::rebuildCuts(rowLines),
                                    float(page.width()), float(page.height()), order, joins);
    plan.store(0, layout);
    return plan;
}

// The cells of the crop-box file's lines, in file order, read back from their
// points: the order the converter writes the pieces in.
Cells cellsInFile(const QByteArray &boxText)
{
    Cells cells;
    for (const QByteArray &line : boxText.split('\n')) {
        const QList<QByteArray> values = line.trimmed().split(' ');
        if (values.size() != 5)
            continue;
        const double x = values[1].toDouble();
        const double y = values[2].toDouble();
        const double width = values[3].toDouble();
        const double height = values[4].toDouble();
        cells.append(QRect(qRound(x / 72) + 1, qRound(y / 48) + 1, qRound(width / 72), qRound(height / 48)));
    }
    return cells;
}

} // namespace

class JoinsTest : public QObject
{
    Q_OBJECT

private slots:
    void joinAndSplit_data();
    void joinAndSplit();
    void readingOrder_data();
    void readingOrder();
    void joinsFollowTheirCells_data();
    void joinsFollowTheirCells();
    void aDeletedJoinedPieceGoesAsOne();
    void overlapOnlyAtTheOuterEdges();
    void linesOnlyWhereTheyPartPieces_data();
    void linesOnlyWhereTheyPartPieces();
};

void JoinsTest::joinAndSplit_data()
{
    QTest::addColumn<Cells>("before");
    QTest::addColumn<QRect>("first");
    QTest::addColumn<QRect>("last");
    QTest::addColumn<Cells>("after");

    QTest::newRow("across a row") << Cells{} << cell(1, 1) << cell(2, 1) << Cells{wideRow(1)};
    QTest::newRow("from the bottom right up") << Cells{} << cell(2, 3) << cell(1, 2) << Cells{QRect(1, 2, 2, 2)};
    QTest::newRow("a whole band") << Cells{wideRow(1)} << cell(1, 2) << cell(2, 5)
                                  << Cells{wideRow(1), QRect(1, 2, 2, 4)};
    QTest::newRow("down a column, beside a joined piece")
        << Cells{QRect(2, 2, 1, 2)} << cell(1, 2) << cell(1, 4) << Cells{QRect(1, 2, 1, 3), QRect(2, 2, 1, 2)};
    // The rectangle reaches into the joined piece in column 2: it takes it in whole.
    QTest::newRow("grows over a joined piece it reaches into")
        << Cells{QRect(2, 2, 1, 3)} << cell(1, 1) << cell(2, 2) << Cells{QRect(1, 1, 2, 4)};
    QTest::newRow("joined pieces within it go into it")
        << Cells{wideRow(2), wideRow(4)} << cell(1, 1) << cell(2, 5) << Cells{QRect(1, 1, 2, 5)};
    QTest::newRow("a joined piece with a neighbour")
        << Cells{wideRow(1)} << wideRow(1) << cell(2, 2) << Cells{QRect(1, 1, 2, 2)};
}

void JoinsTest::joinAndSplit()
{
    QFETCH(Cells, before);
    QFETCH(QRect, first);
    QFETCH(QRect, last);
    QFETCH(Cells, after);

    const Cells joined = joins::joined(before, first, last);
    QCOMPARE(joined, after);
    // Cut with them, the page has one piece per join and per free cell.
    const QVector<Piece> cut = pieces::cutGrid(pieces::rebuildCuts(columnLines), pieces::rebuildCuts(rowLines),
                                               float(page.width()), float(page.height()), Order::RowByRow, joined);
    int joinedCells = 0;
    for (const QRect &join : joined)
        joinedCells += join.width() * join.height();
    QCOMPARE(cut.size(), 10 - joinedCells + joined.size());
    QCOMPARE(joins::of(cut), joined);

    // Split back, piece by piece, the page is the grid it was before any join.
    Cells split = joined;
    for (const QRect &join : joined)
        split = joins::split(split, join.bottomRight());
    QVERIFY(split.isEmpty());
}

void JoinsTest::readingOrder_data()
{
    QTest::addColumn<Cells>("joins");
    QTest::addColumn<Order>("order");
    QTest::addColumn<Cells>("read");

    // A two-column paper: a title over both columns, two rows of text, a
    // figure over both columns, one more row of text.
    const Cells paper{wideRow(1), wideRow(4)};
    QTest::newRow("Vertical: band by band, down each column")
        << paper << Order::ColumnByColumn
        << Cells{wideRow(1), cell(1, 2), cell(1, 3), cell(2, 2), cell(2, 3), wideRow(4), cell(1, 5), cell(2, 5)};
    QTest::newRow("Vertical, Right to Left: band by band, from the right column")
        << paper << Order::ColumnByColumnRightToLeft
        << Cells{wideRow(1), cell(2, 2), cell(2, 3), cell(1, 2), cell(1, 3), wideRow(4), cell(2, 5), cell(1, 5)};
    QTest::newRow("Horizontal: a joined piece at its first cell")
        << paper << Order::RowByRow
        << Cells{wideRow(1), cell(1, 2), cell(2, 2), cell(1, 3), cell(2, 3), wideRow(4), cell(1, 5), cell(2, 5)};
    QTest::newRow("Right to Left: a joined piece at its first cell")
        << paper << Order::RowByRowRightToLeft
        << Cells{wideRow(1), cell(2, 2), cell(1, 2), cell(2, 3), cell(1, 3), wideRow(4), cell(2, 5), cell(1, 5)};

    // A piece narrower than the page makes no band: it is read where its
    // first cell is, left or right.
    const Cells sidebar{QRect(2, 1, 1, 3)};
    QTest::newRow("Vertical, a column's piece")
        << sidebar << Order::ColumnByColumn
        << Cells{cell(1, 1), cell(1, 2), cell(1, 3), cell(1, 4), cell(1, 5), QRect(2, 1, 1, 3), cell(2, 4), cell(2, 5)};
    QTest::newRow("Right to Left, a column's piece")
        << sidebar << Order::RowByRowRightToLeft
        << Cells{QRect(2, 1, 1, 3), cell(1, 1), cell(1, 2), cell(1, 3), cell(2, 4), cell(1, 4), cell(2, 5), cell(1, 5)};
    QTest::newRow("Vertical, no joins: one band, as ever")
        << Cells{} << Order::ColumnByColumn << Cells{cell(1, 1), cell(1, 2), cell(1, 3), cell(1, 4), cell(1, 5),
                                                     cell(2, 1), cell(2, 2), cell(2, 3), cell(2, 4), cell(2, 5)};
}

void JoinsTest::readingOrder()
{
    QFETCH(Cells, joins);
    QFETCH(Order, order);
    QFETCH(Cells, read);

    const CutPlan plan = planOf(joins, order);
    Cells listed;
    for (const Piece &piece : plan.page(0).pieces)
        listed.append(piece.cells());
    QCOMPARE(listed, read);
    // One number each, in that order.
    QVector<int> counting(read.size());
    std::iota(counting.begin(), counting.end(), 1);
    QCOMPARE(pieces::pieceNumbers(plan.page(0).pieces), counting);
    // The converter writes the pieces in the file's order: the reading order,
    // a joined piece as one box.
    QCOMPARE(cellsInFile(plan.cropBoxText()), read);
}

void JoinsTest::joinsFollowTheirCells_data()
{
    QTest::addColumn<QVector<float>>("newColumnLines");
    QTest::addColumn<Order>("newOrder");
    QTest::addColumn<Cells>("kept");

    QTest::newRow("another order") << columnLines << Order::ColumnByColumn << Cells{wideRow(1), QRect(1, 3, 1, 2)};
    QTest::newRow("the column line moved")
        << QVector<float>{-1.0f, 0.7f} << Order::RowByRow << Cells{wideRow(1), QRect(1, 3, 1, 2)};
    QTest::newRow("a column added") << QVector<float>{-1.0f, 0.5f, 0.75f} << Order::RowByRow << Cells{};
    QTest::newRow("the column line gone") << QVector<float>{-1.0f} << Order::RowByRow << Cells{};
}

void JoinsTest::joinsFollowTheirCells()
{
    QFETCH(QVector<float>, newColumnLines);
    QFETCH(Order, newOrder);
    QFETCH(Cells, kept);

    QVector<Piece> pieces
        = pieces::cutGrid(pieces::rebuildCuts(columnLines), pieces::rebuildCuts(rowLines), float(page.width()),
                          float(page.height()), Order::RowByRow, {wideRow(1), QRect(1, 3, 1, 2)});
    for (bool deleteMode : {false, true}) {
        QVector<Piece> rebuilt = pieces;
        pieces::rebuildPieces(rebuilt, pieces::rebuildCuts(newColumnLines), pieces::rebuildCuts(rowLines),
                              float(page.width()), float(page.height()), newOrder, deleteMode);
        QCOMPARE(joins::of(rebuilt), kept);
    }
}

void JoinsTest::aDeletedJoinedPieceGoesAsOne()
{
    CutPlan plan = planOf({wideRow(1)}, Order::ColumnByColumn);
    PageLayout layout = plan.page(0);
    layout.deleteMode = true;
    QCOMPARE(pieces::togglePieceAt(layout.pieces, QPointF(250, 20)), 0);
    plan.store(0, layout);
    QCOMPARE(cellsInFile(plan.cropBoxText()).size(), 8);
    QVERIFY(!cellsInFile(plan.cropBoxText()).contains(wideRow(1)));

    // In delete mode the pieces are cut again on every edit: the flag stays
    // with the joined piece, in any order.
    pieces::rebuildPieces(layout.pieces, pieces::rebuildCuts(columnLines), pieces::rebuildCuts(rowLines),
                          float(page.width()), float(page.height()), Order::RowByRowRightToLeft, true);
    QCOMPARE(layout.pieces.first().cells(), wideRow(1));
    QVERIFY(layout.pieces.first().deleted);
    QCOMPARE(std::count_if(layout.pieces.cbegin(), layout.pieces.cend(), [](const Piece &p) { return p.deleted; }), 1);
}

void JoinsTest::overlapOnlyAtTheOuterEdges()
{
    // A title as wide as the page reaches over the cut below it and nowhere
    // else: its right edge is the page's, though its first cell is in column 1.
    const CutPlan plan = planOf({wideRow(1)}, Order::RowByRow);
    const double overlap = 50; // pixels: 24 pt
    const QList<QByteArray> lines = plan.cropBoxText(overlap).split('\n');
    QCOMPARE(lines.first(), QByteArray("0 0 0 144 72 "));
}

void JoinsTest::linesOnlyWhereTheyPartPieces_data()
{
    QTest::addColumn<Cells>("joins");
    QTest::addColumn<Qt::Orientation>("line");
    QTest::addColumn<float>("fraction");
    QTest::addColumn<Spans>("drawn");

    const Cells paper{wideRow(1), wideRow(4)};
    QTest::newRow("the gutter, around the title and the figure")
        << paper << Qt::Vertical << 0.5f << Spans{{0.2, 0.6}, {0.8, 1.0}};
    QTest::newRow("under the title, all across") << paper << Qt::Horizontal << 0.2f << Spans{{0.0, 1.0}};
    QTest::newRow("through a column's piece, beside it")
        << Cells{QRect(1, 2, 1, 3)} << Qt::Horizontal << 0.4f << Spans{{0.5, 1.0}};
    QTest::newRow("through two pieces side by side")
        << Cells{QRect(1, 2, 1, 2), QRect(2, 2, 1, 2)} << Qt::Horizontal << 0.4f << Spans{};
    QTest::newRow("no joins") << Cells{} << Qt::Vertical << 0.5f << Spans{{0.0, 1.0}};
    QTest::newRow("off the page") << paper << Qt::Vertical << -1.0f << Spans{{0.0, 1.0}};
}

void JoinsTest::linesOnlyWhereTheyPartPieces()
{
    QFETCH(Cells, joins);
    QFETCH(Qt::Orientation, line);
    QFETCH(float, fraction);
    QFETCH(Spans, drawn);

    const QVector<float> xs = pieces::rebuildCuts(columnLines);
    const QVector<float> ys = pieces::rebuildCuts(rowLines);
    const bool vertical = line == Qt::Vertical;
    const Spans spans = joins::separatingSpans(line, fraction, vertical ? xs : ys, vertical ? ys : xs, joins);
    QCOMPARE(spans.size(), drawn.size());
    // The cuts are floats: 0.2f is not quite 0.2.
    for (int i = 0; i < spans.size(); ++i) {
        QVERIFY2(std::abs(spans[i].first - drawn[i].first) < 1e-6, qPrintable(QString::number(i)));
        QVERIFY2(std::abs(spans[i].second - drawn[i].second) < 1e-6, qPrintable(QString::number(i)));
    }
}

QTEST_APPLESS_MAIN(JoinsTest)
#include "tst_joins.moc"
