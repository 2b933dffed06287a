#pragma once

#include "cutting/piece.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// "box.txt", the converter's list of the pieces to cut: one line per kept
// piece, "page x y width height " in PDF points from the page's top-left
// corner, pages in order and each page's pieces in output order.
namespace cropboxfile {

// Page-image pixels as points, at the render run's resolution.
float toPoints(double imagePixels);

// The file's text for the per-page pieces (page-image pixels). Deleted pieces
// and pieces whose four values are all 0 are left out, so a page whose every
// piece is deleted has no line.
QByteArray text(const QVector<QVector<Piece>> &pagePieces);

// Replaces the file at `path` with `contents`. Returns the reason when the
// file could not be written in full, an empty string otherwise.
QString write(const QString &path, const QByteArray &contents);

} // namespace cropboxfile
