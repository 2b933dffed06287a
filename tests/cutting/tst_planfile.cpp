// A cut plan kept in a file, with no window: what is written, that a plan
// read back cuts as the plan it was saved from, laid over documents of fewer
// and more pages, and damaged or foreign files refused with a reason.

#include "cutting/cutplan.h"
#include "cutting/overlap.h"
#include "cutting/planfile.h"
#include "cutting/savedplan.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using Sizes = QVector<QSize>;
using pieces::Order;

namespace {

const QSize portrait(1275, 1650);
const QSize landscape(1650, 1275);

// Page 1 cut down the middle with its right half left out; page 2 cut across
// at a quarter, read column by column as its own order; the others whole.
// The order chosen last, on page 2, is the document's.
CutPlan drawnPlan(const Sizes &sizes)
{
    CutPlan plan;
    plan.build(sizes);
    // Each list of fractions opens with -1, which the written file leaves out; the third argument
    // holds the vertical line at 0.5, so page 1 becomes columns 1 and 2 of a single row.
    plan.setLines(0, {-1.0f}, {-1.0f, 0.5f});
    // A copy of the page: the changes below count only once store puts it back.
    PageLayout first = plan.page(0);
    first.deleteMode = true;
    // Columns are numbered from 1, so this marks the right half, written in the file as the cell
    // [2, 1].
    for (Piece &piece : first.pieces)
        piece.deleted = piece.column == 2;
    plan.store(0, first);
    // Guards plans of one page, such as the one filesOnDisk draws.
    if (plan.holds(1)) {
        plan.setLines(1, {-1.0f, 0.25f}, {-1.0f});
        // This is the last order chosen, so it also becomes the document's order, which
        // whatIsWritten reads back as "vertical".
        plan.chooseOrder(1, Order::ColumnByColumn);
    }
    return plan;
}

// Round-trips through the file's bytes rather than copying the plan, so writing and reading are
// both exercised.
CutPlan readBack(const CutPlan &saved, double overlapMillimetres, const Sizes &sizes)
{
    const planfile::ReadResult read = planfile::read(planfile::write(savedplan::of(saved, overlapMillimetres)));
    CutPlan plan;
    plan.build(sizes);
    // On a refused file it warns and returns the pages uncut, so the comparisons that follow fail
    // instead of reading a partial plan.
    if (read.error.isEmpty())
        savedplan::layOver(read.plan, plan);
    else
        qWarning() << read.error;
    return plan;
}

QByteArray validPlan()
{
    // Two pages without joins and 2 mm of overlap; whatIsWritten relies on exactly these values.
    return planfile::write(savedplan::of(drawnPlan({portrait, landscape}), 2));
}

// A valid plan with one value replaced.
QByteArray withValue(const QString &key, const QJsonValue &value)
{
    QJsonObject root = QJsonDocument::fromJson(validPlan()).object();
    // insert replaces an existing key; a null QJsonValue is stored as null, which is how "no
    // version" is made.
    root.insert(key, value);
    return QJsonDocument(root).toJson();
}

QByteArray withPage(const QJsonObject &page)
{
    // Replaces every page with this single one, so errors in it are reported as "page 1".
    return withValue(QStringLiteral("pages"), QJsonArray{page});
}

} // namespace

class PlanFileTest : public QObject
{
    Q_OBJECT

private slots:
    void readBackCutsTheSame();
    void whatIsWritten();
    void joinsKeptAsVersion2();
    void laidOverOtherPageCounts_data();
    void laidOverOtherPageCounts();
    void damagedOrForeign_data();
    void damagedOrForeign();
    void filesOnDisk();
    void readmeExampleReads();
};

void PlanFileTest::readBackCutsTheSame()
{
    const Sizes sizes{portrait, landscape, portrait};
    const CutPlan drawn = drawnPlan(sizes);
    const CutPlan read = readBack(drawn, 2.5, sizes);

    // The overlap is saved in millimetres, but crop boxes are compared in image pixels.
    const double overlap = overlap::toImagePixels(2.5);
    QCOMPARE(read.cropBoxText(overlap), drawn.cropBoxText(overlap));
    // Page 1 lost its right half, page 2 is read column by column.
    QCOMPARE(read.cropBoxText().count('\n'), 1 + 2 + 1);
    for (int index = 0; index < sizes.size(); ++index) {
        QCOMPARE(read.page(index).verticalFractions, drawn.page(index).verticalFractions);
        QCOMPARE(read.page(index).horizontalFractions, drawn.page(index).horizontalFractions);
        QCOMPARE(read.page(index).deleteMode, drawn.page(index).deleteMode);
        QCOMPARE(read.page(index).order, drawn.page(index).order);
        QCOMPARE(read.page(index).orderChosen, drawn.page(index).orderChosen);
    }
    QCOMPARE(read.documentOrder(), Order::ColumnByColumn);

    // The saved plan keeps what the user chose, not the pieces' pixels: laid
    // over pages of another size it cuts them alike.
    const CutPlan larger = readBack(drawn, 0, {portrait * 2, landscape * 2, portrait * 2});
    // The piece left out stays in the list and is only marked deleted.
    QCOMPARE(larger.page(0).pieces.size(), 2);
    QCOMPARE(larger.page(0).pieces[1].rect, QRectF(1275, 0, 1275, 3300));
    QVERIFY(larger.page(0).pieces[1].deleted);
}

void PlanFileTest::whatIsWritten()
{
    const QJsonObject root = QJsonDocument::fromJson(validPlan()).object();
    QCOMPARE(root.value("format").toString(), QStringLiteral("tessera-cut-plan"));
    // Version 1 because this plan has no joined cells; joinsKeptAsVersion2 shows that joins raise
    // it to 2.
    QCOMPARE(root.value("version").toInt(), 1);
    // ColumnByColumn, the document's order from drawnPlan, is written as "vertical".
    QCOMPARE(root.value("order").toString(), QStringLiteral("vertical"));
    QCOMPARE(root.value("overlapMillimetres").toDouble(), 2.0);
    const QJsonArray pages = root.value("pages").toArray();
    QCOMPARE(pages.size(), 2);
    // No placeholder lines; the cells of the pieces left out; an order only
    // where the page has its own.
    QCOMPARE(pages[0].toObject().value("vertical").toArray(), QJsonArray{0.5});
    QCOMPARE(pages[0].toObject().value("horizontal").toArray(), QJsonArray{});
    // Written as [column, row] pairs counted from 1.
    QCOMPARE(pages[0].toObject().value("deleted").toArray(), (QJsonArray{QJsonArray{2, 1}}));
    QVERIFY(!pages[0].toObject().contains("order"));
    QCOMPARE(pages[1].toObject().value("horizontal").toArray(), QJsonArray{0.25});
    QCOMPARE(pages[1].toObject().value("order").toString(), QStringLiteral("vertical"));
    QVERIFY(!pages[1].toObject().contains("deleted"));
}

void PlanFileTest::joinsKeptAsVersion2()
{
    // Two columns under a title as wide as the page, read band by band; the
    // right column's last piece left out.
    const Sizes sizes{portrait, landscape};
    CutPlan drawn;
    drawn.build(sizes);
    drawn.followOrder(Order::ColumnByColumn);
    drawn.setLines(0, {-1.0f, 0.2f, 0.6f}, {-1.0f, 0.5f});
    PageLayout layout = drawn.page(0);
    // Edges run from 0 to 1 on each axis; the join QRect(1, 1, 2, 1) spans columns 1 to 2 of row
    // 1, the title, and is written below as its corners [1, 1, 2, 1].
    layout.pieces = pieces::cutGrid({0, 0.5f, 1}, {0, 0.2f, 0.6f, 1}, portrait.width(), portrait.height(),
                                    Order::ColumnByColumn, {QRect(1, 1, 2, 1)});
    layout.deleteMode = true;
    // In column-by-column order the last piece is column 2, row 3, hence the deleted cell [2, 3].
    layout.pieces.last().deleted = true;
    drawn.store(0, layout);

    const QJsonObject root = QJsonDocument::fromJson(planfile::write(savedplan::of(drawn, 0))).object();
    QCOMPARE(root.value("version").toInt(), 2);
    const QJsonObject page = root.value("pages").toArray().at(0).toObject();
    QCOMPARE(page.value("joined").toArray(), (QJsonArray{QJsonArray{1, 1, 2, 1}}));
    QCOMPARE(page.value("deleted").toArray(), (QJsonArray{QJsonArray{2, 3}}));
    QVERIFY(!root.value("pages").toArray().at(1).toObject().contains("joined"));

    // Read back, and laid over pages twice the size, it cuts alike.
    const CutPlan read = readBack(drawn, 0, sizes);
    QCOMPARE(read.cropBoxText(), drawn.cropBoxText());
    // Page 1 has a title and four cells, one of them left out, which makes 4; the whole page 2
    // adds 1.
    QCOMPARE(read.cropBoxText().count('\n'), 4 + 1);
    const CutPlan larger = readBack(drawn, 0, {portrait * 2, landscape * 2});
    // The joined title spans the full 2550 pixels of width and 0.2 × 3300 = 660 of height.
    QCOMPARE(larger.page(0).pieces.first().rect, QRectF(0, 0, 2550, 660));

    // A plan of version 1, as the window wrote before joins, still reads.
    QByteArray version1 = validPlan();
    // Without joins the writer still produces version 1, and that version must read without error.
    QVERIFY(version1.contains("\"version\": 1"));
    QCOMPARE(planfile::read(version1).error, QString());
}

void PlanFileTest::laidOverOtherPageCounts_data()
{
    QTest::addColumn<int>("documentPages");
    // Qt Test runs laidOverOtherPageCounts once for each row added here.
    QTest::newRow("shorter document") << 1;
    QTest::newRow("same length") << 2;
    QTest::newRow("longer document") << 4;
}

void PlanFileTest::laidOverOtherPageCounts()
{
    QFETCH(int, documentPages);
    const planfile::ReadResult read = planfile::read(validPlan());
    QCOMPARE(read.error, QString());
    QCOMPARE(read.plan.pages.size(), 2);

    // Every page of the document has lines drawn before the plan comes.
    CutPlan plan = drawnPlan(Sizes(documentPages, portrait));
    for (int index = 0; index < documentPages; ++index)
        plan.setLines(index, {-1.0f, 0.1f, 0.2f}, {-1.0f, 0.1f});
    savedplan::layOver(read.plan, plan);

    // The page count stays the document's: with one page, the plan's second page is dropped.
    QCOMPARE(plan.pageCount(), documentPages);
    QCOMPARE(plan.page(0).pieces.size(), 2);
    QVERIFY(plan.page(0).pieces[1].deleted);
    if (documentPages > 1)
        QCOMPARE(plan.page(1).horizontalFractions, (QVector<float>{-1.0f, 0.25f}));
    // Pages past the plan's are whole pages again, following its order.
    for (int index = 2; index < documentPages; ++index) {
        QCOMPARE(plan.page(index).pieces.size(), 1);
        QCOMPARE(plan.page(index).verticalFractions, QVector<float>{-1.0f});
        QCOMPARE(plan.page(index).order, Order::ColumnByColumn);
        // These pages follow the document's order rather than holding one of their own.
        QVERIFY(!plan.page(index).orderChosen);
    }
}

void PlanFileTest::damagedOrForeign_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error");

    const QByteArray valid = validPlan();
    // Each expected message is a prefix, because damagedOrForeign compares with startsWith.
    QTest::newRow("empty file") << QByteArray() << "it is not JSON";
    QTest::newRow("cut off") << valid.left(valid.size() / 2) << "it is not JSON";
    // The explicit size of 11 keeps the embedded zero bytes in the array.
    QTest::newRow("binary") << QByteArray("%PDF-1.7\n\x00\x01", 11) << "it is not JSON";
    QTest::newRow("a list") << QByteArray("[1, 2]") << "it is not a Tessera cut plan";
    // Valid JSON, but with no "format" that names a cut plan.
    QTest::newRow("other JSON") << QByteArray(R"({"name": "package", "version": 1})") << "it is not a Tessera cut plan";
    QTest::newRow("other format") << withValue("format", "tessera-plan") << "it is not a Tessera cut plan";
    QTest::newRow("newer version") << withValue("version", 3)
                                   << "it is a plan of version 3, made by a newer Tessera; this one reads version 2";
    // Missing, zero and fractional versions all count as no version, so a version must be a
    // positive whole number.
    QTest::newRow("no version") << withValue("version", QJsonValue()) << "it gives no version";
    QTest::newRow("version 0") << withValue("version", 0) << "it gives no version";
    QTest::newRow("version 1.5") << withValue("version", 1.5) << "it gives no version";
    QTest::newRow("no pages") << withValue("pages", QJsonArray{}) << "it has no pages";
    QTest::newRow("pages not a list") << withValue("pages", "all") << "it has no pages";
    QTest::newRow("unknown order") << withValue("order", "diagonal")
                                   << "\"order\" is not horizontal, vertical, rtl or vertical-rtl";
    // Overlaps of 2 and 2.5 mm are accepted elsewhere; -1 and 25 are refused.
    QTest::newRow("overlap below 0") << withValue("overlapMillimetres", -1) << "\"overlapMillimetres\" is not";
    QTest::newRow("overlap past the box") << withValue("overlapMillimetres", 25) << "\"overlapMillimetres\" is not";
    QTest::newRow("page not an object") << withValue("pages", QJsonArray{1}) << "page 1: not an object";
    QTest::newRow("lines not a list") << withPage({{"vertical", 0.5}}) << "page 1: \"vertical\" is not a list";
    QTest::newRow("a line not a number") << withPage({{"horizontal", QJsonArray{0.5, "0.7"}}})
                                         << "page 1: \"horizontal\" is not a list";
    // 1e300 is a valid JSON number, but it exceeds float range, so the list is refused.
    QTest::newRow("a line past a float") << withPage({{"vertical", QJsonArray{1e300}}})
                                         << "page 1: \"vertical\" is not a list";
    QTest::newRow("unknown page order") << withPage({{"order", "up"}}) << "page 1: \"order\" is not";
    QJsonArray many;
    for (int i = 1; i <= 100; ++i)
        many.append(i / 101.0);
    // 100 lines each way give a 101 × 101 grid, 10201 pieces, which is over the 10000 limit.
    QTest::newRow("too many pieces") << withPage({{"vertical", many}, {"horizontal", many}})
                                     << "page 1: more than 10000 pieces";
    QTest::newRow("deleted not pairs") << withPage({{"vertical", QJsonArray{0.5}}, {"deleted", QJsonArray{2}}})
                                       << "page 1: \"deleted\" is not a list of [column, row] pairs";
    // One vertical line makes a 2 × 1 grid, so column 3 lies outside it.
    QTest::newRow("deleted cell past the grid")
        << withPage({{"vertical", QJsonArray{0.5}}, {"deleted", QJsonArray{QJsonArray{3, 1}}}})
        << "page 1: deleted piece [3, 1] is not a cell of the page's 2 x 1 grid";
    // Cells count from 1, so column 0 is refused.
    QTest::newRow("deleted cell 0") << withPage({{"deleted", QJsonArray{QJsonArray{0, 1}}}})
                                    << "page 1: deleted piece [0, 1] is not a cell";
    QTest::newRow("joined not corners")
        << withPage({{"vertical", QJsonArray{0.5}}, {"joined", QJsonArray{QJsonArray{1, 1}}}})
        << "page 1: \"joined\" is not a list of [first column, first row, last column, last row]";
    QTest::newRow("joined past the grid")
        << withPage({{"vertical", QJsonArray{0.5}}, {"joined", QJsonArray{QJsonArray{1, 1, 3, 1}}}})
        << "page 1: joined piece [1, 1, 3, 1] is not a rectangle of the page's 2 x 1 grid";
    // The first column comes after the last one.
    QTest::newRow("joined backwards") << withPage(
        {{"vertical", QJsonArray{0.5}}, {"joined", QJsonArray{QJsonArray{2, 1, 1, 1}}}})
                                      << "page 1: joined piece [2, 1, 1, 1] is not a rectangle";
    QTest::newRow("joined single cell") << withPage(
        {{"vertical", QJsonArray{0.5}}, {"joined", QJsonArray{QJsonArray{2, 1, 2, 1}}}})
                                        << "page 1: joined piece [2, 1, 2, 1] is a single cell";
    // The lines make a 2 × 2 grid; the top row [1, 1, 2, 1] and the right column [2, 1, 2, 2]
    // share cell (2, 1).
    QTest::newRow("joined overlapping") << withPage(
        {{"vertical", QJsonArray{0.5}},
         {"horizontal", QJsonArray{0.5}},
         {"joined", QJsonArray{QJsonArray{1, 1, 2, 1}, QJsonArray{2, 1, 2, 2}}}})
                                        << "page 1: joined piece [2, 1, 2, 2] overlaps another";
    // Cell numbers must be whole numbers; 1.5 is refused.
    QTest::newRow("deleted cell not whole")
        << withPage({{"deleted", QJsonArray{QJsonArray{1.5, 1}}}}) << "page 1: deleted piece [1.5, 1] is not a cell";
}

void PlanFileTest::damagedOrForeign()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    const planfile::ReadResult read = planfile::read(text);
    // On a failure, QVERIFY2 prints the error actually given.
    QVERIFY2(read.error.startsWith(error), qPrintable(read.error));
    // A refused file yields no pages at all, so no partial plan can be laid over a document.
    QVERIFY(read.plan.pages.isEmpty());
}

void PlanFileTest::filesOnDisk()
{
    // QTemporaryDir removes the folder and its files when it goes out of scope.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // One page, so drawnPlan cuts only page 1.
    const SavedPlan saved = savedplan::of(drawnPlan({portrait}), 1);
    const QString path = dir.filePath(QStringLiteral("book") + planfile::suffix());
    // writeFile reports success as an empty message.
    QCOMPARE(planfile::writeFile(path, saved), QString());
    const planfile::ReadResult read = planfile::readFile(path);
    QCOMPARE(read.error, QString());
    QCOMPARE(read.plan.pages.size(), 1);
    QCOMPARE(read.plan.pages[0].deleted, QVector<QPoint>{QPoint(2, 1)});

    QVERIFY(!planfile::readFile(dir.filePath(QStringLiteral("missing.json"))).error.isEmpty());
    // A folder that does not exist makes writing fail with a message.
    QVERIFY(!planfile::writeFile(dir.filePath(QStringLiteral("no folder/plan.json")), saved).isEmpty());
}

// README describes the format by an example: it must be a plan.
void PlanFileTest::readmeExampleReads()
{
    // README is a macro that gives the file's path at build time.
    QFile readme(QStringLiteral(README));
    QVERIFY(readme.open(QIODevice::ReadOnly));
    // The lazy match with DotMatchesEverything takes the body of the first json code block only,
    // even across lines.
    static const QRegularExpression example(QStringLiteral(R"(```json\n(.*?)```)"),
                                            QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = example.match(QString::fromUtf8(readme.readAll()));
    QVERIFY(match.hasMatch());
    const planfile::ReadResult read = planfile::read(match.captured(1).toUtf8());
    QCOMPARE(read.error, QString());
    // The example must show at least two pages.
    QVERIFY(read.plan.pages.size() >= 2);
}

QTEST_MAIN(PlanFileTest)
#include "tst_planfile.moc"
