#pragma once

#include <QColor>
#include <QFile>
#include <QFont>
#include <QList>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QSizeF>
#include <QString>

// PDFs a test makes for the real converter: pages of given sizes, each
// filled with a colour and carrying words at known places.
namespace testpdf {

struct Word
{
    QString text;
    QPointF at; // points from the top-left corner of the page as drawn
};

struct Page
{
    QSizeF points;
    QList<Word> words;
    QColor fill = Qt::white;
};

// The pages are drawn upright; rotate() turns one afterwards.
inline bool write(const QString &path, const QList<Page> &pages)
{
    if (pages.isEmpty())
        return false;
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF());
    writer.setPageSize(QPageSize(pages.first().points, QPageSize::Point));
    QPainter painter(&writer);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
    for (int i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            writer.setPageSize(QPageSize(pages[i].points, QPageSize::Point));
            writer.newPage();
        }
        painter.fillRect(QRectF(QPointF(0, 0), pages[i].points), pages[i].fill);
        for (const Word &word : pages[i].words)
            painter.drawText(word.at, word.text);
    }
    return painter.end();
}

// Turns page `page` (1-based) by `degrees` clockwise with qpdf, as a scanner
// or a viewer's "rotate" leaves a page: the content stays, /Rotate changes.
inline bool rotate(const QString &path, int page, int degrees)
{
    const QString rotated = path + QStringLiteral(".rotated.pdf");
    const int code = QProcess::execute(QStringLiteral("qpdf"),
                                       {QStringLiteral("--rotate=+%1:%2").arg(degrees).arg(page), path, rotated});
    return code == 0 && QFile::remove(path) && QFile::rename(rotated, path);
}

} // namespace testpdf
