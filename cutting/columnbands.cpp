#include "cutting/columnbands.h"

#include "cutting/furniture.h"
#include "cutting/gutters.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <numeric>

namespace columnbands {

namespace {

// A gutter is at least the first share of the page's width: LaTeX's
// narrowest column separation is 10 pt, and the spaces between words, wider
// only in a loose line, do not line up down a column. It is at most the
// second: a wider gap is no gutter but the blank beside a short line.
constexpr double gutterShare = 0.012;
constexpr double widestGutterShare = 0.12;
// A page in columns has a band in them whose rows of ink are at least this
// share of its body's and this share of the page's height: a table of a few
// rows on a page of one column, or on a page of floats, is no such band.
constexpr double tallBandShare = 0.2;
constexpr double tallBandPageShare = 0.1;
// Lines of one block stand closer than this share of a line's height.
constexpr double closeLineGap = 0.6;
// Rows of a block stand closer than this many lines: a second row of
// authors under the first.
constexpr double rowGapLines = 1.5;
// A stretch in columns between two spanning blocks is a column band only if
// it is taller than this many lines of text: a row of author names with a
// gap in the middle is part of the title block.
constexpr double shortBandLines = 5;
// A line or two in columns above the first block across them or below the
// last is a running head or a footer the body took in: it goes with that
// block rather than make pieces of its own.
constexpr double edgeBandLines = 2.5;
// Text set in columns fills them: its lines begin at the left edge of each
// column, and the last column's end at or near the right edge of the text.
// A band in columns that keeps farther than the first share of the width
// inside both edges of the page's text, or from both sides of a gutter, or
// ends farther than the second short of its right edge, is a table or a
// figure across the columns, or a listing of code with its comments, whose
// own columns happen to part where the page's gutter does.
constexpr double insetShare = 0.06;
constexpr double shortOfEdgeShare = 0.2;
// A line whose middle stands within this share of the width of the middle
// of the page's text is set centred over the page.
constexpr double centredShare = 0.02;
// A strip of rows at most this many lines high is a line of text. A page
// whose lines across the gutters outnumber its rows in columns by more than
// this share is a page of one column: the first page of a paper may hold a
// title and an abstract across its columns a little longer than the text
// in them below.
constexpr double lineStripLines = 2;
constexpr double oneColumnShare = 1.3;
// A stretch of columns that ends before a heading across them leaves a blank
// at least this many lines high over it.
constexpr double stretchGapLines = 2.5;
// A table's rule runs unbroken over at least this many lines' height.
constexpr double tableRuleLines = 4;
// A column holds text where a strip's ink runs across this share of it.
constexpr double filledColumnShare = 0.25;
// Pictures side by side, over one caption across the columns at most this
// many lines tall, are panels of one figure across them; of the ink of
// pictures less than this share lies in words' boxes.
constexpr double captionLines = 3;
constexpr double pictureWordShare = 0.75;
// A letter's side bearing, blank within its word's box, is at most this many
// pixels wide as the page is measured.
constexpr int sideBearing = 2;

// Whether the strip is a table's rule: thin, and unbroken over at least
// `tableRuleLines` lines' height, as short as a narrow table is wide.
bool isTableRule(const Strip &strip, double lineHeight)
{
    return isRule(strip, lineHeight, tableRuleLines * lineHeight);
}

// The ink a line down column x crosses in the strips a way through must
// pass, dust and all.
long long inkCrossed(int x, const QVector<Strip> &strips)
{
    long long crossed = 0;
    for (const Strip &strip : strips)
        crossed += strip.spans || strip.crossable ? 0 : strip.ink[x];
    return crossed;
}

// The widest stretch of `gutter` whose columns are all `free`; empty where
// there is none.
template<typename Free>
Range widestStretch(Range gutter, Free free)
{
    Range widest;
    int start = -1;
    for (int x = gutter.from; x <= gutter.to; ++x) {
        const bool isFree = x < gutter.to && free(x);
        if (isFree && start < 0)
            start = x;
        if (!isFree && start >= 0) {
            if (x - start > widest.to - widest.from)
                widest = Range{start, x};
            start = -1;
        }
    }
    return widest;
}

// The widest stretch of `gutter` where a line down crosses no ink of the
// strips but dust; empty where there is none.
Range widestWayThrough(Range gutter, const QVector<Strip> &strips)
{
    return widestStretch(gutter, [&](int x) { return isWayThrough(x, strips); });
}

// Where the words are known, the widest stretch of `gutter`, or of the side
// bearings at its edges, where a line down crosses no letter of the strips
// as the image shows it, nor passes between two letters of a word: the
// words' boxes take in their letters' side bearings, and a page number as
// wide as the gutter stands clear of the columns' text by its digits' alone.
// The gutter's columns are `left` short of the page's. Empty where there is
// no such stretch; and in a scan, whose letters a pixel apart may be one
// word's.
Range wayBetweenWords(Range gutter, const QVector<Strip> &strips, const PageInk &ink, int left)
{
    if (!ink.hasWords() || strips.isEmpty())
        return {};
    const Range searched{std::max(0, gutter.from - sideBearing),
                         std::min(int(strips.first().inked.size()), gutter.to + sideBearing)};
    QVector<const Strip *> passed;
    QVector<int> crossed(searched.to - searched.from, 0);
    for (const Strip &strip : strips) {
        if (strip.spans || strip.crossable)
            continue;
        passed.append(&strip);
        const QVector<int> letters
            = ink.clearInkAcross(strip.rows.from, strip.rows.to, left + searched.from, left + searched.to);
        for (int x = 0; x < crossed.size(); ++x)
            crossed[x] += letters[x];
    }
    return widestStretch(searched, [&](int x) {
        return crossed[x - searched.from] == 0 && std::none_of(passed.begin(), passed.end(), [&](const Strip *strip) {
                   return ink.partsAWord(left + x, strip->rows.from, strip->rows.to);
               });
    });
}

// Where in `gutter` the line goes: the middle of the widest stretch of ways
// through; where there is none, of the ways through all but the rules, which
// a line may cross as it crosses a picture (a rule set into the gutter from
// either side, as over and under an equation across the columns, leaves no
// way past both but through the page number between them); where there is
// none either, of the ways between words as the image shows their letters;
// and where there is none of those, the middle of the gutter. Where the
// middle of the way still crosses ink that its strips hold for dust, it
// takes the widest way that crosses none: a scan's blank row may part a page
// number standing in the gutter into strips too thin to count.
double lineIn(Range gutter, const QVector<Strip> &strips, const PageInk &ink, int left)
{
    const double lineHeight = ink.lineHeight();
    QVector<Strip> passed = strips;
    Range way = widestWayThrough(gutter, passed);
    if (way.to <= way.from) {
        passed.clear();
        std::copy_if(strips.begin(), strips.end(), std::back_inserter(passed),
                     [&](const Strip &strip) { return !isTableRule(strip, lineHeight); });
        way = widestWayThrough(gutter, passed);
    }
    if (way.to <= way.from) {
        const Range between = wayBetweenWords(gutter, passed, ink, left);
        return between.to > between.from ? (between.from + between.to) / 2.0 : (gutter.from + gutter.to) / 2.0;
    }
    const double middle = (way.from + way.to) / 2.0;
    if (inkCrossed(int(middle), passed) == 0)
        return middle;
    const Range clear = widestStretch(gutter, [&](int x) { return inkCrossed(x, passed) == 0; });
    return clear.to > clear.from ? (clear.from + clear.to) / 2.0 : middle;
}

// Whether the strip has ink between one pair of gutters only.
bool isOneSided(const Strip &strip, const QVector<Gutter> &gutters)
{
    int sides = 0;
    int from = 0;
    for (int i = 0; i <= gutters.size(); ++i) {
        const int to = i < gutters.size() ? gutters[i].core.from : int(strip.inked.size());
        sides += strip.hasInkIn(from, to) ? 1 : 0;
        from = i < gutters.size() ? gutters[i].core.to : to;
    }
    return sides == 1;
}

// From the first to past the last column inked in strips first .. last,
// but for the furniture; empty where none is.
Range inkedExtent(const QVector<Strip> &strips, int first, int last)
{
    Range extent{int(strips.first().inked.size()), 0};
    for (int s = first; s <= last; ++s) {
        if (strips[s].furniture)
            continue;
        const QVector<bool> &inked = strips[s].inked;
        const auto from = std::find(inked.begin(), inked.end(), true);
        if (from == inked.end())
            continue;
        extent.from = std::min(extent.from, int(from - inked.begin()));
        extent.to = std::max(extent.to, int(inked.rend() - std::find(inked.rbegin(), inked.rend(), true)));
    }
    return extent;
}

// Whether `extent` keeps farther than the inset inside both edges of the
// page's `text`: lines set in the middle, not those of columns, which begin
// at the left edge of each column and end at the right edge of the last.
bool keepsInside(Range extent, Range text, int width)
{
    return extent.from - text.from > insetShare * width && text.to - extent.to > insetShare * width;
}

// Whether `extent` is set centred over the page's `text`, as a heading
// across the columns is, not begun at a column's left edge as the
// column's lines are.
bool isCentredOver(Range extent, Range text, int width)
{
    return extent.to > extent.from
           && std::abs((extent.from + extent.to) - (text.from + text.to)) <= 2 * centredShare * width;
}

// Column c of a page `width` wide: from the page's edge or the gutter
// before it to the gutter after it or the other edge.
Range columnBetween(const QVector<Gutter> &gutters, int c, int width)
{
    return {c > 0 ? gutters[c - 1].core.to : 0, c < gutters.size() ? gutters[c].core.from : width};
}

// Whether the ink of strips first .. last keeps farther than `clearance`
// from both sides of a gutter: a table across the columns whose own columns
// part widely where the page's gutter is. Text in columns runs up to the
// gutter from the left and starts at it on the right. Ink counts where it is
// a few columns wide, as a letter is, not a scan's speck of dust.
bool keepsClearOfAGutter(const QVector<Strip> &strips, int first, int last, const QVector<Gutter> &gutters,
                         double clearance)
{
    const int width = int(strips.first().inked.size());
    const auto solidAt = [](const QVector<bool> &inked, int x, int step) {
        return inked[x] && inked[x + step] && inked[x + 2 * step];
    };
    for (int g = 0; g < gutters.size(); ++g) {
        const int leftFrom = columnBetween(gutters, g, width).from;
        const int rightTo = columnBetween(gutters, g + 1, width).to;
        int leftEnd = -1;
        int rightStart = width;
        for (int s = first; s <= last; ++s) {
            if (strips[s].furniture)
                continue;
            const QVector<bool> &inked = strips[s].inked;
            for (int x = gutters[g].core.from - 1; x >= std::max(leftFrom + 2, leftEnd + 1); --x) {
                if (solidAt(inked, x, -1)) {
                    leftEnd = x;
                    break;
                }
            }
            for (int x = gutters[g].core.to; x < std::min(rightTo - 2, rightStart); ++x) {
                if (solidAt(inked, x, 1)) {
                    rightStart = x;
                    break;
                }
            }
        }
        if (leftEnd >= 0 && rightStart < width && gutters[g].core.from - leftEnd > clearance
            && rightStart - gutters[g].core.to > clearance)
            return true;
    }
    return false;
}

// Whether a column lies empty in strips first .. last: no strip thicker than
// a rule has ink across a quarter of its width, only a rule or a line number
// at most. Such a band reads the same across the columns as down them.
bool aColumnLiesEmpty(const QVector<Strip> &strips, int first, int last, const QVector<Gutter> &gutters,
                      double lineHeight)
{
    const int width = int(strips.first().inked.size());
    for (int c = 0; c <= gutters.size(); ++c) {
        const Range column = columnBetween(gutters, c, width);
        const int from = column.from;
        const int to = column.to;
        const bool holdsText = std::any_of(strips.begin() + first, strips.begin() + last + 1, [&](const Strip &strip) {
            if (strip.furniture || strip.height() < ruleLines * lineHeight)
                return false;
            const auto begin = strip.inked.begin() + from;
            const auto end = strip.inked.begin() + std::max(from, to);
            const auto firstInk = std::find(begin, end, true);
            if (firstInk == end)
                return false;
            const auto lastInk = std::find(std::make_reverse_iterator(end), std::make_reverse_iterator(firstInk), true);
            return lastInk.base() - firstInk >= filledColumnShare * (to - from);
        });
        if (!holdsText)
            return true;
    }
    return false;
}

// Whether `extent` begins within `tolerance` past a gutter, where the lines
// of the column after it begin.
bool beginsPastAGutter(Range extent, const QVector<Gutter> &gutters, int tolerance)
{
    return std::any_of(gutters.begin(), gutters.end(), [&](const Gutter &gutter) {
        return extent.from >= gutter.core.to && extent.from - gutter.core.to <= tolerance;
    });
}

// A line set as close under a block across the gutters as the block's own
// lines are to each other is that block's last line, not the head of a
// column, where it stands on one side of the gutters only (an e-mail
// address under the last of a row of authors) or keeps inside both edges of
// the text (a second row of authors, each centred over a column). A line on
// one side begun right past a gutter is the first of the column after it,
// as the first line of a listing under a heading is: the last line of a
// paragraph across the columns begins at the left edge of the text, and a
// line under the last of a row of authors is centred under that author.
void holdTogetherWithBlockAbove(QVector<Strip> &strips, const QVector<Gutter> &gutters, Range text, double lineHeight,
                                int edgeTolerance)
{
    const int width = int(strips.first().inked.size());
    // Dust alone is no line.
    const auto isCentred = [&](Range extent) { return extent.to > extent.from && keepsInside(extent, text, width); };
    const auto isBlocksLastLine = [&](int i) {
        return isOneSided(strips[i], gutters) && !beginsPastAGutter(inkedExtent(strips, i, i), gutters, edgeTolerance);
    };
    const Strip *above = nullptr;
    for (int i = 0; i < strips.size(); ++i) {
        Strip &strip = strips[i];
        if (strip.furniture)
            continue;
        const int gap = above ? strip.rows.from - above->rows.to : 0;
        if (above && above->spans && !strip.spans
            && ((gap < closeLineGap * lineHeight && isBlocksLastLine(i))
                || (gap < rowGapLines * lineHeight && isCentred(inkedExtent(strips, i, i)))))
            strip.spans = true;
        above = &strip;
    }
}

// Whether strips first .. last stand between two rules across the page,
// each closer than a line: the body of a table, whose rules run across its
// columns, where the rules of a page in columns run along one.
bool betweenRules(const QVector<Strip> &strips, int first, int last, double lineHeight)
{
    int above = first - 1;
    while (above >= 0 && !strips[above].hasInk())
        --above;
    int below = last + 1;
    while (below < strips.size() && !strips[below].hasInk())
        ++below;
    return above >= 0 && below < strips.size() && isRule(strips[above], lineHeight) && isRule(strips[below], lineHeight)
           && strips[first].rows.from - strips[above].rows.to < lineHeight
           && strips[below].rows.from - strips[last].rows.to < lineHeight;
}

// Which strips are rows of a ruled table: between two rules, each row
// closer to the one before than a blank between blocks. A table's rules may
// be as short as a narrow table is wide.
QVector<bool> ruledTableRows(const QVector<Strip> &strips, double lineHeight)
{
    QVector<bool> rows(strips.size(), false);
    for (int open = 0; open < strips.size(); ++open) {
        if (strips[open].furniture || !isTableRule(strips[open], lineHeight))
            continue;
        int last = open;
        for (int s = open + 1; s < strips.size() && !strips[s].furniture; ++s) {
            if (!strips[s].hasInk())
                continue;
            if (strips[s].rows.from - strips[last].rows.to >= rowGapLines * lineHeight)
                break;
            if (isTableRule(strips[s], lineHeight)) {
                std::fill(rows.begin() + open + 1, rows.begin() + s, true);
                break;
            }
            last = s;
        }
    }
    return rows;
}

// Whether well more of the body's rows are lines of text across the gutters
// than are in columns: a page of one column under a table or a figure whose
// own columns part where a gutter would. The blocks across the columns of a
// paper (its title and abstract, wide figures and equations) hold few more
// lines than its columns, if any; a figure is no line, and neither is a row
// of a ruled table across them, however many rows the table has.
bool textRunsAcross(const QVector<Strip> &strips, double lineHeight)
{
    const QVector<bool> tableRows = ruledTableRows(strips, lineHeight);
    int linesAcross = 0;
    int inColumns = 0;
    for (int i = 0; i < strips.size(); ++i) {
        const Strip &strip = strips[i];
        if (strip.furniture)
            continue;
        if (!strip.spans)
            inColumns += strip.height();
        else if (strip.height() <= lineStripLines * lineHeight && !tableRows[i])
            linesAcross += strip.height();
    }
    return linesAcross > oneColumnShare * inColumns;
}

struct Band
{
    int first = 0; // strips
    int last = 0;
    bool spans = false;
};

// A band begins and ends with ink: a strip of a scan's dust alone, just
// under a line, would draw the line between the bands against that line.
QVector<Band> bandsOf(const QVector<Strip> &strips)
{
    QVector<Band> bands;
    for (int i = 0; i < strips.size(); ++i) {
        if (strips[i].furniture || !strips[i].hasInk())
            continue;
        if (!bands.isEmpty() && bands.last().spans == strips[i].spans)
            bands.last().last = i;
        else
            bands.append(Band{i, i, strips[i].spans});
    }
    return bands;
}

// A line of a column run on through the gutter into the other column's text
// (an overfull line of code, a long address), as close between the columns'
// lines above and below it as they stand to each other, and as tall as a
// line of letters, not a rule, is theirs: the gutter's line crosses its end,
// rather than part the columns there and read the rest of the left column
// after the top of the right one. The lines of justified columns beside it
// end and begin at the gutters' edges, within `edge`; a block across the
// columns stands apart from their text, and the cells of a table's rows keep
// clear of the edges of the gaps between its columns.
void keepLinesRunThrough(QVector<Strip> &strips, const QVector<Gutter> &gutters, double lineHeight, int edge)
{
    const auto isColumnsTextWithin = [&](const Strip &strip, int gap) {
        return !strip.spans && !strip.furniture && gap < closeLineGap * lineHeight
               && std::all_of(gutters.begin(), gutters.end(), [&](const Gutter &gutter) {
                      return strip.hasInkIn(gutter.core.from - edge, gutter.core.from)
                             && strip.hasInkIn(gutter.core.to, gutter.core.to + edge);
                  });
    };
    for (int i = 1; i + 1 < strips.size(); ++i) {
        Strip &strip = strips[i];
        if (strip.spans && !strip.furniture && strip.height() >= ruleLines * lineHeight
            && strip.height() <= lineStripLines * lineHeight
            && isColumnsTextWithin(strips[i - 1], strip.rows.from - strips[i - 1].rows.to)
            && isColumnsTextWithin(strips[i + 1], strips[i + 1].rows.from - strip.rows.to)) {
            strip.spans = false;
            strip.crossable = true;
        }
    }
}

// Whether a strip in columns with ink on more than one side of the gutters
// lies between strip `from` and the next strip across them, going by `step`.
bool columnsHoldTextFrom(const QVector<Strip> &strips, int from, int step, const QVector<Gutter> &gutters)
{
    for (int s = from; s >= 0 && s < strips.size() && !strips[s].spans; s += step) {
        if (!strips[s].furniture && strips[s].hasInk() && !isOneSided(strips[s], gutters))
            return true;
    }
    return false;
}

// Whether strip i is a heading that may begin a stretch of the columns: a
// line on one side of the gutters, no taller than a line of large type,
// begun at the left edge of the page's `text`, with a blank of a few lines
// over it across the page.
bool isHeadingOfAStretch(const QVector<Strip> &strips, int i, const QVector<Gutter> &gutters, Range text,
                         double lineHeight, int edgeTolerance)
{
    const Strip &strip = strips[i];
    return !strip.furniture && !strip.spans && strip.hasInk() && isOneSided(strip, gutters)
           && inkedExtent(strips, i, i).from - text.from <= edgeTolerance && strip.height() >= ruleLines * lineHeight
           && strip.height() <= lineStripLines * lineHeight
           && strip.rows.from - strips[i - 1].rows.to >= stretchGapLines * lineHeight;
}

// A heading set flush left a few lines under columns that both hold text,
// the other columns blank beside it, over columns that both hold text
// again, ends one stretch of the columns and begins another: it goes across
// them, and each stretch is read down its columns apart (a section after an
// index set in columns, a diagram beside its listing under each heading).
// Where a page's columns run on, a heading has the other column's text
// beside it, or a blank of a line or so over it; a column that has ended
// leaves no text beside the stretch below.
void markHeadingsBetweenStretches(QVector<Strip> &strips, const QVector<Gutter> &gutters, Range text, double lineHeight,
                                  int edgeTolerance)
{
    for (int i = 1; i + 1 < strips.size(); ++i) {
        if (isHeadingOfAStretch(strips, i, gutters, text, lineHeight, edgeTolerance)
            && columnsHoldTextFrom(strips, i - 1, -1, gutters) && columnsHoldTextFrom(strips, i + 1, 1, gutters))
            strips[i].spans = true;
    }
}

} // namespace

Layout find(const PageInk &ink, const QVector<bool> &blankRows, Range content, Range body, Range across)
{
    const int width = across.to - across.from;
    if (width <= 0 || content.to <= content.from)
        return {};
    QVector<Strip> strips = stripsOf(ink, blankRows, content, body, across);
    markLoneEnds(strips, ink.lineHeight());
    int bodyRows = 0;
    for (const Strip &strip : std::as_const(strips))
        bodyRows += strip.furniture ? 0 : strip.height();
    const Range gutterWidth{std::max(3, int(gutterShare * ink.width())), int(widestGutterShare * ink.width())};
    const QVector<Gutter> gutters = gutterColumns(strips, width, bodyRows, gutterWidth);
    if (gutters.isEmpty())
        return {};

    const int reach = std::max(1, gutterWidth.from / 2);
    const int margin = gutterWidth.from / 3;
    // The text's edges, the running head and footer found so far aside; the
    // bands below are measured against these too.
    const Range text = inkedExtent(strips, 0, int(strips.size()) - 1);
    // A line of the left column begins at the text's left edge, or is
    // indented less than the inset of a line set in the middle.
    const Range lineStarts{text.from, text.from + int(insetShare * width)};
    for (int i = 0; i < strips.size(); ++i) {
        Strip &strip = strips[i];
        // A line on one side of the gutters that runs into one, leaving a
        // way through beside its end, is its column's line run long (a line
        // of code beside a blank in the other column), not a block across;
        // but not where it is set centred over the page: that is a heading
        // across the columns, a short one, which ends inside the gutter.
        const bool inOneColumn = isOneSided(strip, gutters) && !isCentredOver(inkedExtent(strips, i, i), text, width);
        strip.spans = std::any_of(gutters.begin(), gutters.end(), [&](const Gutter &gutter) {
            return reachesAcross(strip, gutter, reach, margin) && !(inOneColumn && hasWayThrough(strip, gutter))
                   && !runsLongInto(ink, strip, gutter, reach, across, lineStarts);
        });
        // A line run on through a gutter, its columns' still, is crossed.
        strip.crossable = !strip.spans && std::any_of(gutters.begin(), gutters.end(), [&](const Gutter &gutter) {
            return !hasWayThrough(strip, gutter);
        });
    }
    keepLinesRunThrough(strips, gutters, ink.lineHeight(), gutterWidth.from);
    holdTogetherWithBlockAbove(strips, gutters, text, ink.lineHeight(), gutterWidth.from);
    // A line down the gutter passes a head or a footer between its words.
    // Their boxes fill each word, where they are known; in a scan, letters
    // may stand a pixel apart within a word.
    const int wordGap = ink.hasWords() ? 1 : 2;
    markHeadAcross(strips, gutters, ink.lineHeight(), wordGap);
    markFootAcross(strips, gutters, ink.lineHeight(), wordGap);
    // And without the head and footer then found across the gutters.
    const Range bodyText = inkedExtent(strips, 0, int(strips.size()) - 1);
    markHeadingsBetweenStretches(strips, gutters, bodyText, ink.lineHeight(), gutterWidth.from);
    QVector<Band> bands = bandsOf(strips);
    auto height = [&](const Band &band) { return strips[band.last].rows.to - strips[band.first].rows.from; };
    for (int i = 0; i < bands.size(); ++i) {
        const Band &band = bands[i];
        const bool inner = i > 0 && i + 1 < bands.size();
        const bool edge = bands.size() > 1 && (i == 0 || i + 1 == bands.size());
        const double lines = height(band) / std::max(1.0, ink.lineHeight());
        // A line on one side only over a block across the columns, however
        // large its type, is a title set flush left over its authors.
        const bool titleOverBlock = i == 0 && bands.size() > 1 && bands[1].spans && band.first == band.last
                                    && isOneSided(strips[band.first], gutters);
        const Range extent = inkedExtent(strips, band.first, band.last);
        // Panels of one figure across the columns, over its caption, and the
        // columns going on under it: where the words are known, pictures hold
        // few of them. A footer under the columns is no caption: figures
        // within the columns, and photographs beside the authors' lives,
        // stand over it.
        const auto panelsOverACaption = [&] {
            return ink.hasWords() && i + 2 < bands.size() && bands[i + 1].spans && !bands[i + 2].spans
                   && height(bands[i + 1]) <= captionLines * ink.lineHeight()
                   && ink.wordShare(strips[band.first].rows.from, strips[band.last].rows.to, across.from, across.to)
                          < pictureWordShare;
        };
        if (!band.spans
            && ((inner && lines < shortBandLines) || (edge && lines < edgeBandLines) || titleOverBlock
                || keepsInside(extent, text, width) || text.to - extent.to > shortOfEdgeShare * width
                || keepsClearOfAGutter(strips, band.first, band.last, gutters, insetShare * width)
                || betweenRules(strips, band.first, band.last, ink.lineHeight())
                || aColumnLiesEmpty(strips, band.first, band.last, gutters, ink.lineHeight())
                || panelsOverACaption())) {
            for (int s = band.first; s <= band.last; ++s)
                strips[s].spans = !strips[s].furniture;
        }
    }
    bands = bandsOf(strips);
    // Where the words are known, only a strip that holds text in one of the
    // columns counts towards a band in them: pictures side by side, their
    // labels aside, hold few words, and on a page of one column they are the
    // panels of a figure.
    const auto holdsText = [&](const Strip &strip) {
        if (!ink.hasWords())
            return true;
        for (int c = 0; c <= gutters.size(); ++c) {
            const Range column = columnBetween(gutters, c, width);
            if (strip.hasInkIn(column.from, column.to)
                && ink.wordShare(strip.rows.from, strip.rows.to, across.from + column.from, across.from + column.to)
                       >= pictureWordShare)
                return true;
        }
        return false;
    };
    auto isTallColumnBand = [&](const Band &band) {
        int rows = 0;
        for (int s = band.first; s <= band.last; ++s)
            rows += strips[s].furniture || !holdsText(strips[s]) ? 0 : strips[s].height();
        return !band.spans && rows >= std::max(tallBandShare * bodyRows, tallBandPageShare * ink.height());
    };
    if (std::none_of(bands.begin(), bands.end(), isTallColumnBand) || textRunsAcross(strips, ink.lineHeight()))
        return {};

    // The running head and the footer go with the band beside them.
    for (Strip &strip : strips) {
        if (strip.furniture)
            strip.spans
                = strip.rows.from < strips[bands.first().first].rows.from ? bands.first().spans : bands.last().spans;
    }

    Layout layout;
    for (const Gutter &gutter : gutters)
        layout.gutters.append(across.from + lineIn(gutter.core, strips, ink, across.from));
    for (int i = 0; i < bands.size(); ++i) {
        layout.spanning.append(bands[i].spans);
        if (i > 0)
            layout.breaks.append((strips[bands[i - 1].last].rows.to + strips[bands[i].first].rows.from) / 2.0);
    }
    return layout;
}

} // namespace columnbands
