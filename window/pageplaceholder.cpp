#include "window/pageplaceholder.h"

#include <QCoreApplication>
#include <QPainter>

QPixmap pagePlaceholder(QSize shown, int page)
{
    QPixmap sheet(shown);
    sheet.fill(QColor(0xf2, 0xf2, 0xf2));
    QPainter painter(&sheet);
    painter.setPen(QColor(0x70, 0x70, 0x70));
    painter.drawText(sheet.rect(), Qt::AlignCenter,
                     QCoreApplication::translate("VidudIdiz", "Rendering page %1…").arg(page));
    return sheet;
}
