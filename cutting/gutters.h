#pragma once

#include "cutting/columnbands.h"
#include "cutting/pageink.h"

#include <QVector>

#include <algorithm>

// The strips of rows a page in columns is read in, and the gutters down the
// page between its columns: the gaps that part most of its strips. The bands
// are read from these.
namespace columnbands {

// A rule is thinner than this share of a line.
constexpr double ruleLines = 0.5;

// Rows of ink between blank rows: one line of text where the columns' lines
// stand level, a whole stretch of both columns where they do not.
struct Strip
{
    Range rows;
    QVector<int> ink; // per column of `across`
    // Whether each column has ink in the strip that is more than dust.
    QVector<bool> inked;
    bool furniture = false;
    bool spans = false;
    // Whether the gutter's line may cross the strip's ink: a rule over the
    // footer, a line of a column run on through the gutter.
    bool crossable = false;
    int height() const
    {
        return rows.to - rows.from;
    }
    // Whether any column of the strip has ink that is more than dust.
    bool hasInk() const
    {
        return inked.contains(true);
    }
    // The same within columns from .. to - 1, kept to the strip's.
    bool hasInkIn(int from, int to) const
    {
        from = std::clamp(from, 0, int(inked.size()));
        to = std::clamp(to, from, int(inked.size()));
        return std::find(inked.begin() + from, inked.begin() + to, true) != inked.begin() + to;
    }
};

// A gutter's columns, and within them those split in the most rows, where
// the line goes best.
struct Gutter
{
    Range core;
    Range most;
    int middle() const
    {
        return (most.from + most.to) / 2;
    }
};

// The strips of rows `content` within columns `across`: those outside
// `body` are the running head and the footer.
QVector<Strip> stripsOf(const PageInk &ink, const QVector<bool> &blankRows, Range content, Range body, Range across);

// The gutters between the columns of the body's strips, `width` columns
// wide, `bodyRows` rows in all, in gaps of `gutterWidth`; none on a page of
// one column.
QVector<Gutter> gutterColumns(const QVector<Strip> &strips, int width, int bodyRows, Range gutterWidth);

// Whether the strip is a rule: thin, and inked without a break over much of
// the width.
bool isRule(const Strip &strip, double lineHeight);
// Whether the strip is thin and inked without a break over `length` columns.
bool isRule(const Strip &strip, double lineHeight, double length);

// Whether a line down column x of the gutters crosses no ink of a column
// band, its running head and page number included.
bool isWayThrough(int x, const QVector<Strip> &strips);

// Whether the strip reaches across `gutter`, `reach` either side of where it
// is split most and `margin` inside its edges.
bool reachesAcross(const Strip &strip, const Gutter &gutter, int reach, int margin);

// Whether a line down the gutter's core would cross none of the strip's ink.
bool hasWayThrough(const Strip &strip, const Gutter &gutter);

// Whether the strip is the columns' text, with a line run long into the
// gutter; `across` are the columns the strip was measured in,
// `lineStarts` those where the text's lines begin.
bool runsLongInto(const PageInk &ink, const Strip &strip, const Gutter &gutter, int reach, Range across,
                  Range lineStarts);

} // namespace columnbands
