#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

namespace Poppler {
class Page;
}

// The page text file: every word of the page as an absolutely positioned
// element, placed in the pixels of the page image (pixelsPerPoint converts
// poppler's points), so a word can be found on the image where it is drawn.
// UTF-8, with the text escaped for HTML. A page that cannot be read (null)
// gets the file without words.
QByteArray pageTextHtml(const Poppler::Page *page, double pixelsPerPoint, QSize imageSize, int pageNumber);

// Text made safe for HTML element content and attribute values. Control
// characters, which some PDFs put in their text and which no HTML may hold, are
// dropped.
QString escapeHtml(const QString &text);

// value rounded to a tenth and "px", as QString::number(value, 'f', 1) writes
// it, appended to html.
void appendPixels(QString &html, double value);
