#pragma once

#include "cutting/piece.h"

#include <QByteArray>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QVector>

// "box.txt", the converter's list of the pieces to cut: one line per kept
// piece, "page x y width height " in PDF points from the page's top-left
// corner, pages in order and each page's pieces in output order.
namespace cropboxfile {

// Page-image pixels as points, at the render run's resolution.
float toPoints(double imagePixels);

// Whether the converter finds some of the page in a piece of a page image of
// imageSize pixels: the piece has area on the image, and starts before its
// last column and row of pixels. The image is the page rounded up to whole
// pixels, so those may lie partly beyond the page, and a piece within them
// may hold nothing of it. The converter refuses a piece with no area on its
// page: lines on the page's edge, two lines at one place or a line dragged
// off the page make such pieces, and they are left out of the file.
bool landsOnPage(const QRectF &piece, QSize imageSize);

// The file's text for the per-page pieces (page-image pixels). Deleted pieces
// and pieces whose four values are all 0 are left out, so a page whose every
// piece is deleted has no line.
QByteArray text(const QVector<QVector<Piece>> &pagePieces);

// Replaces the file at `path` with `contents`. Returns the reason when the
// file could not be written in full, an empty string otherwise.
QString write(const QString &path, const QByteArray &contents);

} // namespace cropboxfile
