#include "cutting/linesuggestion.h"

#include "cutting/columnbands.h"
#include "cutting/pageink.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace linesuggestion {

namespace {

// A block holding less than this share of the page is no block of its own:
// a running head, a page number, a heading (which goes with its text).
constexpr double smallBlockShare = 0.015;
// A running head or a page number at the page's edge is at most this many
// lines tall.
constexpr double furnitureLines = 3;
// A gutter is at least this share of the page's width: wider than the
// spaces between words, which may line up over a few lines.
constexpr double gutterShare = 0.015;
// A spread's fold lies no nearer its edges than this share of its width.
constexpr double foldReach = 0.3;
// Line numbers down a margin stand in a stripe at most this share of the
// width, beside the text across a blank at least a gutter wide, with ink in
// at least the second share of the body's rows: a number by every line, or
// every few.
constexpr double numberStripeShare = 0.03;
constexpr double numberedRowsShare = 0.25;
// A gap between blocks is at least this much taller than a line of text,
// and this share of the page's height.
constexpr double blockGapLines = 1.5;
constexpr double blockGapShare = 0.02;
// Where one stretch of rows with no blank row between holds at least this
// share of the body's rows with something on them, the words' boxes have
// run the lines together: a font's boxes, taller than its letters, touch
// line on line where it is set on tight leading, and join both columns of
// the whole page into one stretch. A table set tight is a smaller share.
constexpr double runTogetherShare = 0.5;
// Text in columns under a figure or a table across them is at least this
// many lines tall, and its edges stand within the second share of the
// width of the text's over the whole page: a table of a few rows, or one set
// in from the text's edges, is no such text.
constexpr double floatedColumnsLines = 5;
constexpr double floatedColumnsInset = 0.03;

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
    // A running head or a page number is not part of the page's layout; a
    // title block of a few short lines centred over the columns, as small,
    // is taller.
    auto isFurniture
        = [&](int i) { return isSmall(i) && found.blocks[i].length() <= furnitureLines * ink.lineHeight(); };
    while (found.blocks.size() > 1 && isFurniture(0)) {
        found.blocks.removeFirst();
        found.gaps.removeFirst();
    }
    while (found.blocks.size() > 1 && isFurniture(int(found.blocks.size()) - 1)) {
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

// A spread's fold: the gutter nearest its middle that is blank from top to
// bottom, else the nearest that a picture crosses. Not the widest: beside a
// page of a few short lines (a list of tables, a chapter's last page) the
// blank within that page may be wider than the fold. Returns false where the
// spread has none.
bool foldOf(const PageInk &ink, Span rows, double *x)
{
    const PageInk::Columns columns = ink.columns(rows.from, rows.to);
    QVector<bool> empty(columns.mass.size());
    for (int i = 0; i < empty.size(); ++i)
        empty[i] = columns.mass[i] <= 0;
    const Span content = takenExtent(empty);
    if (content.length() <= 0)
        return false;
    const double minWidth = std::max(3.0, gutterShare * ink.width());
    const QVector<int> inkNear = widened(columns.ink, 2);
    const QVector<int> outsideNear = widened(columns.inkOutside, 2);
    const auto offMiddle = [&](const Span &gutter) { return std::abs(gutter.middle() - ink.width() / 2.0); };
    for (const QVector<bool> *free : {&columns.blank, &columns.open}) {
        Span nearest;
        for (const Span &gutter : runsBetween(*free, content)) {
            const bool nearMiddle = gutter.to > foldReach * ink.width() && gutter.from < (1 - foldReach) * ink.width();
            if (nearMiddle && gutter.length() >= minWidth
                && (nearest.length() == 0 || offMiddle(gutter) < offMiddle(nearest)))
                nearest = gutter;
        }
        if (nearest.length() > 0 && placeIn(columns, inkNear, outsideNear, nearest, x))
            return true;
    }
    return false;
}

// The columns the body's text stands in, the line numbers down either
// margin aside (a draft's or a paper's under review): the columns and bands
// are the text's, and a block across the columns keeps inside its edges,
// not the numbers'. The numbers go with the pieces beside them.
columnbands::Range besideLineNumbers(const PageInk &ink, Span body)
{
    // A column's pixels of ink in the body's rows are the rows it has ink
    // in; one is blank but for a speck or two of dust.
    const QVector<int> rowsWithInk = ink.inkAcross(body.from, body.to, 0, ink.width());
    const int specks = PageInk::specks(body.length());
    QVector<bool> blank(rowsWithInk.size());
    for (int x = 0; x < blank.size(); ++x)
        blank[x] = rowsWithInk[x] <= specks;
    const int width = ink.width();
    const double numbered = numberedRowsShare * body.length();
    // The edge of the text past a stripe of numbers that begins at `edge`
    // and runs `step` inwards; `edge` itself where there is none.
    const auto pastNumbers = [&](int edge, int step) {
        int x = edge;
        int most = 0;
        while (x >= 0 && x < width && !blank[x] && std::abs(x - edge) <= numberStripeShare * width) {
            most = std::max(most, rowsWithInk[x]);
            x += step;
        }
        const int stripeEnd = x;
        while (x >= 0 && x < width && blank[x])
            x += step;
        const bool apart = std::abs(x - stripeEnd) >= gutterShare * width && x >= 0 && x < width;
        return stripeEnd != edge && blank[std::clamp(stripeEnd, 0, width - 1)] && apart && most >= numbered ? x : edge;
    };
    const Span content = takenExtent(blank);
    if (content.length() <= 0)
        return {0, width};
    const int left = pastNumbers(content.from, 1);
    const int right = pastNumbers(content.to - 1, -1);
    return {left == content.from ? 0 : left, right == content.to - 1 ? width : right + 1};
}

// A line between two blocks of the text at `y`, moved within the blank
// between them to the nearest row the line numbers beside them leave blank
// too, where there is one.
double clearOfNumbers(double y, const QVector<bool> &blankRows, const QVector<bool> &textBlankRows)
{
    const int row = std::clamp(int(y), 0, int(blankRows.size()) - 1);
    int top = row;
    while (top > 0 && textBlankRows[top - 1])
        --top;
    int bottom = row;
    while (bottom + 1 < textBlankRows.size() && textBlankRows[bottom + 1])
        ++bottom;
    int nearest = -1;
    for (int at = top; at <= bottom; ++at) {
        if (blankRows[at] && (nearest < 0 || std::abs(at - row) < std::abs(nearest - row)))
            nearest = at;
    }
    return nearest < 0 ? y : nearest + 0.5;
}

Lines linesOf(const columnbands::Layout &layout, QSize measured)
{
    Lines lines;
    for (double x : layout.gutters)
        lines.vertical.append(float(x / measured.width()));
    for (double y : layout.breaks)
        lines.horizontal.append(float(y / measured.height()));
    const int columnCount = int(layout.gutters.size()) + 1;
    for (int band = 0; band < layout.spanning.size(); ++band) {
        if (layout.spanning[band])
            lines.joined.append(QRect(1, band + 1, columnCount, 1));
    }
    return lines;
}

// A spread gets its fold, and the gutters of a half that is in columns from
// top to bottom: lines across the whole spread cannot part one half's bands
// without cutting the other's text.
Lines spreadLines(const PageInk &ink, const QVector<bool> &blankRows, Span content, Span body)
{
    double fold = 0;
    if (!foldOf(ink, body, &fold))
        return linesOf(
            columnbands::find(ink, blankRows, {content.from, content.to}, {body.from, body.to}, {0, ink.width()}),
            QSize(ink.width(), ink.height()));
    Lines lines;
    for (const columnbands::Range half :
         {columnbands::Range{0, int(fold)}, columnbands::Range{int(fold) + 1, ink.width()}}) {
        const columnbands::Layout layout
            = columnbands::find(ink, blankRows, {content.from, content.to}, {body.from, body.to}, half);
        if (layout.spanning.size() == 1 && !layout.spanning.first()) {
            for (double x : layout.gutters)
                lines.vertical.append(float(x / ink.width()));
        }
    }
    lines.vertical.append(float(fold / ink.width()));
    std::sort(lines.vertical.begin(), lines.vertical.end());
    return lines;
}

// Whether the longest run of taken rows in `body` holds `runTogetherShare`
// of all the taken rows there.
bool linesRunTogether(const QVector<bool> &blankRows, Span body)
{
    int taken = 0;
    int run = 0;
    int longest = 0;
    for (int y = body.from; y < body.to; ++y) {
        run = blankRows[y] ? 0 : run + 1;
        taken += blankRows[y] ? 0 : 1;
        longest = std::max(longest, run);
    }
    return taken > 0 && longest >= runTogetherShare * taken;
}

// The columns from the first with ink within rows `rows` to the last.
Span inkedColumns(const PageInk &ink, Span rows)
{
    return takenExtent(ink.columns(rows.from, rows.to).blank);
}

// A page whose last block is text in columns under a figure or a table
// across them, taller than they are: over the page's rows as a whole the
// float hides the gutter. The float, with all above it, is one band across
// the columns; empty where the last block is not such text.
columnbands::Layout columnsUnderAFloat(const PageInk &ink, const QVector<bool> &blankRows, const Blocks &blocks,
                                       Span content, columnbands::Range text)
{
    const Span last = blocks.blocks.last();
    if (blocks.gaps.isEmpty() || last.length() < floatedColumnsLines * ink.lineHeight())
        return {};
    const columnbands::Layout below
        = columnbands::find(ink, blankRows, {last.from, content.to}, {last.from, last.to}, text);
    if (below.gutters.isEmpty() || below.spanning != QVector<bool>{false})
        return {};
    const Span page = inkedColumns(ink, Span{blocks.blocks.first().from, last.to});
    const Span columns = inkedColumns(ink, last);
    const double inset = floatedColumnsInset * ink.width();
    if (columns.from - page.from > inset || page.to - columns.to > inset)
        return {};
    columnbands::Layout layout;
    layout.gutters = below.gutters;
    layout.breaks = {blocks.gaps.last().middle()};
    layout.spanning = {true, false};
    return layout;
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
    const QVector<bool> blankRows = ink.rows().blank;
    const Span content = takenExtent(blankRows);
    const Span body{blocks.blocks.first().from, blocks.blocks.last().to};
    if (pageSize.width() > pageSize.height())
        return spreadLines(ink, blankRows, content, body);
    // Where lines are numbered, the rows are measured beside the numbers
    // too: they stand by every line, and by the blanks between the text's
    // blocks.
    const columnbands::Range text = besideLineNumbers(ink, body);
    const bool numbered = text.from > 0 || text.to < ink.width();
    const QVector<bool> textBlankRows = numbered ? ink.rows(text.from, text.to).blank : blankRows;
    columnbands::Layout layout
        = columnbands::find(ink, textBlankRows, {content.from, content.to}, {body.from, body.to}, text);
    // Where the words' boxes run the lines of both columns together, one
    // page number standing between them, level with a line, closes the
    // gutter over the whole page: the blank rows of the image alone, measured
    // without the words as a scan is, part the lines as they stand.
    if (layout.gutters.isEmpty() && !numbered && !words.isEmpty() && !image.isNull()
        && linesRunTogether(textBlankRows, body)) {
        const QVector<bool> imageBlankRows = PageInk::measure({}, image, pageSize).rows().blank;
        layout = columnbands::find(ink, imageBlankRows, {content.from, content.to}, {body.from, body.to}, text);
    }
    if (layout.gutters.isEmpty() && !numbered)
        layout = columnsUnderAFloat(ink, textBlankRows, blocks, content, text);
    if (numbered) {
        for (double &y : layout.breaks)
            y = clearOfNumbers(y, blankRows, textBlankRows);
    }
    return linesOf(layout, QSize(ink.width(), ink.height()));
}

SavedPage pageOf(const Lines &lines, pieces::Order current)
{
    SavedPage page;
    page.vertical = lines.vertical;
    page.horizontal = lines.horizontal;
    page.joined = lines.joined;
    // Without bands the pieces are one row, which every order but the one
    // from the right reads alike: the page keeps following the document's.
    if (!lines.vertical.isEmpty() && !lines.horizontal.isEmpty()) {
        const bool fromTheRight
            = current == pieces::Order::RowByRowRightToLeft || current == pieces::Order::ColumnByColumnRightToLeft;
        page.order = fromTheRight ? pieces::Order::ColumnByColumnRightToLeft : pieces::Order::ColumnByColumn;
    }
    return page;
}

} // namespace linesuggestion
