/*
 * Reads the cutting tool's command line into CutOptions and returns either those options or one
 * error message. parseCutOptions sorts each argument into a file, a flag or a value option. Flags
 * go to applyFlag; value options go through applyValue to a reader that validates the text and
 * returns an empty string on success. Every option name met is recorded so that checkTogether can
 * judge the combination once all arguments are read. The first error found stops parsing.
 */
#include "tesseracut/cutoptions.h"

#include <QRegularExpression>

#include <cmath>
#include <optional>

namespace {

// The window's Overlap box goes no further.
constexpr double kMaxOverlapMillimetres = 20;
// Like the overlap, the keep margin is capped inclusively.
constexpr double kMaxKeepMarginMillimetres = 20;
// More pieces than any page can sensibly be cut into.
constexpr int kMaxGridCells = 100;

std::optional<double> number(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// "33.3,66.7" as percents strictly inside the page.
QString readPercents(const QString &option, const QString &text, QVector<double> *percents)
{
    // Appends without clearing, so a second --vertical adds to the first. An empty item, as in
    // "50," or an empty value, is not a number and fails. Order and duplicates are kept as given.
    for (const QString &item : text.split(QLatin1Char(','))) {
        const std::optional<double> percent = number(item);
        if (!percent)
            return QStringLiteral("%1 %2: \"%3\" is not a number").arg(option, text, item);
        // Both bounds are exclusive, because 0 and 100 would be the page's own edges.
        if (*percent <= 0 || *percent >= 100)
            return QStringLiteral("%1 %2: %3 is not between 0 and 100 percent").arg(option, text, item);
        percents->append(*percent);
    }
    return QString();
}

// "2x1": lines at the even fractions of C columns and R rows. A second
// --grid replaces the first: --vertical and --horizontal, whose lines add
// up, are refused beside it, so the lines are the grid's alone.
QString readGrid(const QString &text, QVector<double> *vertical, QVector<double> *horizontal)
{
    // With at most three digits each, toInt cannot overflow and anything over kMaxGridCells is
    // caught below; either "x" or "X" separates the two counts.
    static const QRegularExpression grid(QStringLiteral(R"(^(\d{1,3})[xX](\d{1,3})$)"));
    const QRegularExpressionMatch match = grid.match(text.trimmed());
    // A failed match gives 0 columns and 0 rows, which the range check turns into the error.
    const int columns = match.hasMatch() ? match.captured(1).toInt() : 0;
    const int rows = match.hasMatch() ? match.captured(2).toInt() : 0;
    if (columns < 1 || rows < 1 || columns > kMaxGridCells || rows > kMaxGridCells)
        return QStringLiteral("--grid %1: not COLUMNSxROWS, each from 1 to %2, such as 2x1")
            .arg(text)
            .arg(kMaxGridCells);
    // Cleared first so that only the last --grid counts. For example, "3x2" gives vertical lines
    // at 33.33 and 66.67 and a horizontal line at 50; "1x1" leaves both lists empty.
    vertical->clear();
    horizontal->clear();
    // Lines go at 1 through C-1 only, since the page edges are not cuts.
    for (int column = 1; column < columns; ++column)
        vertical->append(100.0 * column / columns);
    for (int row = 1; row < rows; ++row)
        horizontal->append(100.0 * row / rows);
    return QString();
}

QString readOrder(const QString &text, pieces::Order *order)
{
    // The name is trimmed and lowered before lookup, so "RTL" is accepted.
    const std::optional<pieces::Order> named = pieces::orderNamed(text.trimmed().toLower());
    if (!named)
        return QStringLiteral("--order %1: not horizontal, vertical, rtl or vertical-rtl").arg(text);
    *order = *named;
    return QString();
}

QString readOverlap(const QString &text, double *millimetres)
{
    const std::optional<double> value = number(text);
    // The range 0 to 20 is inclusive, and 0 means no overlap.
    if (!value || *value < 0 || *value > kMaxOverlapMillimetres)
        return QStringLiteral("--overlap %1: not a length from 0 to %2 mm").arg(text).arg(kMaxOverlapMillimetres);
    *millimetres = *value;
    return QString();
}

// "3:2,4:1": pages and pieces from 1.
QString readSkips(const QString &text, QVector<SkippedPiece> *skipped)
{
    // Nine digits at most keep each value below the int limit, so toInt cannot overflow.
    static const QRegularExpression item(QStringLiteral(R"(^(\d{1,9}):(\d{1,9})$)"));
    for (const QString &part : text.split(QLatin1Char(','))) {
        const QRegularExpressionMatch match = item.match(part.trimmed());
        const int page = match.hasMatch() ? match.captured(1).toInt() : 0;
        const int piece = match.hasMatch() ? match.captured(2).toInt() : 0;
        // A page or piece of 0, or anything that did not match, fails. Whether the page and piece
        // exist is checked later against the document; duplicates are kept.
        if (page < 1 || piece < 1)
            return QStringLiteral("--skip %1: \"%2\" is not PAGE:PIECE, both from 1").arg(text, part);
        skipped->append({page, piece});
    }
    return QString();
}

// "1:1+2,3:5+8": a page and two of its pieces, all from 1.
QString readJoins(const QString &text, QVector<JoinedPieces> *joined)
{
    static const QRegularExpression item(QStringLiteral(R"(^(\d{1,9}):(\d{1,9})\+(\d{1,9})$)"));
    for (const QString &part : text.split(QLatin1Char(','))) {
        const QRegularExpressionMatch match = item.match(part.trimmed());
        const int page = match.hasMatch() ? match.captured(1).toInt() : 0;
        const int first = match.hasMatch() ? match.captured(2).toInt() : 0;
        const int last = match.hasMatch() ? match.captured(3).toInt() : 0;
        // First and last may come in either order or be equal; only that each is from 1 is checked
        // here.
        if (page < 1 || first < 1 || last < 1)
            return QStringLiteral("--join %1: \"%2\" is not PAGE:A+B, all from 1").arg(text, part);
        joined->append({page, first, last});
    }
    return QString();
}

QString readTrim(const QString &value, std::optional<trimming::Sharing> *trim)
{
    // The match is exact and case-sensitive, with no trimming as --order has, so "Each" or " all"
    // fail.
    if (value == QLatin1String("each"))
        *trim = trimming::Sharing::EachPage;
    else if (value == QLatin1String("odd-even"))
        *trim = trimming::Sharing::OddAndEvenPages;
    else if (value == QLatin1String("all"))
        *trim = trimming::Sharing::AllPages;
    else
        return QStringLiteral("--trim %1: not each, odd-even or all").arg(value);
    return QString();
}

QString readKeepMargin(const QString &text, double *millimetres)
{
    const std::optional<double> value = number(text);
    if (!value || *value < 0 || *value > kMaxKeepMarginMillimetres)
        return QStringLiteral("--keep-margin %1: not a length from 0 to %2 mm")
            .arg(text)
            .arg(kMaxKeepMarginMillimetres);
    *millimetres = *value;
    return QString();
}

// Options that take a value, given after "=" or as the next argument. Every option name must be in
// this list or in kFlagOptions.
const QStringList kValueOptions = {
    QStringLiteral("--vertical"), QStringLiteral("--horizontal"),  QStringLiteral("--grid"),
    QStringLiteral("--pages"),    QStringLiteral("--order"),       QStringLiteral("--overlap"),
    QStringLiteral("--skip"),     QStringLiteral("--plan"),        QStringLiteral("--join"),
    QStringLiteral("--trim"),     QStringLiteral("--keep-margin"), QStringLiteral("--password-file"),
};
// What a plan file holds already.
const QStringList kPlanHolds = {
    QStringLiteral("--vertical"), QStringLiteral("--horizontal"), QStringLiteral("--grid"),
    QStringLiteral("--suggest"),  QStringLiteral("--pages"),      QStringLiteral("--same-size-only"),
    QStringLiteral("--order"),    QStringLiteral("--overlap"),    QStringLiteral("--skip"),
    QStringLiteral("--join"),     QStringLiteral("--trim"),       QStringLiteral("--keep-margin"),
};
// Options that take no value; -h is the only short form.
const QStringList kFlagOptions = {
    QStringLiteral("--same-size-only"), QStringLiteral("--suggest"), QStringLiteral("--quiet"),
    QStringLiteral("--help"),           QStringLiteral("-h"),        QStringLiteral("--version"),
    QStringLiteral("--password-stdin"),
};

// Reached only for names in kValueOptions. Each reader returns an empty string on success and the
// message otherwise.
QString applyValue(const QString &name, const QString &value, CutOptions &options)
{
    if (name == QLatin1String("--vertical"))
        return readPercents(name, value, &options.vertical);
    if (name == QLatin1String("--horizontal"))
        return readPercents(name, value, &options.horizontal);
    if (name == QLatin1String("--grid"))
        return readGrid(value, &options.vertical, &options.horizontal);
    // parse reports through `error`, and parseCutOptions stops on it.
    if (name == QLatin1String("--pages")) {
        QString error;
        options.pages = pageselection::parse(value, &error);
        return error;
    }
    if (name == QLatin1String("--order"))
        return readOrder(value, &options.order);
    if (name == QLatin1String("--overlap"))
        return readOverlap(value, &options.overlapMillimetres);
    if (name == QLatin1String("--trim"))
        return readTrim(value, &options.trim);
    if (name == QLatin1String("--keep-margin"))
        return readKeepMargin(value, &options.keepMarginMillimetres);
    // The path is stored as given and is not opened here; an empty name is the only thing refused.
    if (name == QLatin1String("--plan")) {
        options.planPath = value;
        return value.isEmpty() ? QStringLiteral("--plan needs a file name") : QString();
    }
    if (name == QLatin1String("--join"))
        return readJoins(value, &options.joined);
    if (name == QLatin1String("--password-file")) {
        options.passwordFile = value;
        return value.isEmpty() ? QStringLiteral("--password-file needs a file name") : QString();
    }
    // The fall-through case is --skip, the one name in kValueOptions not tested above.
    return readSkips(value, &options.skipped);
}

// Only names in kFlagOptions reach here, so the last branch covers both --help and -h.
void applyFlag(const QString &name, CutOptions &options)
{
    if (name == QLatin1String("--same-size-only"))
        options.sameSizeOnly = true;
    else if (name == QLatin1String("--suggest"))
        options.suggest = true;
    else if (name == QLatin1String("--quiet"))
        options.quiet = true;
    else if (name == QLatin1String("--password-stdin"))
        options.passwordStdin = true;
    else if (name == QLatin1String("--version"))
        options.version = true;
    else
        options.help = true;
}

// What is wrong with the options taken together, once each has been read.
QString checkTogether(const CutOptions &options, const QStringList &files, const QStringList &given)
{
    // Checks run in a fixed order and only the first problem is reported. The file count comes
    // first, so parseCutOptions can take files.at(0) and at(1) whenever this returns empty.
    if (files.size() != 2)
        return QStringLiteral("give IN.pdf and OUT.pdf (%1 file name(s) given); see --help").arg(files.size());
    if (options.passwordStdin && !options.passwordFile.isEmpty())
        return QStringLiteral("give --password-file or --password-stdin, not both");
    // With a plan, any option the plan holds is refused, --overlap among them, while --quiet and
    // the password options stay allowed. The checks after this block concern lines and trimming,
    // so they are skipped.
    if (!options.planPath.isEmpty()) {
        for (const QString &name : kPlanHolds) {
            if (given.contains(name))
                return QStringLiteral("--plan holds the lines, the order, the pieces left out and the overlap: "
                                      "give it without %1")
                    .arg(name);
        }
        return QString();
    }
    const bool sawGrid = given.contains(QStringLiteral("--grid"));
    const bool sawLines
        = given.contains(QStringLiteral("--vertical")) || given.contains(QStringLiteral("--horizontal"));
    if (sawGrid && sawLines)
        return QStringLiteral("--grid makes its own lines: give it without --vertical and --horizontal");
    // Tested by name, because keepMarginMillimetres defaults to 2 and cannot tell a given value
    // from the default.
    if (given.contains(QStringLiteral("--keep-margin")) && !options.trim)
        return QStringLiteral("--keep-margin is the margin a trim keeps: give it with --trim");
    if (options.trim && (options.suggest || sawGrid || sawLines))
        return QStringLiteral("--trim places each page's lines: give it without --vertical, --horizontal, --grid and "
                              "--suggest");
    // A trim on its own is enough; --order, --pages, --skip and --join still apply alongside it.
    if (options.trim)
        return QString();
    if (options.suggest && (sawGrid || sawLines))
        return QStringLiteral("--suggest finds each page's lines: give it without --vertical, --horizontal and --grid");
    // sawGrid counts even when the grid made no lines, so "--grid 1x1" passes here. A given
    // --vertical or --horizontal always leaves at least one value, since readPercents refuses an
    // empty list.
    if (!options.suggest && options.vertical.isEmpty() && options.horizontal.isEmpty() && !sawGrid)
        return QStringLiteral(
            "nothing to cut along: give --vertical, --horizontal, --grid, --suggest, --trim or --plan");
    return QString();
}

} // namespace

// Reads the arguments left to right. On the first error it returns at once with options only
// partly filled. `given` records each option name as it is met, repeats included, for
// checkTogether.
ParsedOptions parseCutOptions(const QStringList &arguments)
{
    ParsedOptions parsed;
    CutOptions &options = parsed.options;
    QStringList files;
    QStringList given;
    bool optionsEnded = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // After "--" everything is a file; before it, a bare "-" and any argument not starting
        // with '-' are files too.
        if (optionsEnded || !argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-")) {
            files.append(argument);
            continue;
        }
        if (argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        // The split is at the first "=", so "--plan=a=b.json" gets "a=b.json" as its file name.
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? argument : argument.left(equals);
        // A flag written with "=" drops through to the error below, so "--quiet=1" reports that it
        // takes no value.
        if (kFlagOptions.contains(name) && equals < 0) {
            given.append(name);
            applyFlag(name, options);
            continue;
        }
        if (!kValueOptions.contains(name)) {
            parsed.error = kFlagOptions.contains(name) ? QStringLiteral("%1 takes no value").arg(name)
                                                       : QStringLiteral("unknown option %1; see --help").arg(name);
            return parsed;
        }
        QString value;
        if (equals >= 0) {
            value = argument.mid(equals + 1);
        } else if (i + 1 < arguments.size()) {
            value = arguments.at(++i);
        } else {
            parsed.error = QStringLiteral("%1 needs a value; see --help").arg(name);
            return parsed;
        }
        given.append(name);
        parsed.error = applyValue(name, value, options);
        if (!parsed.error.isEmpty())
            return parsed;
    }
    // --help and --version skip the combination checks, so "tessera-cut --help" needs no files;
    // input and output then stay empty.
    if (options.help || options.version)
        return parsed;
    parsed.error = checkTogether(options, files, given);
    if (parsed.error.isEmpty()) {
        // Both indexes are in range because checkTogether refuses any file count but two.
        options.input = files.at(0);
        options.output = files.at(1);
    }
    return parsed;
}

// The option list and the exit codes here are text only; nothing in this function maps them. The
// keep-margin range matches kMaxKeepMarginMillimetres.
QString usageText()
{
    return QStringLiteral("usage: tessera-cut IN.pdf OUT.pdf [options]\n"
                          "Cuts the pages of IN.pdf into pieces, each piece a page of OUT.pdf, by the\n"
                          "same rules as the Tessera editor. OUT may be IN; IN stays whole on failure.\n"
                          "\n"
                          "  --vertical P[,P...]      vertical cut lines at P percent of the page's width\n"
                          "                           as shown (e.g. 50, or 33.3,66.7)\n"
                          "  --horizontal P[,P...]    horizontal cut lines at P percent of its height\n"
                          "  --grid CxR               C columns and R rows of equal pieces (e.g. 2x1);\n"
                          "                           given twice, the last one counts\n"
                          "  --pages PAGES            the pages to cut: \"1,3,5-7\", \"odd\", \"even\" or\n"
                          "                           \"all\" (default); the others stay whole\n"
                          "  --same-size-only         of those, only the pages the size of the first one\n"
                          "  --order ORDER            horizontal (default), vertical, rtl, vertical-rtl\n"
                          "  --overlap MM             pieces overlap by MM millimetres at every cut\n"
                          "  --suggest                each page's own lines from its blank gaps, instead\n"
                          "                           of --vertical/--horizontal/--grid: a page in\n"
                          "                           columns is cut at its gutters and above and below\n"
                          "                           each block across them (title, wide figure), that\n"
                          "                           block one piece, and read vertical (vertical-rtl\n"
                          "                           with --order rtl or vertical-rtl)\n"
                          "  --trim BOXES             trim each page's white margins, leaving what it\n"
                          "                           shows as one piece: each (every page its own box),\n"
                          "                           odd-even (one box for odd and one for even pages)\n"
                          "                           or all (one box for all pages); pages with nothing\n"
                          "                           on them stay whole\n"
                          "  --keep-margin MM         the margin --trim keeps around the content, 0 to\n"
                          "                           20 millimetres (default 2)\n"
                          "  --skip PAGE:PIECE[,...]  leave out piece PIECE (numbered in the chosen\n"
                          "                           order) of page PAGE\n"
                          "  --join PAGE:A+B[,...]    make one piece of pieces A and B of page PAGE and\n"
                          "                           all between them, numbered as before any join\n"
                          "  --plan FILE              cut by a plan saved in the editor (File > Save Cut\n"
                          "                           Plan), instead of the options above; pages past\n"
                          "                           the plan's stay whole\n"
                          "  --password-file FILE     the password of a locked IN: the first line of FILE\n"
                          "  --password-stdin         the password: the first line of standard input\n"
                          "  --quiet                  no progress on standard error\n"
                          "  --help, --version\n"
                          "\n"
                          "Percent positions are of the page as a viewer shows it: its crop box,\n"
                          "turned by its rotation. Exit code 0 on success; otherwise one line\n"
                          "\"tessera-cut: \" and the reason on standard error, and the code:\n"
                          "1 bad option or plan file, 2 file not found, 3 not a PDF, 4 damaged or not cuttable,\n"
                          "5 a password needed or wrong, 6 a planned piece misses its page, 7 no pieces left,\n"
                          "8 cannot write OUT, 9-11 the PDF libraries failed.\n"
                          "A locked IN is cut locked alike: the same passwords and permissions.\n");
}
