#include "window/pageplaceholder.h"

#include <QCoreApplication>
#include <QPainter>

QPixmap pagePlaceholder(QSize shown, int page)
{
    QPixmap sheet(shown);
    sheet.fill(QColor(0xf2, 0xf2, 0xf2));
    QPainter painter(&sheet);
    painter.setPen(QColor(0x70, 0x70, 0x70));
    // Above the middle, where the canvas numbers the page's one piece.
    painter.drawText(QRect(0, 0, sheet.width(), sheet.height() / 2), Qt::AlignCenter,
                     QCoreApplication::translate("VidudIdiz", "Rendering page %1…").arg(page));
    return sheet;
}
