#pragma once

#include "cutting/pieces.h"
#include "cutting/trimming.h"
#include "tesseracut/pageselection.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// A piece to leave out: piece `piece` (as numbered on the page in the chosen
// order, from 1) of page `page` (from 1).
struct SkippedPiece
{
    int page = 0;
    int piece = 0;
};

// Pieces to make one: the rectangle that pieces `first` and `last` of page
// `page` span (numbered as the page shows them before any join, from 1).
struct JoinedPieces
{
    int page = 0;
    int first = 0;
    int last = 0;
};

// What "tessera-cut IN OUT [options]" asks for.
struct CutOptions
{
    QString input;
    QString output;
    // Percent of the page as shown, ascending as given.
    QVector<double> vertical;
    QVector<double> horizontal;
    PageSelection pages;
    bool sameSizeOnly = false;
    pieces::Order order = pieces::Order::RowByRow;
    double overlapMillimetres = 0;
    bool suggest = false;
    // Each chosen page trimmed to its content, alone or in a shared box.
    std::optional<trimming::Sharing> trim;
    double keepMarginMillimetres = 2;
    QVector<SkippedPiece> skipped;
    QVector<JoinedPieces> joined;
    // A cut plan saved by the window: it holds the lines, the orders, the
    // pieces left out and the overlap, so it stands alone.
    QString planPath;
    // Where the password of a locked IN comes from: the first line of a file,
    // or of standard input. Never an argument, which every user of the
    // machine can read in the process list.
    QString passwordFile;
    bool passwordStdin = false;
    bool quiet = false;
    bool help = false;
    bool version = false;
};

struct ParsedOptions
{
    CutOptions options;
    QString error; // empty when the command line is sound; otherwise what is wrong, naming the option
};

// Reads the arguments after the program name. Options may stand before,
// between or after the two files, as "--name value" or "--name=value".
// Checks everything that does not need the document; the page numbers of
// --pages and --skip are checked against it later.
ParsedOptions parseCutOptions(const QStringList &arguments);

// The text of --help; docs/tessera-cut.1 says the same.
QString usageText();
