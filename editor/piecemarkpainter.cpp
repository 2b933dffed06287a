/*
 * Draws the numbered disks and the deleted-piece marks from three caches, each rebuilt only when
 * its key changes. The disk pixmap and the scaled deleted image depend on the device pixel ratio,
 * and the laid-out number texts depend on the painter's font. drawNumber stamps the cached disk at
 * the disk's top left and centres the prepared text on it. drawDeleted hatches the piece and
 * stretches the cached image into the mark rectangle.
 */
#include "editor/piecemarkpainter.h"

#include <QPainter>

namespace {

const QColor markRed(255, 0, 0, 255);
// Same 20 as piecemarks' disk, so the stamp fills exactly the square that numberDisk places and
// the drag repaints.
constexpr int diskSize = 20;
constexpr int markSize = 30;

} // namespace

void PieceMarkPainter::drawNumber(QPainter &painter, const QRectF &disk, int number)
{
    const qreal ratio = painter.device()->devicePixelRatioF();
    painter.drawPixmap(disk.topLeft(), diskStamp(ratio));
    const QStaticText &text = numberText(number, painter.font());
    const QSizeF size = text.size();
    painter.setPen(QPen(markRed, 1, Qt::SolidLine));
    painter.drawStaticText(QPointF(disk.center().x() - size.width() / 2, disk.center().y() - size.height() / 2), text);
}

void PieceMarkPainter::drawDeleted(QPainter &painter, const QRectF &piece, const QRectF &mark)
{
    painter.fillRect(piece, QBrush(Qt::black, Qt::Dense3Pattern));
    const QPixmap &image = deletedImage(painter.device()->devicePixelRatioF());
    painter.drawPixmap(mark, image, QRectF(image.rect()));
}

const QPixmap &PieceMarkPainter::diskStamp(qreal ratio)
{
    // A move to another screen changes the ratio; at ratio 2 the side is qCeil(21 * 2) = 42 device
    // pixels, still 21 logical ones.
    if (m_diskStamp.isNull() || m_diskStamp.devicePixelRatio() != ratio) {
        // One pixel more than the disk: its outline covers the right and bottom edge too.
        const int side = qCeil((diskSize + 1) * ratio);
        m_diskStamp = QPixmap(side, side);
        m_diskStamp.setDevicePixelRatio(ratio);
        m_diskStamp.fill(Qt::transparent);
        QPainter stamp(&m_diskStamp);
        stamp.setPen(QPen(markRed, 1, Qt::SolidLine));
        stamp.setBrush(QBrush(Qt::white, Qt::SolidPattern));
        stamp.drawEllipse(QRectF(0, 0, diskSize, diskSize));
    }
    return m_diskStamp;
}

const QStaticText &PieceMarkPainter::numberText(int number, const QFont &font)
{
    // Text layouts prepared with one font do not fit another, so a font change drops them all.
    if (font != m_numberFont) {
        m_numberTexts.clear();
        m_numberFont = font;
    }
    // Grown on demand, one slot per number up to the largest seen; new slots hold empty text.
    if (number >= m_numberTexts.size())
        m_numberTexts.resize(number + 1);
    QStaticText &text = m_numberTexts[number];
    // Empty text marks an unprepared slot, and QString::number never gives an empty string, so
    // each number is laid out once.
    if (text.text().isEmpty()) {
        text.setText(QString::number(number));
        text.setTextFormat(Qt::PlainText);
        text.prepare(QTransform(), font);
    }
    return text;
}

const QPixmap &PieceMarkPainter::deletedImage(qreal ratio)
{
    // Loaded once per screen pixel ratio, not on every paint.
    if (m_deletedImageRatio != ratio) {
        const QPixmap image(QStringLiteral(":/iconoption/icons/deletered.png"));
        // At ratio 1.5 the image is scaled to qRound(45) = 45 device pixels, which shows as 30
        // logical ones.
        const int side = qRound(markSize * ratio);
        m_deletedImage
            = image.isNull() ? image : image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_deletedImage.setDevicePixelRatio(ratio);
        m_deletedImageRatio = ratio;
    }
    return m_deletedImage;
}
