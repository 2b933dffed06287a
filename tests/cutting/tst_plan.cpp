// The cut plan on its own, with no window: what a new document starts as,
// what storing a page and Apply change, and the crop-box text it gives.

#include "cutting/cutplan.h"
#include "cutting/overlap.h"

#include <QTest>

using Sizes = QVector<QSize>;
using Pieces = QVector<Piece>;
using pieces::Order;

Q_DECLARE_METATYPE(pieces::Order)

namespace {

const QSize portrait(1275, 1650);
const QSize landscape(1650, 1275);

// Page 1 cut down the middle, its right half deleted, in delete mode.
PageLayout halvedWithRightDeleted()
{
    return PageLayout{{-1.0f, 0.5f},
                      {-1.0f},
                      {Piece{QRectF(0, 0, 637.5, 1650), false, 1, 1}, Piece{QRectF(637.5, 0, 637.5, 1650), true, 2, 1}},
                      true};
}

// Lines at the middle each way, with the placeholders.
const QVector<float> half{-1.0f, 0.5f};

// The crop-box line of a piece, in points.
QByteArray boxLine(int page, const char *x, const char *y, const char *width, const char *height)
{
    return QByteArray::number(page) + ' ' + x + ' ' + y + ' ' + width + ' ' + height + " \n";
}

} // namespace

class PlanTest : public QObject
{
    Q_OBJECT

private slots:
    void newDocument();
    void storeKeepsThePageOnScreen();
    void apply_data();
    void apply();
    void quarteredInEveryOrder_data();
    void quarteredInEveryOrder();
    void orderChosenOnAPage();
    void applyCopiesTheOrder();
    void pagesSizedLikeTheShownOne_data();
    void pagesSizedLikeTheShownOne();
    void piecesWithNothingOfThePageLeftOut_data();
    void piecesWithNothingOfThePageLeftOut();
    void overlapStopsAtThePageEdge_data();
    void overlapStopsAtThePageEdge();
};

void PlanTest::newDocument()
{
    CutPlan plan;
    plan.build({portrait, landscape, QSize(0, 0)});

    QCOMPARE(plan.pageCount(), 3);
    QCOMPARE(plan.pageVerticalFractions(), QVector<QVector<float>>(3, {-1.0f}));
    QCOMPARE(plan.pageHorizontalFractions(), QVector<QVector<float>>(3, {-1.0f}));
    QCOMPARE(plan.pageDeleteModes(), QVector<bool>(3, false));
    QCOMPARE(plan.page(1).pieces, (Pieces{{QRectF(0, 0, 1650, 1275)}}));
    QCOMPARE(plan.imageSize(1), landscape);
    QVERIFY(!plan.imageSize(3).isValid());
    QVERIFY(!plan.holds(-1));
    QVERIFY(!plan.holds(3));
    // A page whose image could not be read has a piece of nothing: no line.
    QCOMPARE(plan.cropBoxText(), QByteArray("0 0 0 612 792 \n1 0 0 792 612 \n"));

    plan.reset();
    QCOMPARE(plan.pageCount(), 0);
    QCOMPARE(plan.cropBoxText(), QByteArray());
}

void PlanTest::storeKeepsThePageOnScreen()
{
    CutPlan plan;
    plan.build({portrait, portrait});
    plan.store(0, halvedWithRightDeleted());
    plan.store(2, halvedWithRightDeleted()); // no such page: nothing happens
    plan.setDeleteMode(1, true);
    plan.setDeleteMode(-1, true);

    QCOMPARE(plan.pageCount(), 2);
    QCOMPARE(plan.page(0).verticalFractions, (QVector<float>{-1.0f, 0.5f}));
    QCOMPARE(plan.pageDeleteModes(), (QVector<bool>{true, true}));
    QCOMPARE(plan.cropBoxText(), QByteArray("0 0 0 306 792 \n1 0 0 612 792 \n"));
}

void PlanTest::apply_data()
{
    QTest::addColumn<Sizes>("sizes");
    QTest::addColumn<QVector<int>>("pages");
    QTest::addColumn<QVector<bool>>("deleteModes");
    QTest::addColumn<QByteArray>("cropBox");

    // Page 1 is the page on screen, cut as halvedWithRightDeleted().
    QTest::newRow("every page, scaled to each size")
        << Sizes{portrait, QSize(2550, 3300), landscape} << QVector<int>{1, 2, 3} << QVector<bool>{true, true, true}
        << QByteArray("0 0 0 306 792 \n1 0 0 612 1584 \n2 0 0 396 612 \n");
    QTest::newRow("numbers past the end skipped")
        << Sizes{portrait, portrait} << QVector<int>{2, 3, 40} << QVector<bool>{true, true}
        << QByteArray("0 0 0 306 792 \n1 0 0 306 792 \n");
    QTest::newRow("the page itself only") << Sizes{portrait, portrait} << QVector<int>{1} << QVector<bool>{true, false}
                                          << QByteArray("0 0 0 306 792 \n1 0 0 612 792 \n");
    QTest::newRow("a page without an image gets nothing to cut")
        << Sizes{portrait, QSize(0, 0)} << QVector<int>{2} << QVector<bool>{true, true}
        << QByteArray("0 0 0 306 792 \n");
}

void PlanTest::apply()
{
    QFETCH(Sizes, sizes);
    QFETCH(QVector<int>, pages);
    CutPlan plan;
    plan.build(sizes);
    plan.store(0, halvedWithRightDeleted());

    plan.apply(halvedWithRightDeleted(), 0, pages);

    QTEST(plan.pageDeleteModes(), "deleteModes");
    QTEST(plan.cropBoxText(), "cropBox");
    for (int page : std::as_const(pages)) {
        if (plan.holds(page - 1))
            QCOMPARE(plan.page(page - 1).verticalFractions, (QVector<float>{-1.0f, 0.5f}));
    }
}

void PlanTest::quarteredInEveryOrder_data()
{
    QTest::addColumn<Order>("order");
    QTest::addColumn<double>("overlapMillimetres");
    QTest::addColumn<QByteArray>("cropBox");

    // A letter page (612 x 792 pt) cut in four quarters of 306 x 396 pt.
    const QByteArray topLeft = boxLine(0, "0", "0", "306", "396");
    const QByteArray topRight = boxLine(0, "306", "0", "306", "396");
    const QByteArray bottomLeft = boxLine(0, "0", "396", "306", "396");
    const QByteArray bottomRight = boxLine(0, "306", "396", "306", "396");
    QTest::newRow("Horizontal") << Order::RowByRow << 0.0 << topLeft + topRight + bottomLeft + bottomRight;
    QTest::newRow("Vertical") << Order::ColumnByColumn << 0.0 << topLeft + bottomLeft + topRight + bottomRight;
    QTest::newRow("Right to Left") << Order::RowByRowRightToLeft << 0.0
                                   << topRight + topLeft + bottomRight + bottomLeft;
    QTest::newRow("Vertical, Right to Left")
        << Order::ColumnByColumnRightToLeft << 0.0 << topRight + bottomRight + topLeft + bottomLeft;

    // 3 mm is 8.50394 pt: each quarter reaches that far over the two cuts it
    // borders, and stays within the page's edges.
    const QByteArray grownTopLeft = boxLine(0, "0", "0", "314.504", "404.504");
    const QByteArray grownTopRight = boxLine(0, "297.496", "0", "314.504", "404.504");
    const QByteArray grownBottomLeft = boxLine(0, "0", "387.496", "314.504", "404.504");
    const QByteArray grownBottomRight = boxLine(0, "297.496", "387.496", "314.504", "404.504");
    QTest::newRow("Horizontal, 3 mm overlap")
        << Order::RowByRow << 3.0 << grownTopLeft + grownTopRight + grownBottomLeft + grownBottomRight;
    QTest::newRow("Right to Left, 3 mm overlap")
        << Order::RowByRowRightToLeft << 3.0 << grownTopRight + grownTopLeft + grownBottomRight + grownBottomLeft;
}

void PlanTest::quarteredInEveryOrder()
{
    QFETCH(Order, order);
    QFETCH(double, overlapMillimetres);
    CutPlan plan;
    plan.build({portrait});
    plan.chooseOrder(0, order);
    plan.setLines(0, half, half);
    QTEST(plan.cropBoxText(overlap::toImagePixels(overlapMillimetres)), "cropBox");
}

void PlanTest::orderChosenOnAPage()
{
    CutPlan plan;
    plan.build({portrait, portrait, portrait});
    for (int page = 0; page < 3; ++page)
        plan.setLines(page, {-1.0f}, half);

    // Right to Left on page 2: every page follows, having no order of its own.
    plan.chooseOrder(1, Order::RowByRowRightToLeft);
    QCOMPARE(plan.documentOrder(), Order::RowByRowRightToLeft);
    for (int page = 0; page < 3; ++page) {
        QCOMPARE(plan.page(page).order, Order::RowByRowRightToLeft);
        QCOMPARE(plan.page(page).pieces.first().column, 2);
    }
    QVERIFY(plan.page(1).orderChosen);
    QVERIFY(!plan.page(0).orderChosen);

    // Horizontal on page 3: page 1 follows again, page 2 keeps its own.
    plan.chooseOrder(2, Order::RowByRow);
    QCOMPARE(plan.page(0).order, Order::RowByRow);
    QCOMPARE(plan.page(1).order, Order::RowByRowRightToLeft);
    QCOMPARE(plan.page(2).order, Order::RowByRow);
    QCOMPARE(plan.cropBoxText(), QByteArray("0 0 0 306 792 \n0 306 0 306 792 \n"
                                            "1 306 0 306 792 \n1 0 0 306 792 \n"
                                            "2 0 0 306 792 \n2 306 0 306 792 \n"));

    // A new document starts over: Horizontal everywhere, nothing chosen.
    plan.build({portrait});
    QCOMPARE(plan.documentOrder(), Order::RowByRow);
    QCOMPARE(plan.page(0).order, Order::RowByRow);
    QVERIFY(!plan.page(0).orderChosen);
}

void PlanTest::applyCopiesTheOrder()
{
    CutPlan plan;
    plan.build({portrait, landscape, portrait});
    plan.chooseOrder(0, Order::RowByRowRightToLeft);
    // Page 3 keeps an order of its own until Apply gives it page 1's.
    plan.chooseOrder(2, Order::ColumnByColumn);
    plan.setLines(0, {-1.0f}, half);

    plan.apply(plan.page(0), 0, {2, 3});
    for (int page : {1, 2}) {
        QCOMPARE(plan.page(page).order, Order::RowByRowRightToLeft);
        QVERIFY(plan.page(page).orderChosen);
    }
    QCOMPARE(plan.cropBoxText(), QByteArray("0 306 0 306 792 \n0 0 0 306 792 \n"
                                            "1 396 0 396 612 \n1 0 0 396 612 \n"
                                            "2 306 0 306 792 \n2 0 0 306 792 \n"));
}

void PlanTest::pagesSizedLikeTheShownOne_data()
{
    QTest::addColumn<QVector<int>>("pages");
    QTest::addColumn<QVector<int>>("kept");
    QTest::addColumn<int>("leftOut");

    // Page 1 is a portrait cover, pages 2-5 spreads: page 4 is two pixels
    // (0.96 pt) wider, page 5 three (1.44 pt). Page 2 is on screen.
    QTest::newRow("all pages") << QVector<int>{1, 2, 3, 4, 5} << QVector<int>{2, 3, 4} << 2;
    QTest::newRow("each page left out is counted once") << QVector<int>{1, 1, 3, 9} << QVector<int>{3} << 1;
    QTest::newRow("nothing to leave out") << QVector<int>{3, 2} << QVector<int>{3, 2} << 0;
}

void PlanTest::pagesSizedLikeTheShownOne()
{
    QFETCH(QVector<int>, pages);
    CutPlan plan;
    const QSize spread(2550, 1650);
    plan.build({portrait, spread, spread, spread + QSize(2, 0), spread + QSize(3, 0)});
    int leftOut = -1;
    QTEST(plan.pagesSizedLike(1, pages, &leftOut), "kept");
    QTEST(leftOut, "leftOut");
}

// The converter refuses a piece that holds nothing of its page, so the plan
// never lists one: the pieces that lines on an edge, two lines at one place
// or lines off the page make are left out, and the others are cut as drawn.
void PlanTest::piecesWithNothingOfThePageLeftOut_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QVector<float>>("vertical");
    QTest::addColumn<QVector<float>>("horizontal");
    QTest::addColumn<double>("overlapMillimetres");
    QTest::addColumn<QByteArray>("cropBox");

    const QVector<float> none{-1.0f};
    const QByteArray wholeLetter = boxLine(0, "0", "0", "612", "792");
    const QByteArray halves = boxLine(0, "0", "0", "306", "792") + boxLine(0, "306", "0", "306", "792");
    QTest::newRow("line on the right edge") << portrait << QVector<float>{-1.0f, 1.0f} << none << 0.0 << wholeLetter;
    QTest::newRow("line on the left edge") << portrait << QVector<float>{-1.0f, 0.0f} << none << 0.0 << wholeLetter;
    QTest::newRow("line on the bottom edge, with overlap")
        << portrait << none << QVector<float>{-1.0f, 1.0f} << 3.0 << wholeLetter;
    QTest::newRow("two lines at one place") << portrait << QVector<float>{-1.0f, 0.5f, 0.5f} << none << 0.0 << halves;
    QTest::newRow("two lines at one place, with overlap")
        << portrait << QVector<float>{-1.0f, 0.5f, 0.5f} << none << 3.0
        << boxLine(0, "0", "0", "314.504", "792") + boxLine(0, "297.496", "0", "314.504", "792");
    QTest::newRow("lines off the page") << portrait << QVector<float>{-1.0f, -0.2f, 1.3f} << QVector<float>{-1.0f, 1.5f}
                                        << 0.0 << wholeLetter;
    // An A4 page, 595.276 x 841.89 pt, has an image of 1241 x 1754 pixels:
    // its last column holds only 0.076 pt of the page.
    const QSize a4(1241, 1754);
    QTest::newRow("line within the last pixel")
        << a4 << QVector<float>{-1.0f, 0.9996f} << none << 0.0 << boxLine(0, "0", "0", "595.442", "841.92");
    QTest::newRow("line a pixel from the edge")
        << a4 << QVector<float>{-1.0f, 0.999f} << none << 0.0
        << boxLine(0, "0", "0", "595.084", "841.92") + boxLine(0, "595.084", "0", "0.595664", "841.92");
}

void PlanTest::piecesWithNothingOfThePageLeftOut()
{
    QFETCH(QSize, size);
    QFETCH(QVector<float>, vertical);
    QFETCH(QVector<float>, horizontal);
    QFETCH(double, overlapMillimetres);
    CutPlan plan;
    plan.build({size});
    plan.setLines(0, horizontal, vertical);
    QTEST(plan.cropBoxText(overlap::toImagePixels(overlapMillimetres)), "cropBox");
}

void PlanTest::overlapStopsAtThePageEdge_data()
{
    QTest::addColumn<QVector<float>>("vertical");
    QTest::addColumn<QVector<float>>("horizontal");
    // 1 mm is 5.9 page-image pixels, less than the 3 mm of overlap.
    const float oneMillimetreAcross = 5.9f / portrait.width();
    const float oneMillimetreDown = 5.9f / portrait.height();
    QTest::newRow("near the right edge") << QVector<float>{-1.0f, 1.0f - oneMillimetreAcross} << QVector<float>{-1.0f};
    QTest::newRow("near the left edge") << QVector<float>{-1.0f, oneMillimetreAcross} << QVector<float>{-1.0f};
    QTest::newRow("near the bottom and top")
        << QVector<float>{-1.0f} << QVector<float>{-1.0f, oneMillimetreDown, 1.0f - oneMillimetreDown};
}

// A line nearer the page's edge than the overlap: the pieces reach over it
// as far as the page goes, never past it.
void PlanTest::overlapStopsAtThePageEdge()
{
    QFETCH(QVector<float>, vertical);
    QFETCH(QVector<float>, horizontal);
    CutPlan plan;
    plan.build({portrait});
    plan.setLines(0, horizontal, vertical);
    const Pieces grown = overlap::grown(plan.page(0).pieces, overlap::toImagePixels(3), portrait);

    const QRectF page(QPointF(0, 0), QSizeF(portrait));
    QCOMPARE(grown.size(), plan.page(0).pieces.size());
    for (int i = 0; i < grown.size(); ++i) {
        const QRectF piece = grown[i].rect;
        QVERIFY2(page.contains(piece), qPrintable(QStringLiteral("piece %1 reaches past the page").arg(i + 1)));
        // Grown over every cut it borders: the thin piece by the full 3 mm.
        QVERIFY(piece.contains(plan.page(0).pieces[i].rect));
        QVERIFY(piece.width() * piece.height()
                > plan.page(0).pieces[i].rect.width() * plan.page(0).pieces[i].rect.height());
    }
}

QTEST_APPLESS_MAIN(PlanTest)
#include "tst_plan.moc"
