#include "cutting/linesuggestion.h"

#include "cutting/pageink.h"

#include <algorithm>
#include <numeric>

namespace linesuggestion {

namespace {

// A block holding less than this share of the page is no block of its own:
// a running head, a page number, a heading (which goes with its text).
constexpr double smallBlockShare = 0.015;
// Each side of a vertical line holds at least this share of the page's
// text, and is at least this share of its width: a column, not a margin note.
constexpr double columnShare = 0.10;
// A gutter is at least this share of the page's width: wider than the
// spaces between words, which may line up over a few lines.
constexpr double gutterShare = 0.015;
// A gap between blocks is at least this much taller than a line of text,
// and this share of the page's height.
constexpr double blockGapLines = 1.5;
constexpr double blockGapShare = 0.02;

// A stretch of pixels, from .. to - 1.
struct Span
{
    int from = 0;
    int to = 0;
    int length() const
    {
        return to - from;
    }
    double middle() const
    {
        return (from + to) / 2.0;
    }
};

// The runs of `free` entries that lie between taken ones within `within`.
QVector<Span> runsBetween(const QVector<bool> &free, Span within)
{
    QVector<Span> runs;
    int start = -1;
    for (int i = within.from; i < within.to; ++i) {
        if (free[i]) {
            if (start < 0)
                start = i;
        } else {
            if (start > within.from)
                runs.append(Span{start, i});
            start = -1;
        }
    }
    return runs;
}

// From the first to the last entry that is not free; empty when all are.
Span takenExtent(const QVector<bool> &free)
{
    const auto first = std::find(free.begin(), free.end(), false);
    if (first == free.end())
        return {};
    const auto last = std::find(free.rbegin(), free.rend(), false);
    return Span{int(first - free.begin()), int(free.rend() - last)};
}

double massIn(const QVector<double> &mass, Span span)
{
    return std::accumulate(mass.begin() + span.from, mass.begin() + span.to, 0.0);
}

// The page's blocks from top to bottom, and the gaps between them.
struct Blocks
{
    QVector<Span> blocks;
    QVector<Span> gaps;
};

Blocks blocksOf(const PageInk &ink)
{
    const PageInk::Rows rows = ink.rows();
    const Span content = takenExtent(rows.blank);
    if (content.length() <= 0)
        return {};
    const double minGap = std::max(blockGapLines * ink.lineHeight(), blockGapShare * ink.height());

    Blocks found;
    int blockStart = content.from;
    for (const Span &gap : runsBetween(rows.blank, content)) {
        if (gap.length() < minGap)
            continue;
        found.blocks.append(Span{blockStart, gap.from});
        found.gaps.append(gap);
        blockStart = gap.to;
    }
    found.blocks.append(Span{blockStart, content.to});

    const double small = smallBlockShare * massIn(rows.mass, content);
    auto isSmall = [&](int i) { return massIn(rows.mass, found.blocks[i]) < small; };
    // Joins block i with the next one, across the gap between them.
    auto join = [&](int i) {
        found.blocks[i].to = found.blocks[i + 1].to;
        found.blocks.removeAt(i + 1);
        found.gaps.removeAt(i);
    };
    // A running head or a page number is not part of the page's layout.
    while (found.blocks.size() > 1 && isSmall(0)) {
        found.blocks.removeFirst();
        found.gaps.removeFirst();
    }
    while (found.blocks.size() > 1 && isSmall(int(found.blocks.size()) - 1)) {
        found.blocks.removeLast();
        found.gaps.removeLast();
    }
    // A lone heading goes with the text after it.
    for (int i = 0; i < found.blocks.size() - 1;) {
        if (isSmall(i))
            join(i);
        else
            ++i;
    }
    return found;
}

// The ink a line along each column would cross, or any column within
// `reach` of it: a letter's ink lies inside the space its word takes, so
// the line keeps that far from the ink.
QVector<int> widened(const QVector<int> &ink, int reach)
{
    QVector<int> result(ink.size(), 0);
    for (int x = 0; x < ink.size(); ++x) {
        const int from = std::max(0, x - reach);
        const int to = std::min(int(ink.size()), x + reach + 1);
        result[x] = *std::max_element(ink.begin() + from, ink.begin() + to);
    }
    return result;
}

// Where in `gutter` a vertical line crosses least: the middle of the widest
// stretch that crosses no word and hardly more ink than the least there is
// (a picture across the gutter, a speck of dust). A line may pass a running
// head or a page number standing in the gutter (ink outside the page's
// body) but not cut it, where the gutter has room beside it. A gutter that
// every line across would cut a word in has no place.
bool placeIn(const PageInk::Columns &columns, const QVector<int> &ink, const QVector<int> &inkOutside, Span gutter,
             double *x)
{
    bool roomOutside = false;
    for (int i = gutter.from; i < gutter.to; ++i)
        roomOutside = roomOutside || (columns.words[i] == 0 && inkOutside[i] == 0);
    auto usable = [&](int i) { return columns.words[i] == 0 && (!roomOutside || inkOutside[i] == 0); };

    int least = -1;
    for (int i = gutter.from; i < gutter.to; ++i) {
        if (usable(i) && (least < 0 || ink[i] < least))
            least = ink[i];
    }
    if (least < 0)
        return false;
    Span widest;
    int start = -1;
    for (int i = gutter.from; i <= gutter.to; ++i) {
        if (i < gutter.to && usable(i) && ink[i] <= least + 2) {
            if (start < 0)
                start = i;
        } else if (start >= 0) {
            if (i - start > widest.length())
                widest = Span{start, i};
            start = -1;
        }
    }
    *x = widest.middle();
    return true;
}

// The gutters among `free` columns, widest first, each kept while every
// column of text it leaves is one: enough text and width on each side.
QVector<double> linesIn(const PageInk &ink, const PageInk::Columns &columns, const QVector<bool> &free, Span content)
{
    QVector<Span> gutters = runsBetween(free, content);
    const double minWidth = std::max(3.0, gutterShare * ink.width());
    gutters.erase(
        std::remove_if(gutters.begin(), gutters.end(), [&](const Span &gutter) { return gutter.length() < minWidth; }),
        gutters.end());
    std::stable_sort(gutters.begin(), gutters.end(),
                     [](const Span &a, const Span &b) { return a.length() > b.length(); });

    const double total = massIn(columns.mass, content);
    const QVector<int> inkNear = widened(columns.ink, 2);
    const QVector<int> outsideNear = widened(columns.inkOutside, 2);
    QVector<double> lines;
    for (const Span &gutter : std::as_const(gutters)) {
        double x = 0;
        if (!placeIn(columns, inkNear, outsideNear, gutter, &x))
            continue;
        QVector<double> trial = lines;
        trial.append(x);
        std::sort(trial.begin(), trial.end());
        bool columnsHold = true;
        double left = content.from;
        for (int i = 0; i <= trial.size() && columnsHold; ++i) {
            const double right = i < trial.size() ? trial[i] : double(content.to);
            const Span side{int(left), int(right)};
            columnsHold
                = right - left >= columnShare * content.length() && massIn(columns.mass, side) >= columnShare * total;
            left = right;
        }
        if (columnsHold)
            lines = trial;
    }
    return lines;
}

// Gutters blank from top to bottom where the page has them (a comic's fold
// between panels that are blank in places too); else gutters that a
// picture crosses.
QVector<double> gutterLines(const PageInk &ink, Span rows)
{
    const PageInk::Columns columns = ink.columns(rows.from, rows.to);
    QVector<bool> empty(columns.mass.size());
    for (int x = 0; x < empty.size(); ++x)
        empty[x] = columns.mass[x] <= 0;
    const Span content = takenExtent(empty);
    if (content.length() <= 0)
        return {};
    const QVector<double> blank = linesIn(ink, columns, columns.blank, content);
    return blank.isEmpty() ? linesIn(ink, columns, columns.open, content) : blank;
}

} // namespace

Lines suggest(const QVector<QRectF> &words, const QImage &image, QSize pageSize)
{
    const PageInk ink = PageInk::measure(words, image, pageSize);
    if (ink.width() <= 0 || ink.height() <= 0)
        return {};
    const Blocks blocks = blocksOf(ink);
    if (blocks.blocks.isEmpty())
        return {};

    Lines lines;
    for (const Span &gap : blocks.gaps)
        lines.horizontal.append(float(gap.middle() / ink.height()));
    const Span body{blocks.blocks.first().from, blocks.blocks.last().to};
    for (double x : gutterLines(ink, body))
        lines.vertical.append(float(x / ink.width()));
    return lines;
}

} // namespace linesuggestion
