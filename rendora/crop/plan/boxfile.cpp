/*
 * Parses a box file of "page x y width height" lines into BoxLines, stopping at the first bad line
 * with a message that gives its 1-based number. readBoxFile only adds reading the file. checkPages
 * is a separate pass, run once the page count is known, that checks each page index against it.
 */
#include "rendora/crop/plan/boxfile.h"

#include <QFile>

#include <cmath>

namespace {

QString lineError(int lineNumber, const QString &what)
{
    return QStringLiteral("box file line %1: %2").arg(lineNumber).arg(what);
}

// Fields may be separated by spaces or tabs; a carriage return before the line
// feed is tolerated so a file saved by a Windows editor still reads.
QList<QByteArray> fieldsOf(QByteArray line)
{
    if (line.endsWith('\r'))
        line.chop(1);
    // simplified() turns runs of spaces and tabs into one space and trims the ends, so splitting
    // on a space gives the fields. An empty line gives one empty field.
    return line.simplified().split(' ');
}

bool parseReal(const QByteArray &field, double &value)
{
    bool ok = false;
    value = field.toDouble(&ok);
    // Infinite and NaN values are rejected even when the text parses.
    return ok && std::isfinite(value);
}

} // namespace

BoxFile parseBoxFile(const QByteArray &content)
{
    BoxFile result;
    if (content.trimmed().isEmpty()) {
        result.error = QStringLiteral("box file is empty");
        return result;
    }
    QList<QByteArray> rawLines = content.split('\n');
    // Splitting leaves an empty last item after a final line feed. Without removing it, every file
    // that ends properly would fail with an empty line.
    if (rawLines.last().isEmpty())
        rawLines.removeLast(); // the line feed that ends the last line

    static const char *const names[] = {"page", "x", "y", "width", "height"};
    for (int i = 0; i < rawLines.size(); ++i) {
        const int lineNumber = i + 1;
        const QList<QByteArray> fields = fieldsOf(rawLines.at(i));
        // A blank line in the middle of the file is an error, not skipped.
        if (fields.size() == 1 && fields.first().isEmpty()) {
            result.error = lineError(lineNumber, QStringLiteral("empty line"));
            return result;
        }
        if (fields.size() < 5) {
            result.error = lineError(
                lineNumber, QStringLiteral("too few fields (%1 of 5: page x y width height)").arg(fields.size()));
            return result;
        }
        if (fields.size() > 5) {
            result.error = lineError(lineNumber, QStringLiteral("too many fields (%1, expected 5: page x y "
                                                                "width height)")
                                                     .arg(fields.size()));
            return result;
        }
        BoxLine box;
        box.lineNumber = lineNumber;
        bool pageOk = false;
        // Base 10 keeps a leading zero from meaning octal, so "010" is page 10.
        box.page = fields.at(0).toInt(&pageOk, 10);
        if (!pageOk) {
            result.error = lineError(
                lineNumber, QStringLiteral("page \"%1\" is not a whole number").arg(QString::fromLatin1(fields.at(0))));
            return result;
        }
        double *const reals[] = {&box.x, &box.y, &box.width, &box.height};
        for (int f = 0; f < 4; ++f) {
            if (!parseReal(fields.at(f + 1), *reals[f])) {
                result.error = lineError(lineNumber,
                                         QStringLiteral("%1 \"%2\" is not a number")
                                             .arg(QLatin1String(names[f + 1]), QString::fromLatin1(fields.at(f + 1))));
                return result;
            }
        }
        // Negative x and y are allowed, and so are zero sizes. Only width and height must not be
        // negative.
        if (box.width < 0 || box.height < 0) {
            result.error = lineError(
                lineNumber, QStringLiteral("negative %1").arg(QLatin1String(box.width < 0 ? "width" : "height")));
            return result;
        }
        result.lines.append(box);
    }
    return result;
}

BoxFile readBoxFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        BoxFile result;
        result.error = QStringLiteral("cannot read the box file %1: %2").arg(path, file.errorString());
        return result;
    }
    return parseBoxFile(file.readAll());
}

QString checkPages(const QVector<BoxLine> &lines, int pageCount)
{
    for (const BoxLine &box : lines) {
        // Pages count from 0, so with pageCount 3 only 0, 1 and 2 pass. The first bad line is
        // reported, and an empty QString means every page is in range.
        if (box.page < 0 || box.page >= pageCount)
            return lineError(box.lineNumber, QStringLiteral("page %1 out of range (the document has %2 pages, "
                                                            "counted from 0)")
                                                 .arg(box.page)
                                                 .arg(pageCount));
    }
    return QString();
}
