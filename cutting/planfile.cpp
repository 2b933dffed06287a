/*
 * Turns a SavedPlan into indented JSON and back, and reads and writes it on disk. write builds one
 * object per page, adding "order", "deleted" and "joined" only where the page has them, and stamps
 * version 1 unless some page has joins. read parses the text; readPlan then checks the header, the
 * plan's order and overlap, and hands each page to readPage. readPage reads the line lists first,
 * because readJoined and readDeleted check cells against the grid those lines make. Each reader
 * returns an empty string on success or a short message at the first fault, and read then drops
 * the partly filled plan.
 */
#include "cutting/planfile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <cmath>

namespace planfile {

namespace {

const QString formatName = QStringLiteral("tessera-cut-plan");
// The window's Overlap box goes no further.
constexpr double maxOverlapMillimetres = 20;
// A page is cut into at most this many pieces; more is no plan anyone drew,
// and would take the window's memory.
constexpr qint64 maxPiecesOfPage = 10000;
// A plan is a few kilobytes a hundred pages; this is no plan.
constexpr qint64 maxFileSize = 64 * 1024 * 1024;

QJsonArray numbers(const QVector<float> &fractions)
{
    QJsonArray array;
    for (float fraction : fractions)
        array.append(double(fraction));
    return array;
}

// A missing key is no error and leaves the list as it was, so a page may give lines in one
// direction only; values are appended, and readPage passes each call a fresh SavedPage.
QString readFractions(const QJsonObject &page, const QString &key, QVector<float> *fractions)
{
    const QJsonValue value = page.value(key);
    if (value.isUndefined())
        return QString();
    if (!value.isArray())
        return QStringLiteral("\"%1\" is not a list of numbers").arg(key);
    for (const QJsonValue &item : value.toArray()) {
        // A number too large for a float would cut nowhere the user drew.
        if (!item.isDouble() || !std::isfinite(float(item.toDouble())))
            return QStringLiteral("\"%1\" is not a list of numbers").arg(key);
        fractions->append(float(item.toDouble()));
    }
    return QString();
}

// `*order` is written only when the name is one orderNamed knows, so on an error the caller's
// value stays as it was.
QString readOrder(const QJsonValue &value, pieces::Order *order)
{
    const std::optional<pieces::Order> named = pieces::orderNamed(value.toString());
    if (!named)
        return QStringLiteral("\"order\" is not horizontal, vertical, rtl or vertical-rtl");
    *order = *named;
    return QString();
}

// The cells are checked against the grid the page's lines make, so that a
// plan that opens is one the window can show.
QString readDeleted(const QJsonObject &object, SavedPage *page)
{
    const QJsonValue value = object.value(QStringLiteral("deleted"));
    if (value.isUndefined())
        return QString();
    // rebuildCuts adds 0 and 1 around the lines, so n lines give n + 2 cuts and n + 1 columns;
    // vertical [0.5] gives cuts 0, 0.5, 1 and thus 2 columns.
    const qint64 columns = pieces::rebuildCuts(page->vertical).size() - 1;
    const qint64 rows = pieces::rebuildCuts(page->horizontal).size() - 1;
    const QString notCells = QStringLiteral("\"deleted\" is not a list of [column, row] pairs");
    if (!value.isArray())
        return notCells;
    for (const QJsonValue &item : value.toArray()) {
        // An entry that is not a list reads as an empty array here and fails the size check below,
        // so it is reported as not a pair.
        const QJsonArray pair = item.toArray();
        if (pair.size() != 2 || !pair[0].isDouble() || !pair[1].isDouble())
            return notCells;
        const double column = pair[0].toDouble();
        const double row = pair[1].toDouble();
        // Only whole numbers from 1 to the grid's size pass: with vertical [0.5] and no horizontal
        // lines, [2, 1] is kept while [3, 1] or [1.5, 1] is refused. The range check comes before
        // the int conversion.
        if (column != std::floor(column) || row != std::floor(row) || column < 1 || row < 1 || column > columns
            || row > rows)
            return QStringLiteral("deleted piece [%1, %2] is not a cell of the page's %3 x %4 grid")
                .arg(column)
                .arg(row)
                .arg(columns)
                .arg(rows);
        page->deleted.append(QPoint(int(column), int(row)));
    }
    return QString();
}

// Joined pieces as [first column, first row, last column, last row], each
// within the page's grid and apart from the others, as the window makes them.
QString readJoined(const QJsonObject &object, SavedPage *page)
{
    const QJsonValue value = object.value(QStringLiteral("joined"));
    if (value.isUndefined())
        return QString();
    // A grid of `columns` x `rows` cells starting at (1, 1), so its right() and bottom() are the
    // last column and row; vertical [0.3, 0.6] gives a width of 3.
    const QRect grid(1, 1, int(pieces::rebuildCuts(page->vertical).size()) - 1,
                     int(pieces::rebuildCuts(page->horizontal).size()) - 1);
    const QString notRectangles
        = QStringLiteral("\"joined\" is not a list of [first column, first row, last column, last row]");
    if (!value.isArray())
        return notRectangles;
    for (const QJsonValue &item : value.toArray()) {
        const QJsonArray corners = item.toArray();
        if (corners.size() != 4)
            return notRectangles;
        int cell[4];
        for (int i = 0; i < 4; ++i) {
            // A value that is not a number reads as -1 and fails the `< 1` test as well; the upper
            // limit keeps the int conversion in range before the grid check.
            const double number = corners[i].toDouble(-1);
            if (!corners[i].isDouble() || number != std::floor(number) || number < 1 || number > maxPiecesOfPage)
                return notRectangles;
            cell[i] = int(number);
        }
        // Built from two corners, the rectangle includes both: [1, 1, 2, 1] has right() 2, width 2
        // and height 1.
        const QRect join(QPoint(cell[0], cell[1]), QPoint(cell[2], cell[3]));
        const QString where
            = QStringLiteral("joined piece [%1, %2, %3, %4]").arg(cell[0]).arg(cell[1]).arg(cell[2]).arg(cell[3]);
        // Corners given last before first are refused explicitly, since QRect would make a
        // rectangle of zero or negative width from them.
        if (cell[2] < cell[0] || cell[3] < cell[1] || !grid.contains(join))
            return QStringLiteral("%1 is not a rectangle of the page's %2 x %3 grid")
                .arg(where)
                .arg(grid.width())
                .arg(grid.height());
        // [2, 2, 2, 2] is 1 x 1 and refused; cutGrid would leave such a join out, so the plan that
        // opens would not be the one in the file.
        if (join.width() * join.height() < 2)
            return QStringLiteral("%1 is a single cell").arg(where);
        // Checked only against the joins accepted before it on this page, the same rule by which
        // cutGrid leaves a join out; here the file is refused instead.
        for (const QRect &other : std::as_const(page->joined)) {
            if (other.intersects(join))
                return QStringLiteral("%1 overlaps another").arg(where);
        }
        page->joined.append(join);
    }
    return QString();
}

QString readPage(const QJsonValue &value, SavedPage *page)
{
    if (!value.isObject())
        return QStringLiteral("not an object");
    const QJsonObject object = value.toObject();
    QString error = readFractions(object, QStringLiteral("vertical"), &page->vertical);
    if (error.isEmpty())
        error = readFractions(object, QStringLiteral("horizontal"), &page->horizontal);
    if (!error.isEmpty())
        return error;
    // Every cell counts: 99 vertical and 99 horizontal lines make 100 x 100 = 10000 pieces, the
    // most allowed. The product is taken in qint64 so large lists cannot overflow it.
    if ((qint64(page->vertical.size()) + 1) * (qint64(page->horizontal.size()) + 1) > maxPiecesOfPage)
        return QStringLiteral("more than %1 pieces").arg(maxPiecesOfPage);
    const QJsonValue order = object.value(QStringLiteral("order"));
    // The page's order is stored only when the file gives one, so a page without it keeps
    // following the plan's order. If readOrder fails the stored value does not matter: the error
    // ends the read and read discards the plan.
    if (!order.isUndefined()) {
        pieces::Order own = pieces::Order::RowByRow;
        error = readOrder(order, &own);
        page->order = own;
    }
    if (error.isEmpty())
        error = readJoined(object, page);
    return error.isEmpty() ? readDeleted(object, page) : error;
}

QString readPlan(const QJsonObject &object, SavedPlan *plan)
{
    // A missing or non-string "format" reads as empty text and is refused here too.
    if (object.value(QStringLiteral("format")).toString() != formatName)
        return QStringLiteral("it is not a Tessera cut plan");
    const QJsonValue version = object.value(QStringLiteral("version"));
    // The version must be a whole number of at least 1: 2.5 or "2" as a string is refused.
    if (!version.isDouble() || version.toDouble() != std::floor(version.toDouble()) || version.toDouble() < 1)
        return QStringLiteral("it gives no version of the format");
    if (version.toDouble() > formatVersion)
        return QStringLiteral("it is a plan of version %1, made by a newer Tessera; this one reads version %2")
            .arg(version.toDouble())
            .arg(formatVersion);

    const QJsonValue order = object.value(QStringLiteral("order"));
    if (!order.isUndefined()) {
        // Without a plan-wide order the plan keeps SavedPlan's default, RowByRow.
        if (const QString error = readOrder(order, &plan->order); !error.isEmpty())
            return error;
    }
    const QJsonValue overlap = object.value(QStringLiteral("overlapMillimetres"));
    if (!overlap.isUndefined()) {
        if (!overlap.isDouble() || overlap.toDouble() < 0 || overlap.toDouble() > maxOverlapMillimetres)
            return QStringLiteral("\"overlapMillimetres\" is not a length from 0 to %1").arg(maxOverlapMillimetres);
        plan->overlapMillimetres = overlap.toDouble();
    }
    const QJsonValue pages = object.value(QStringLiteral("pages"));
    // An empty "pages" list is refused the same as a missing one.
    if (!pages.isArray() || pages.toArray().isEmpty())
        return QStringLiteral("it has no pages");
    const QJsonArray pageArray = pages.toArray();
    for (qsizetype i = 0; i < pageArray.size(); ++i) {
        SavedPage page;
        if (const QString error = readPage(pageArray.at(i), &page); !error.isEmpty())
            return QStringLiteral("page %1: %2").arg(i + 1).arg(error);
        plan->pages.append(page);
    }
    return QString();
}

} // namespace

QString suffix()
{
    return QStringLiteral(".tessera-plan.json");
}

QByteArray write(const SavedPlan &plan)
{
    QJsonArray pages;
    // Set when any page has joins; it alone decides which version is written.
    bool joined = false;
    for (const SavedPage &page : plan.pages) {
        QJsonObject object{{QStringLiteral("vertical"), numbers(page.vertical)},
                           {QStringLiteral("horizontal"), numbers(page.horizontal)}};
        // Only a page with an order of its own writes one, so reading it back gives the same empty
        // or set optional.
        if (page.order)
            object.insert(QStringLiteral("order"), pieces::orderName(*page.order));
        if (!page.deleted.isEmpty()) {
            QJsonArray cells;
            for (const QPoint &cell : page.deleted)
                cells.append(QJsonArray{cell.x(), cell.y()});
            object.insert(QStringLiteral("deleted"), cells);
        }
        if (!page.joined.isEmpty()) {
            QJsonArray rectangles;
            for (const QRect &join : page.joined)
                rectangles.append(QJsonArray{join.left(), join.top(), join.right(), join.bottom()});
            object.insert(QStringLiteral("joined"), rectangles);
            joined = true;
        }
        pages.append(object);
    }
    const QJsonObject root{{QStringLiteral("format"), formatName},
                           // The first version that holds the plan, so that a
                           // plan without joins still opens in a Tessera that
                           // knows none.
                           {QStringLiteral("version"), joined ? formatVersion : 1},
                           {QStringLiteral("order"), pieces::orderName(plan.order)},
                           {QStringLiteral("overlapMillimetres"), plan.overlapMillimetres},
                           {QStringLiteral("pages"), pages}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

ReadResult read(const QByteArray &text)
{
    ReadResult result;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        result.error
            = QStringLiteral("it is not JSON (%1 at byte %2)").arg(parseError.errorString()).arg(parseError.offset);
    else if (!document.isObject())
        result.error = QStringLiteral("it is not a Tessera cut plan");
    else
        result.error = readPlan(document.object(), &result.plan);
    // On any error the plan is reset, so a caller never gets pages read before the fault alongside
    // the message.
    if (!result.error.isEmpty())
        result.plan = SavedPlan();
    return result;
}

ReadResult readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ReadResult result;
        result.error = file.errorString();
        return result;
    }
    // The size is checked before readAll(), so an oversized file is refused without being loaded.
    if (file.size() > maxFileSize) {
        ReadResult result;
        result.error = QStringLiteral("it is far too large for a cut plan");
        return result;
    }
    return read(file.readAll());
}

QString writeFile(const QString &path, const SavedPlan &plan)
{
    // Written under another name and renamed when whole: an earlier plan of
    // that name stays as it was if the disk fills up.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // A failed write is reported by commit(), which then leaves any file already at `path` as it
    // was.
    file.write(write(plan));
    if (!file.commit())
        return file.errorString();
    return QString();
}

} // namespace planfile
