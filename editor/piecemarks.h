#pragma once

#include "cutting/piece.h"
#include "editor/cutline.h"

#include <QRect>
#include <QRectF>
#include <QRegion>
#include <QVector>

// Where the canvas draws its marks, shared by painting and by the drag, which
// repaints only the marks and lines that moved.
namespace piecemarks {

// The number disk: 20 x 20, centred on the piece.
QRectF numberDisk(const QRectF &piece);
// The deleted-piece image: 30 x 30, centred on the piece.
QRectF deletedMark(const QRectF &piece);

// The pixels a line drawn at `fraction` of the display covers, with a pixel
// to spare on either side.
QRect lineBand(LineKind kind, float fraction, float displayWidth, float displayHeight);

// What has to be painted again when the canvas's pieces change from `before`
// to `after`: the disk of every piece whose place or number changed, and the
// whole of every deleted piece that appeared, moved or went away.
QRegion changedMarks(const QVector<Piece> &before, const QVector<Piece> &after);

} // namespace piecemarks
