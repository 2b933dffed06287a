#pragma once

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>

#include <cmath>
#include <optional>

// What the editor and its converter tell each other, written once for both
// sides: the options of the two runs, the converter's exit codes, its lines
// on standard error, the render run's progress lines on standard output, and
// the resolution and names of the page images it writes. Header-only and on
// Qt Core alone, so that the converter still links nothing of the editor.
namespace converterprotocol {

// ---- Command lines
//
//     rendora -htmlformat IN.pdf OUTDIR/text.xml    the render run
//     rendora -crop BOX.txt IN.pdf OUT.pdf          the crop run
inline constexpr char kRenderOption[] = "-htmlformat";
inline constexpr char kCropOption[] = "-crop";

// ---- The password
//
//     rendora -password-stdin -htmlformat ...   either run, before its option
//
// The first line of standard input is then the password the input PDF is
// opened with, user or owner, in UTF-8 and ended by "\n"; the render run's
// page requests follow it. A password never goes on the command line, where
// every user of the machine can read it in the process list. A password that
// holds a "\n" cannot be given.
inline constexpr char kPasswordOption[] = "-password-stdin";

inline QByteArray passwordLine(const QByteArray &password)
{
    return password + '\n';
}

// The password in one line, without its "\n"; a "\r" before it, which an
// editor on Windows leaves in a password file, is not part of it.
inline QByteArray readPasswordLine(QByteArray line)
{
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

// ---- Exit codes

// The editor maps these to messages and tessera-cut's manual lists them, so
// the values are fixed: add new codes at the bottom and never renumber. Every
// code but Ok comes with one reason line on standard error.
enum class ExitCode : int {
    Ok = 0,
    Usage = 1,        // the command line is not one of the two runs
    FileNotFound = 2, // the input PDF or the box file does not exist
    NotPdf = 3,       // empty, or does not start like a PDF
    Damaged = 4,      // a PDF the libraries cannot read or repair
    Encrypted = 5,    // needs a password
    BadBoxFile = 6,   // "box file line N: what is wrong", also a page the document does not have
                      // or a piece with no area on its page
    NoPieces = 7,     // no line of the box file gives a piece
    CannotWrite = 8,  // the output folder or file cannot be written
    Crashed = 9,      // the library work died (a signal) while reading the input
    TimedOut = 10,    // the library work stopped making progress and was ended
    Failed = 11,      // anything else that went wrong inside the run
};

// ---- Lines on standard error

// Every line the converter writes there starts with its name: one reason,
// "rendora: <reason>", ends a failed run; a run that did its work may leave
// remarks, "rendora: warning: <remark>". tessera-cut, which runs the same
// code in its own process, puts its own name in their place.
inline constexpr char kConverterName[] = "rendora";

// "rendora: ", how each of the program's lines starts.
inline QString linePrefix(const char *program = kConverterName)
{
    return QLatin1String(program) + QLatin1String(": ");
}

// "rendora: warning: ", how each of its remark lines starts.
inline QString remarkPrefix(const char *program = kConverterName)
{
    return linePrefix(program) + QLatin1String("warning: ");
}

inline QString reasonLine(const char *program, const QString &reason)
{
    return linePrefix(program) + reason + QLatin1Char('\n');
}

inline QString remarkLine(const char *program, const QString &remark)
{
    return remarkPrefix(program) + remark + QLatin1Char('\n');
}

// A remark of the render run about one page: a fixed start, the page number,
// a fixed end.
struct PageRemark
{
    const char *start;
    const char *end;

    QString forPage(int page) const
    {
        return QLatin1String(start) + QString::number(page) + QLatin1String(end);
    }
    // The page named in such a remark; nothing for any other remark.
    std::optional<int> pageIn(const QString &remark) const
    {
        const QLatin1String head(start);
        const QLatin1String tail(end);
        if (!remark.startsWith(head) || !remark.endsWith(tail) || remark.size() <= head.size() + tail.size())
            return std::nullopt;
        const QString number = remark.mid(head.size(), remark.size() - head.size() - tail.size());
        for (const QChar c : number) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
        }
        bool ok = false;
        const int page = number.toInt(&ok);
        return ok ? std::optional<int>(page) : std::nullopt;
    }
};

// A page that poppler cannot read, which the render run shows blank.
inline constexpr PageRemark kBlankPage{"page ", " cannot be read"};

// A remark of the render run that gives a reason after a fixed start.
struct ReasonRemark
{
    const char *start;

    QString withReason(const QString &reason) const
    {
        return QLatin1String(start) + reason;
    }
    // The reason given in such a remark; nothing for any other remark.
    std::optional<QString> reasonIn(const QString &remark) const
    {
        const QLatin1String fixed(start);
        if (!remark.startsWith(fixed))
            return std::nullopt;
        return remark.mid(fixed.size());
    }
};

// The crop run would not cut the pages as the render run showed them.
inline constexpr ReasonRemark kNotCuttable{"the document can be viewed but not cut: "};
// Poppler stalled or crashed on the file; the pages shown come from qpdf's
// copy of it without its form.
inline constexpr ReasonRemark kShownFromCopy{"the document is shown from a repaired copy without its form fields: "};

// Why a run ended with ExitCode::Encrypted: "IN: needs a password" when it was
// given none (or the empty one), "IN: wrong password" when the one it was
// given opens nothing.
enum class PasswordProblem { None, Needed, Wrong };
inline constexpr char kNeedsPassword[] = "needs a password";
inline constexpr char kWrongPassword[] = "wrong password";

inline QString passwordReason(const QString &pdfPath, PasswordProblem problem)
{
    return pdfPath + QLatin1String(": ")
           + QLatin1String(problem == PasswordProblem::Wrong ? kWrongPassword : kNeedsPassword);
}

// The problem a reason line (without the program's prefix) names.
inline PasswordProblem passwordProblemIn(const QString &reason)
{
    if (reason.endsWith(QLatin1String(": ") + QLatin1String(kWrongPassword)))
        return PasswordProblem::Wrong;
    if (reason.endsWith(QLatin1String(": ") + QLatin1String(kNeedsPassword)))
        return PasswordProblem::Needed;
    return PasswordProblem::None;
}

// ---- The render run's progress lines on standard output
//
//     pages N          the page count, first of all
//     size K W H       page K's image is W x H pixels, for K = 1 ... N
//     page K           page K's files are complete
//
// One line each, ASCII, ended by "\n". A run that starts again from a
// repaired copy starts again with its own "pages" line.

struct ProgressLine
{
    enum class Kind { Unknown, Pages, Size, PageDone };
    Kind kind = Kind::Unknown;
    int number = 0; // Pages: the count; Size and PageDone: the page, from 1
    QSize size;     // Size: the image's pixels
};

inline constexpr char kPagesWord[] = "pages";
inline constexpr char kSizeWord[] = "size";
inline constexpr char kPageWord[] = "page";

inline QByteArray pagesLine(int count)
{
    return QByteArray(kPagesWord) + ' ' + QByteArray::number(count) + '\n';
}

inline QByteArray sizeLine(int page, QSize pixels)
{
    return QByteArray(kSizeWord) + ' ' + QByteArray::number(page) + ' ' + QByteArray::number(pixels.width()) + ' '
           + QByteArray::number(pixels.height()) + '\n';
}

inline QByteArray pageDoneLine(int page)
{
    return QByteArray(kPageWord) + ' ' + QByteArray::number(page) + '\n';
}

// One line without its "\n" (white space around it does not count). Unknown
// for anything else, and for numbers no run writes: a count below 1 (a run
// that finds no page fails; it never announces none), a page below 1, a
// negative size.
inline ProgressLine readProgressLine(const QByteArray &line)
{
    // The whole of field as a number of at least least, or -1.
    const auto number = [](const QByteArray &field, int least) {
        bool ok = false;
        const int value = field.toInt(&ok);
        return ok && value >= least ? value : -1;
    };
    const QList<QByteArray> fields = line.trimmed().split(' ');
    const QByteArray &word = fields.first();
    ProgressLine read;
    if (word == kPagesWord && fields.size() == 2) {
        read.number = number(fields[1], 1);
        if (read.number > 0)
            read.kind = ProgressLine::Kind::Pages;
    } else if (word == kSizeWord && fields.size() == 4) {
        read.number = number(fields[1], 1);
        read.size = QSize(number(fields[2], 0), number(fields[3], 0));
        if (read.number > 0 && read.size.width() >= 0 && read.size.height() >= 0)
            read.kind = ProgressLine::Kind::Size;
    } else if (word == kPageWord && fields.size() == 2) {
        read.number = number(fields[1], 1);
        if (read.number > 0)
            read.kind = ProgressLine::Kind::PageDone;
    }
    return read;
}

// ---- Pages the editor asks for
//
// While a render run works, the editor may write lines on the converter's
// standard input, "page N\n" for page N (from 1): the page the user went to,
// or the first one the thumbnail strip shows. The run renders that page next,
// with the pages after it, then goes on with the rest. A line the run cannot
// read, or a page it has done already, changes nothing.

inline QByteArray pageRequestLine(int page)
{
    return QByteArray(kPageWord) + ' ' + QByteArray::number(page) + '\n';
}

// The page one line asks for, without its "\n"; 0 for anything else.
inline int readPageRequest(const QByteArray &line)
{
    const QList<QByteArray> fields = line.trimmed().split(' ');
    if (fields.size() != 2 || fields[0] != kPageWord)
        return 0;
    bool ok = false;
    const int page = fields[1].toInt(&ok);
    return ok && page > 0 ? page : 0;
}

// ---- The page images

// The render run draws every page at this resolution, and the editor, which
// measures its pieces on those images, turns their pixels into points by it:
// the resolution is part of the contract, not a setting.
inline constexpr int kDotsPerInch = 150;
inline constexpr double kPointsPerInch = 72.0;
inline constexpr double kPixelsPerPoint = kDotsPerInch / kPointsPerInch;

// The pixels of an image of a page that many points long, rounded up as
// pdftoppm does, so that an image of ours and one of pdftoppm -r 150 have the
// same size. Points times dpi, then divided, keeps whole results whole (792 *
// 150 / 72 is exactly 1650; 792 * (150 / 72.0) is not). Not yet an int: a
// forged page of 1e30 points fits none, and each side decides what becomes of
// such a page.
inline double imagePixels(double points)
{
    return std::ceil(points * kDotsPerInch / kPointsPerInch);
}

// Page-image pixels as points.
inline double points(double imagePixels)
{
    return imagePixels * kPointsPerInch / kDotsPerInch;
}

// The editor's thumbnail strip shows every page at this size, whatever its
// shape; the render run makes the picture from the page it has just drawn.
inline constexpr int kThumbnailSide = 85;
inline constexpr char kThumbnailFolder[] = "thumbnails";

// The render run's files in its output folder for page K, from 1:
// "text_pg_0001.png", the image; "text_pg_0001.htm", its words placed in the
// image's pixels; "thumbnails/text_pg_0001.png".
inline QString pageImageFile(int page)
{
    return QString::asprintf("text_pg_%04d.png", page);
}

inline QString pageTextFile(int page)
{
    return QString::asprintf("text_pg_%04d.htm", page);
}

inline QString pageThumbnailFile(int page)
{
    return QLatin1String(kThumbnailFolder) + QLatin1Char('/') + pageImageFile(page);
}

} // namespace converterprotocol
