#pragma once

#include <QByteArray>
#include <QRectF>
#include <QString>
#include <QVector>

// The words of a page as the converter's page text file ("text_pg_0001.htm")
// places them: one absolutely positioned element per word, its box in
// page-image pixels.
namespace pagewords {

// The word boxes of a page text file's contents, in file order. An element
// whose box cannot be read, or that has no area, is left out.
QVector<QRectF> fromHtml(const QByteArray &html);

// The word boxes of the file at `path`; none when it cannot be read.
QVector<QRectF> read(const QString &path);

} // namespace pagewords
