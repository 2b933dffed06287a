#include "ui_VidudIdiz.h"
#include "window/VidudIdiz.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

// The strip's right border is dragged with the window's own mouse handlers:
// the strip and the page area stand side by side in a plain layout. The
// window's coordinates and the strip's (in the central widget) are compared
// as they are; the zone is wide enough for the menu bar's offset not to
// matter horizontally.
// The layouts leave no space between the strip and the page area, so the
// border zone lies over the page area's frame; the form has the frame track
// the pointer so that its moves without a button reach the window.
void VidudIdiz::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF position = event->position();
    const int x = position.toPoint().x();
    const QRect strip = ui->listwidget_view->geometry();

    if (draggingStripBorder) {
        const QScreen *screen = QGuiApplication::primaryScreen();
        const int limit = (screen ? screen->virtualGeometry().width() : 0) - 576;
        if (x > limit)
            return;
        const int width = std::max(0, x - strip.x());
        ui->listwidget_view->setMinimumWidth(width);
        ui->listwidget_view->setMaximumWidth(width);
        return;
    }

    const int stripRight = strip.x() + strip.width();
    if (stripRight + 2 < x && x <= stripRight + 7 && position.y() > strip.y()) {
        hoverStripBorder = true;
        setCursor(Qt::SplitHCursor);
        return;
    }
    hoverStripBorder = false;
    setCursor(Qt::ArrowCursor);

    const QRect pageArea = ui->frame_back->geometry();
    const int pageAreaBottom = pageArea.y() + pageArea.height();
    if (position.y() > pageAreaBottom + 2 && position.y() < pageAreaBottom + 8 && position.x() > pageArea.x()) {
        hoverPageAreaBottom = true;
        setCursor(Qt::SplitVCursor);
    } else {
        hoverPageAreaBottom = false;
        setCursor(Qt::ArrowCursor);
    }
}

void VidudIdiz::mousePressEvent(QMouseEvent *event)
{
    const bool left = event->button() == Qt::LeftButton;
    draggingStripBorder = hoverStripBorder && left;
    pressPageAreaBottom = hoverPageAreaBottom && left;
}

void VidudIdiz::mouseReleaseEvent(QMouseEvent *)
{
    draggingStripBorder = false;
    pressPageAreaBottom = false;
}
