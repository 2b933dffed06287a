#include "cutting/furniture.h"

#include <algorithm>

namespace columnbands {

namespace {

// A page number or a short head is narrower than this share of the width.
constexpr double loneEndShare = 0.15;
// The foot line of a page is at most this many lines high.
constexpr double footLines = 1.5;
// A running head's line is at most this many lines high.
constexpr double headLines = 1.2;

// Whether strips first .. last have no ink in any gutter's core.
bool clearOfGutters(const QVector<Strip> &strips, int first, int last, const QVector<Gutter> &gutters)
{
    return std::all_of(gutters.begin(), gutters.end(), [&](const Gutter &gutter) {
        return std::all_of(strips.begin() + first, strips.begin() + last + 1, [&](const Strip &strip) {
            return std::all_of(strip.ink.begin() + gutter.core.from, strip.ink.begin() + gutter.core.to,
                               [](int ink) { return ink == 0; });
        });
    });
}

// Whether a line down each gutter, where it crosses no ink of the columns,
// can pass strips first .. last between their words, through a gap at
// least `wordGap` wide, or has no way through the columns to pass them by.
bool leavesWaysDown(const QVector<Strip> &strips, int first, int last, const QVector<Gutter> &gutters, int wordGap)
{
    const auto clearAt = [&](int x) {
        return std::all_of(strips.begin() + first, strips.begin() + last + 1,
                           [x](const Strip &strip) { return strip.ink[x] == 0; });
    };
    return std::all_of(gutters.begin(), gutters.end(), [&](const Gutter &gutter) {
        bool wayThrough = false;
        int gap = 0;
        for (int x = gutter.core.from; x < gutter.core.to; ++x) {
            const bool way = isWayThrough(x, strips);
            gap = way && clearAt(x) ? gap + 1 : 0;
            if (gap >= wordGap)
                return true;
            wayThrough = wayThrough || way;
        }
        return !wayThrough;
    });
}

} // namespace

// A page number or a short running head that the body's blocks took in,
// standing apart at its top or its bottom, is furniture too: a line of a
// few words, narrow, a line's height or more from the rest.
void markLoneEnds(QVector<Strip> &strips, double lineHeight)
{
    auto isLone = [&](const Strip &strip, int gap) {
        const auto inked = std::count(strip.inked.begin(), strip.inked.end(), true);
        return strip.height() <= 2 * lineHeight && inked < loneEndShare * strip.inked.size() && gap >= lineHeight;
    };
    QVector<int> body;
    for (int i = 0; i < strips.size(); ++i) {
        if (!strips[i].furniture)
            body.append(i);
    }
    if (body.size() < 3)
        return;
    Strip &first = strips[body.first()];
    if (isLone(first, strips[body[1]].rows.from - first.rows.to))
        first.furniture = true;
    Strip &last = strips[body.last()];
    if (isLone(last, last.rows.from - strips[body[body.size() - 2]].rows.to))
        last.furniture = true;
}

// A line across the gutters at the head of the body, straight over a strip
// in columns, is the page's running head where a line down each gutter can
// pass between its words (a head centred over the page, its words apart at
// the gutter): it goes with the columns, parted there, rather than make a
// piece of its own. A head's line is no taller than a line of text, which a
// title in large type is, and is the first ink on the page: under a head
// already found, a line across the columns is the body's (a title).
void markHeadAcross(QVector<Strip> &strips, const QVector<Gutter> &gutters, double lineHeight, int wordGap)
{
    if (strips.isEmpty() || strips.first().furniture)
        return;
    int last = 0;
    while (last + 1 < strips.size() && !strips[last + 1].furniture
           && strips[last + 1].rows.to - strips.first().rows.from <= footLines * lineHeight)
        ++last;
    if (last + 1 >= strips.size() || strips[last + 1].furniture || strips[last + 1].spans
        || strips[last].rows.to - strips.first().rows.from > headLines * lineHeight
        || std::none_of(strips.begin(), strips.begin() + last + 1, [](const Strip &strip) { return strip.spans; })
        || !leavesWaysDown(strips, 0, last, gutters, wordGap))
        return;
    for (int i = 0; i <= last; ++i)
        strips[i].furniture = true;
}

namespace {

// A line across the gutters at the foot of the body, straight under a strip
// in columns, is the page's footer or its number, however close it stands,
// where it is no taller than a foot line (footnotes run to more lines):
// no line of a column reaches across, and no block across the columns ends
// a page under them. In a scan a small number breaks into strips of a few
// rows, some of them no more than a stroke beside the gutter or dust. A
// footer whose words run on through a gutter stays a piece of its own: a
// line down that gutter would cross them. A footer under a rule across the
// page goes with the columns where its parts keep clear of the gutters, or
// where its words leave the gutter's line a way between them: the rule is
// no word, and the line crosses it. Whether it marked strips that hold
// nothing but dust.
bool markFootOnce(QVector<Strip> &strips, const QVector<Gutter> &gutters, double lineHeight, int wordGap)
{
    int last = int(strips.size()) - 1;
    while (last >= 0 && strips[last].furniture)
        --last;
    if (last < 0 || strips[last].height() > footLines * lineHeight)
        return false;
    int first = last;
    while (first > 0 && !strips[first - 1].furniture
           && strips[last].rows.to - strips[first - 1].rows.from <= footLines * lineHeight)
        --first;
    // The rule goes with the footer, the gutter's line cutting through it as
    // through a picture.
    if (first > 0 && !strips[first - 1].furniture && isRule(strips[first - 1], lineHeight))
        --first;
    const bool ruled = first < last && isRule(strips[first], lineHeight);
    const int words = ruled ? first + 1 : first;
    const bool underRule = ruled && strips[last].rows.to - strips[words].rows.from <= footLines * lineHeight
                           && clearOfGutters(strips, words, last, gutters);
    auto acrossOrNarrow = [](const Strip &strip) {
        const auto inked = std::count(strip.inked.begin(), strip.inked.end(), true);
        return strip.spans || inked < loneEndShare * strip.inked.size();
    };
    if (first == 0 || strips[first - 1].furniture || strips[first - 1].spans
        || (!underRule && !std::all_of(strips.begin() + first, strips.begin() + last + 1, acrossOrNarrow)))
        return false;
    if (!underRule && !leavesWaysDown(strips, words, last, gutters, wordGap))
        return false;
    for (int i = first; i <= last; ++i) {
        strips[i].furniture = true;
        strips[i].crossable = ruled && i == first;
    }
    return std::none_of(strips.begin() + first, strips.begin() + last + 1,
                        [](const Strip &strip) { return strip.hasInk(); });
}

} // namespace

// Where what was taken for the footer is only a scan's dust, a speck under
// the footer, the footer is looked for again over it.
void markFootAcross(QVector<Strip> &strips, const QVector<Gutter> &gutters, double lineHeight, int wordGap)
{
    while (markFootOnce(strips, gutters, lineHeight, wordGap)) {
    }
}

} // namespace columnbands
