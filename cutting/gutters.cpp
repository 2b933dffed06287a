#include "cutting/gutters.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace columnbands {

namespace {

// The rows split by a gutter are at least this share of those it splits or
// crosses: a page whose columns hold less beside its figures is read whole,
// and a table's columns on a page of one column are not taken for the
// page's. Rows with text on one side only, as under the short column of a
// paper's last page, do not count. And they are at least the second share of
// the body's rows.
constexpr double columnarShare = 0.3;
constexpr double leastSplitShare = 0.1;
// A gutter's core is split in at least this share of the rows its most
// split column is; where that leaves it narrower than a gutter, of the rows
// its most split stretch as wide as a gutter is: the space between two words
// of a line across the columns, falling at the gutter's edge, splits a few
// rows more over a narrower stretch, and does not narrow the gutter to it.
constexpr double coreShare = 0.9;
// A core narrower than a gutter is one where no row crosses it and it parts
// at least this share of the body's rows.
constexpr double mostRowsShare = 0.5;
// Every other gutter splits at least this share of the rows the first does.
// And it is crossed in fewer rows more than the first than it splits: the
// blocks across a page's columns cross all its gutters alike, while the gap
// between a table's columns within one column is crossed by the text under
// and over the table in that column. And at least the second share of the
// rows it splits the first splits too: the gutters of a page part the same
// lines, while a gap between the entries of a matrix set across the page
// parts only the matrix, over the columns.
constexpr double otherGutterShare = 0.6;
constexpr double sharedSplitShare = 0.5;
// Two gaps side by side, one parting at least this share of the rows the
// other does, part most of the same rows: the gap after a contents' section
// numbers parts the rows beside which the other column is blank too.
constexpr double mostRowsAlikeShare = 0.8;
// A gap that parts rows of its own, at least this share of as many as the
// most split gap parts, may be the page's gutter in its stead.
constexpr double rivalShare = 0.5;
// Each column holds at least this share of the text, and is at least this
// share of the width: a column, not a margin note.
constexpr double columnShare = 0.10;
// And each is at least this share of the widest: the columns of a page are
// of a width, while the labels down the side of a chart, or line numbers,
// stand in a narrow strip beside the rest.
constexpr double narrowColumnShare = 1.0 / 3;
// A rule runs unbroken over at least this share of the width: a page number
// broken into strips in a scan is as thin as one but narrow.
constexpr double ruleShare = 0.5;
// A run of ink this many columns long along a strip is a rule, not dust.
constexpr int ruleLength = 6;
// A strip of columns whose lines do not stand level holds a line run long
// into the gutter in fewer than the first share of its rows, and text at the
// gutter's edges in at least the second: a justified line ends at its
// column's edge. A block across the columns has ink in the gutter in more of
// its rows (a scanned line of small letters in nearly half of them), a
// framed figure with little in its middle has little at the gutter's edges.
constexpr double overrunShare = 1.0 / 3;
constexpr double besideShare = 0.5;
// The letters of a line of text stand at least this share of a line high: a
// rule, or the bar of a fraction, is thinner.
constexpr double letterShare = 0.3;

// A column may carry a speck of dust or two and still be blank, but not a
// rule: a line of ink along the strip, as under a table's head or round a
// figure, is there however thin.
QVector<bool> inkedColumns(const QVector<int> &ink, int height)
{
    const int specks = std::max(2, height / 150);
    const int width = int(ink.size());
    QVector<bool> inked(width, false);
    int run = 0;
    for (int x = 0; x <= width; ++x) {
        if (x < width && ink[x] > 0) {
            ++run;
            continue;
        }
        for (int i = x - run; i < x; ++i)
            inked[i] = run >= ruleLength || ink[i] > specks;
        run = 0;
    }
    return inked;
}

// How many rows of the body's strips each column splits and crosses.
struct RowCounts
{
    // Blank there in a gap `gutterWidth` wide, with ink on both sides. A
    // wider gap lies beside the end of a paragraph or a heading, which
    // leaves the rest of its column blank.
    QVector<int> split;
    // With ink there: a line there would cut them.
    QVector<int> crossed;
};

RowCounts rowCounts(const QVector<Strip> &strips, int width, Range gutterWidth)
{
    width = std::max(0, width);
    QVector<int> steps(width + 1, 0);
    RowCounts counts{QVector<int>(width, 0), QVector<int>(width, 0)};
    for (const Strip &strip : strips) {
        if (strip.furniture)
            continue;
        int lastInk = -1;
        for (int x = 0; x < width; ++x) {
            if (!strip.inked[x])
                continue;
            counts.crossed[x] += strip.height();
            const int gap = x - lastInk - 1;
            if (lastInk >= 0 && gap >= gutterWidth.from && gap <= gutterWidth.to) {
                steps[lastInk + 1] += strip.height();
                steps[x] -= strip.height();
            }
            lastInk = x;
        }
    }
    int running = 0;
    for (int x = 0; x < width; ++x) {
        running += steps[x];
        counts.split[x] = running;
    }
    return counts;
}

// The most rows split all across a stretch `minWidth` wide within from ..
// end; `most`, the most any column is split, where the run is narrower.
int mostOverAGutter(const QVector<int> &split, int from, int end, int minWidth, int most)
{
    if (end - from < minWidth)
        return most;
    int best = 0;
    for (int x = from; x + minWidth <= end; ++x)
        best = std::max(best, *std::min_element(split.begin() + x, split.begin() + x + minWidth));
    return best;
}

// Whether column x of the strip lies blank in a gap `gutterWidth` wide, with
// ink on both sides.
bool splitsAt(const Strip &strip, int x, Range gutterWidth)
{
    if (strip.inked[x])
        return false;
    const auto right = std::find(strip.inked.begin() + x, strip.inked.end(), true);
    const auto left = std::find(strip.inked.rbegin() + (strip.inked.size() - x), strip.inked.rend(), true);
    if (right == strip.inked.end() || left == strip.inked.rend())
        return false;
    const int gap = int(right - strip.inked.begin()) - int(strip.inked.rend() - left);
    return gap >= gutterWidth.from && gap <= gutterWidth.to;
}

// The stretches of columns split in enough rows, each narrowed to its core:
// the widest stretch split in nearly as many rows as the most. A ragged
// line's end reaches into the rest; a row of a table across the page may
// leave a gap over part of the gutter only.
QVector<Gutter> candidateGutters(const RowCounts &counts, int bodyRows, int minWidth)
{
    QVector<Gutter> gutters;
    const QVector<int> &split = counts.split;
    auto enough = [&](int x) {
        return split[x] >= leastSplitShare * bodyRows && split[x] >= columnarShare * (split[x] + counts.crossed[x]);
    };
    auto widestRun = [&split](int from, int end, double atLeast) {
        Range widest;
        for (int x = from; x < end;) {
            int to = x;
            while (to < end && split[to] >= atLeast)
                ++to;
            if (to - x > widest.to - widest.from)
                widest = Range{x, to};
            x = std::max(to, x + 1);
        }
        return widest;
    };
    for (int x = 0; x < split.size();) {
        if (!enough(x)) {
            ++x;
            continue;
        }
        int end = x;
        int most = 0;
        while (end < split.size() && enough(end))
            most = std::max(most, split[end++]);
        Range core = widestRun(x, end, coreShare * most);
        // Rows split at the ragged ends of lines meet by chance in a core
        // narrower than a gutter. A gutter that a line of code runs far
        // into is as narrow beside it, but no row crosses it and it parts
        // most of the body's rows.
        const bool uncrossed = std::all_of(counts.crossed.begin() + core.from, counts.crossed.begin() + core.to,
                                           [](int rows) { return rows == 0; });
        const bool narrowedByOverrun = uncrossed && most >= mostRowsShare * bodyRows && core.to - core.from >= 3;
        if (core.to - core.from < minWidth && !narrowedByOverrun)
            core = widestRun(x, end, coreShare * mostOverAGutter(split, x, end, minWidth, most));
        if (core.to - core.from >= minWidth || narrowedByOverrun) {
            const int mostInCore = *std::max_element(split.begin() + core.from, split.begin() + core.to);
            gutters.append(Gutter{core, widestRun(core.from, core.to, mostInCore)});
        }
        x = end;
    }
    return gutters;
}

// Of two gaps side by side, closer than `columnWidth`, that part most of the
// same rows, the wider is the page's gutter: a table of contents' page
// numbers, standing in the gutter past the column's text, leave a narrower
// gap before them, and its section numbers one after them. Puts the wider
// first of `candidates`, most split first.
void putWiderBesideFirst(QVector<Gutter> &candidates, const QVector<int> &split, int columnWidth)
{
    if (candidates.isEmpty())
        return;
    const Gutter first = candidates.first();
    auto widest = candidates.begin();
    for (auto it = candidates.begin(); it != candidates.end(); ++it) {
        const int apart = std::max(it->core.from - first.core.to, first.core.from - it->core.to);
        if (split[it->middle()] >= mostRowsAlikeShare * split[first.middle()] && apart < columnWidth
            && it->core.to - it->core.from > widest->core.to - widest->core.from)
            widest = it;
    }
    std::rotate(candidates.begin(), widest, widest + 1);
}

// The rows of the body's strips split at both x and `other`.
int rowsSplitAtBoth(const QVector<Strip> &strips, int x, int other, Range gutterWidth)
{
    int rows = 0;
    for (const Strip &strip : strips) {
        if (!strip.furniture && splitsAt(strip, x, gutterWidth) && splitsAt(strip, other, gutterWidth))
            rows += strip.height();
    }
    return rows;
}

// Of gaps that part rows of their own, each at least half as many as the
// most split gap, the one nearer `middle`, the text's, is the page's gutter:
// a table or a figure of panels across the top of a page parts its own rows
// where its columns fall, and where it is taller than the columns under it,
// more of them than their gutter does, in the middle of the text.
void putNearerTheMiddleFirst(QVector<Gutter> &candidates, const QVector<Strip> &strips, const QVector<int> &split,
                             int middle, Range gutterWidth)
{
    if (candidates.isEmpty())
        return;
    const int first = candidates.first().middle();
    auto nearest = candidates.begin();
    for (auto it = candidates.begin(); it != candidates.end(); ++it) {
        const int x = it->middle();
        if (split[x] >= rivalShare * split[first]
            && rowsSplitAtBoth(strips, x, first, gutterWidth) < sharedSplitShare * split[x]
            && std::abs(x - middle) < std::abs(nearest->middle() - middle))
            nearest = it;
    }
    std::rotate(candidates.begin(), nearest, nearest + 1);
}

// The gutters, most split first, each kept while every column it leaves
// holds enough text and width, and like the first kept. The gutters of a
// page split about as many rows each; a gap split far less often than the
// first is where the ends of lines and the gaps of a table in one column
// happen to meet.
QVector<Gutter> keptGutters(const QVector<Strip> &strips, const RowCounts &counts, int width, int bodyRows,
                            Range gutterWidth)
{
    QVector<double> mass(width, 0);
    for (const Strip &strip : strips) {
        if (!strip.furniture) {
            for (int x = 0; x < width; ++x)
                mass[x] += strip.ink[x];
        }
    }
    const double total = std::accumulate(mass.begin(), mass.end(), 0.0);
    int left = 0;
    while (left < width && mass[left] <= 0)
        ++left;
    int right = width;
    while (right > left && mass[right - 1] <= 0)
        --right;
    auto massIn = [&](int from, int to) { return std::accumulate(mass.begin() + from, mass.begin() + to, 0.0); };

    const QVector<int> &split = counts.split;
    QVector<Gutter> candidates = candidateGutters(counts, bodyRows, gutterWidth.from);
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](const Gutter &a, const Gutter &b) { return split[a.middle()] > split[b.middle()]; });
    putNearerTheMiddleFirst(candidates, strips, split, (left + right) / 2, gutterWidth);
    putWiderBesideFirst(candidates, split, int(columnShare * (right - left)));
    QVector<Gutter> kept;
    const auto isLikeTheFirst = [&](const Gutter &gutter) {
        const int first = kept.first().middle();
        const int x = gutter.middle();
        return split[x] >= otherGutterShare * split[first] && counts.crossed[x] - counts.crossed[first] < split[x]
               && rowsSplitAtBoth(strips, x, first, gutterWidth) >= sharedSplitShare * split[x];
    };
    for (const Gutter &gutter : std::as_const(candidates)) {
        if (!kept.isEmpty() && !isLikeTheFirst(gutter))
            continue;
        QVector<Gutter> trial = kept;
        trial.append(gutter);
        std::sort(trial.begin(), trial.end(),
                  [](const Gutter &a, const Gutter &b) { return a.core.from < b.core.from; });
        bool columnsHold = true;
        int narrowest = width;
        int widest = 0;
        int from = left;
        for (int i = 0; i <= trial.size() && columnsHold; ++i) {
            const int to = i < trial.size() ? trial[i].core.from : right;
            columnsHold
                = to - from >= columnShare * (right - left) && massIn(from, std::max(from, to)) >= columnShare * total;
            narrowest = std::min(narrowest, to - from);
            widest = std::max(widest, to - from);
            from = i < trial.size() ? trial[i].core.to : right;
        }
        if (columnsHold && narrowest >= narrowColumnShare * widest)
            kept = trial;
    }
    return kept;
}

} // namespace

QVector<Strip> stripsOf(const PageInk &ink, const QVector<bool> &blankRows, Range content, Range body, Range across)
{
    QVector<Strip> strips;
    int start = -1;
    for (int y = content.from; y <= content.to; ++y) {
        const bool blank = y == content.to || blankRows[y];
        if (!blank && start < 0)
            start = y;
        if (blank && start >= 0) {
            Strip strip;
            strip.rows = Range{start, y};
            strip.ink = ink.inkAcross(start, y, across.from, across.to);
            strip.inked = inkedColumns(strip.ink, y - start);
            strip.furniture = y <= body.from || start >= body.to;
            strips.append(strip);
            start = -1;
        }
    }
    return strips;
}

QVector<Gutter> gutterColumns(const QVector<Strip> &strips, int width, int bodyRows, Range gutterWidth)
{
    return keptGutters(strips, rowCounts(strips, width, gutterWidth), width, bodyRows, gutterWidth);
}

bool isRule(const Strip &strip, double lineHeight, double length)
{
    int run = 0;
    int longest = 0;
    for (bool inked : strip.inked) {
        run = inked ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return strip.height() < ruleLines * lineHeight && longest >= length;
}

bool isRule(const Strip &strip, double lineHeight)
{
    return isRule(strip, lineHeight, ruleShare * strip.inked.size());
}

bool isWayThrough(int x, const QVector<Strip> &strips)
{
    return std::none_of(strips.begin(), strips.end(), [x](const Strip &strip) {
        return !strip.spans && !strip.crossable && (strip.furniture ? strip.ink[x] > 0 : strip.inked[x]);
    });
}

// Whether the strip reaches across `gutter`: ink within `reach` of where it
// is split most, inside the gutter and `margin` away from its edges. The end
// of a ragged line stops short of it; a speck of dust is too small to count;
// the head of a scanned line, a letter's fading edge or a page a little
// askew, may stand a pixel or two inside where the column's other lines
// begin.
bool reachesAcross(const Strip &strip, const Gutter &gutter, int reach, int margin)
{
    const int from = std::max(gutter.core.from + margin, gutter.middle() - reach);
    const int to = std::min(gutter.core.to - margin, gutter.middle() + reach + 1);
    return strip.hasInkIn(from, to);
}

// Whether a line down the gutter's core would cross none of the strip's ink.
bool hasWayThrough(const Strip &strip, const Gutter &gutter)
{
    return std::any_of(strip.inked.begin() + gutter.core.from, strip.inked.begin() + gutter.core.to,
                       [](bool inked) { return !inked; });
}

// Whether the strip is the columns' text, with a line run long into the
// gutter (an overfull line, a long word of code): its ink near where the
// gutter is split most lies in only a few of its rows, and most of its other
// rows hold ink at the gutter's edges, where the lines of justified columns
// end and begin. Where no way through the gutter crosses none of its ink,
// the line runs on through into the other column (an equation too wide for
// its column): the rows reaching into the gutter are as tall as letters
// then, not a rule (a box's frame round columns of its own). Or, with a way
// through, the rows reaching into the gutter hold a line of text begun where
// the text's lines begin, within `lineStarts`, with nothing at the gutter's
// far edge beside it: a line of the left column run long beside a picture
// set in the middle of the right one, pictures within the columns holding
// the strip's rows together.
bool runsLongInto(const PageInk &ink, const Strip &strip, const Gutter &gutter, int reach, Range across,
                  Range lineStarts)
{
    auto inkDown = [&](int from, int to) {
        return ink.inkDown(strip.rows.from, strip.rows.to, across.from + std::max(0, from),
                           across.from + std::min(to, across.to - across.from));
    };
    const int edge = 2 * reach;
    const QVector<int> middle = inkDown(gutter.middle() - reach, gutter.middle() + reach + 1);
    const QVector<int> leftEdge = inkDown(gutter.core.from - edge, gutter.core.from);
    const QVector<int> rightEdge = inkDown(gutter.core.to, gutter.core.to + edge);
    const QVector<int> start = inkDown(lineStarts.from, lineStarts.to);
    int reaching = 0;
    int beside = 0;
    int lineOnItsOwn = 0;
    int run = 0;
    int tallestReach = 0;
    for (int row = 0; row < strip.height(); ++row) {
        run = middle[row] > 0 ? run + 1 : 0;
        tallestReach = std::max(tallestReach, run);
        reaching += middle[row] > 0 ? 1 : 0;
        beside += middle[row] == 0 && (leftEdge[row] > 0 || rightEdge[row] > 0) ? 1 : 0;
        lineOnItsOwn += middle[row] > 0 && start[row] > 0 && rightEdge[row] == 0 ? 1 : 0;
    }
    const bool lineOfLetters = tallestReach >= letterShare * ink.lineHeight();
    if (!hasWayThrough(strip, gutter))
        return reaching < overrunShare * strip.height() && beside >= besideShare * strip.height() && lineOfLetters;
    return reaching < overrunShare * strip.height()
           && (beside >= besideShare * strip.height() || (lineOfLetters && lineOnItsOwn == reaching));
}

} // namespace columnbands
