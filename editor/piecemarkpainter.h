#pragma once

#include <QFont>
#include <QPixmap>
#include <QStaticText>
#include <QVector>

class QPainter;
class QRectF;

// Draws the canvas's piece marks. A dense grid has hundreds of them and every
// paint draws them all, so what they share is prepared once: the disk as a
// stamp, each number's text laid out, the deleted-piece image scaled.
class PieceMarkPainter
{
public:
    // The red-rimmed white disk in `disk` (20 x 20) with `number` centred in it.
    void drawNumber(QPainter &painter, const QRectF &disk, int number);
    // The black hatch over `piece` and the deleted-piece image in `mark`.
    void drawDeleted(QPainter &painter, const QRectF &piece, const QRectF &mark);

private:
    const QPixmap &diskStamp(qreal ratio);
    const QStaticText &numberText(int number, const QFont &font);
    const QPixmap &deletedImage(qreal ratio);

    QPixmap m_diskStamp;
    QVector<QStaticText> m_numberTexts;
    QFont m_numberFont;
    QPixmap m_deletedImage;
    qreal m_deletedImageRatio = 0;
};
