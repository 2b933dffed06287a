/*
 * Passes the window's mouse presses, moves and releases straight to QMainWindow's handlers, adding
 * nothing.
 */
#include "window/VidudIdiz.h"

#include <QMouseEvent>

void VidudIdiz::mousePressEvent(QMouseEvent *event)
{
    QMainWindow::mousePressEvent(event);
}

void VidudIdiz::mouseMoveEvent(QMouseEvent *event)
{
    QMainWindow::mouseMoveEvent(event);
}

void VidudIdiz::mouseReleaseEvent(QMouseEvent *event)
{
    QMainWindow::mouseReleaseEvent(event);
}

