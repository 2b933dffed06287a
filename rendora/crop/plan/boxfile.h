#pragma once

#include <QString>
#include <QVector>

// One line of the crop-box file: a piece of a page, in PDF points measured from
// the top-left corner of the page as it is shown (crop box turned by /Rotate),
// y growing downwards.
struct BoxLine
{
    int lineNumber = 0; // 1-based, for messages
    int page = 0;       // 0-based page index in the source document
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

struct BoxFile
{
    QVector<BoxLine> lines;
    QString error; // empty when the file was read; otherwise the reason, e.g. "box file line 3: ..."
};

// Reads the crop-box file the editor writes: one piece per line,
// "page x y width height", fields separated by spaces, a line feed after each
// line. Anything else is refused with the number of the first bad line: an
// editor bug or a hand-edited file must not turn into a silently wrong cut.
// Page indexes are checked against the document later (see checkPages).
BoxFile parseBoxFile(const QByteArray &content);
BoxFile readBoxFile(const QString &path);

// The reason for the first line whose page is not in a document of pageCount
// pages, or an empty string.
QString checkPages(const QVector<BoxLine> &lines, int pageCount);
