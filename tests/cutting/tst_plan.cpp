// The cut plan on its own, with no window: what a new document starts as,
// what storing a page and Apply change, and the crop-box text it gives.

#include "cutting/cutplan.h"

#include <QTest>

using Sizes = QVector<QSize>;
using Pieces = QVector<Piece>;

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

} // namespace

class PlanTest : public QObject
{
    Q_OBJECT

private slots:
    void newDocument();
    void storeKeepsThePageOnScreen();
    void apply_data();
    void apply();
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
        << Sizes{portrait, QSize(2550, 3300), landscape} << QVector<int>{1, 2, 3}
        << QVector<bool>{true, true, true}
        << QByteArray("0 0 0 306 792 \n1 0 0 612 1584 \n2 0 0 396 612 \n");
    QTest::newRow("numbers past the end skipped")
        << Sizes{portrait, portrait} << QVector<int>{2, 3, 40} << QVector<bool>{true, true}
        << QByteArray("0 0 0 306 792 \n1 0 0 306 792 \n");
    QTest::newRow("the page itself only") << Sizes{portrait, portrait} << QVector<int>{1}
                                          << QVector<bool>{true, false}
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

QTEST_APPLESS_MAIN(PlanTest)
#include "tst_plan.moc"
