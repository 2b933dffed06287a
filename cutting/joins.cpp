/*
 * Keeps a grid's joins as rectangles of cells. The function of gathers them from the pieces,
 * joined merges a new one, split drops one, and separatingSpans turns them into the stretches of a
 * cut line left uncovered. Returned lists are ordered by top, then left.
 */
#include "cutting/joins.h"

#include <algorithm>

namespace joins {

namespace {

void sortByCell(QVector<QRect> &joins)
{
    std::sort(joins.begin(), joins.end(), [](const QRect &a, const QRect &b) {
        return a.top() != b.top() ? a.top() < b.top() : a.left() < b.left();
    });
}

} // namespace

QVector<QRect> of(const QVector<Piece> &pieces)
{
    QVector<QRect> joins;
    for (const Piece &piece : pieces) {
        if (piece.isJoined())
            joins.append(piece.cells());
    }
    sortByCell(joins);
    return joins;
}

QVector<QRect> joined(const QVector<QRect> &joins, const QRect &first, const QRect &last)
{
    QRect cells = first.united(last);
    // Passes repeat until one adds nothing, since growing over one join can reach into another
    // already passed.
    for (bool grew = true; grew;) {
        grew = false;
        for (const QRect &join : joins) {
            if (join.intersects(cells) && !cells.contains(join)) {
                cells = cells.united(join);
                grew = true;
            }
        }
    }
    QVector<QRect> result;
    for (const QRect &join : joins) {
        if (!cells.contains(join))
            result.append(join);
    }
    // A lone cell is no join; the product is taken in 64 bits so large rectangles cannot overflow.
    if (cells.width() * qint64(cells.height()) > 1)
        result.append(cells);
    sortByCell(result);
    return result;
}

QVector<QRect> split(const QVector<QRect> &joins, QPoint cell)
{
    QVector<QRect> result = joins;
    result.removeIf([cell](const QRect &join) { return join.contains(cell); });
    return result;
}

QVector<std::pair<double, double>> separatingSpans(Qt::Orientation line, float fraction, const QVector<float> &across,
                                                   const QVector<float> &along, const QVector<QRect> &joins)
{
    // The stretches of the line that joined pieces cover, in order along it.
    QVector<std::pair<double, double>> covered;
    for (const QRect &join : joins) {
        const int firstAcross = line == Qt::Vertical ? join.left() : join.top();
        const int lastAcross = line == Qt::Vertical ? join.right() : join.bottom();
        const int firstAlong = line == Qt::Vertical ? join.top() : join.left();
        const int lastAlong = line == Qt::Vertical ? join.bottom() : join.right();
        // Cell k lies between cut k - 1 and cut k, so cells outside 1 .. size - 1 have no cuts to
        // bound them and are skipped.
        if (firstAcross < 1 || lastAcross >= across.size() || firstAlong < 1 || lastAlong >= along.size())
            continue;
        // For example, with across {0, 0.5, 1}, a join over columns 1 to 2 covers a line at 0.5,
        // since 0 < 0.5 < 1.
        if (across[firstAcross - 1] < fraction && fraction < across[lastAcross])
            covered.append({double(along[firstAlong - 1]), double(along[lastAlong])});
    }
    std::sort(covered.begin(), covered.end());

    QVector<std::pair<double, double>> spans;
    double from = 0;
    // Gaps between the sorted stretches are the spans; from holds the farthest covered end, so
    // overlapping stretches merge.
    for (const auto &[start, end] : std::as_const(covered)) {
        if (start > from)
            spans.append({from, start});
        from = std::max(from, end);
    }
    if (from < 1)
        spans.append({from, 1.0});
    return spans;
}

} // namespace joins
