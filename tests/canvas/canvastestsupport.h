#pragma once

// What the canvas tests share: genuine mouse events at fractional positions,
// a canvas with a page on it, and a bare page in the window under test.

#include "editor/labeldraw.h"
#include "window/VidudIdiz.h"

#include "testfolder.h"
#include "windowharness.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QVector>

#include <memory>

// Drawing modes and line kinds as columns of test tables.
Q_DECLARE_METATYPE(DrawMode)
Q_DECLARE_METATYPE(LineKind)

// QTest takes integer points; the hit tolerance needs half pixels.
inline void sendMouse(QWidget *widget, QEvent::Type type, const QPointF &pos, Qt::MouseButton button = Qt::NoButton,
                      Qt::MouseButtons held = Qt::NoButton)
{
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

inline void hover(QWidget *widget, const QPointF &pos)
{
    sendMouse(widget, QEvent::MouseMove, pos);
}

// A page of width x height image pixels shown at zoom 1: one whole piece
// until lines cut it.
inline void putPageOnCanvas(labeldraw *canvas, int width, int height)
{
    canvas->imageWidth = width;
    canvas->imageHeight = height;
    canvas->displayWidth = width;
    canvas->displayHeight = height;
    canvas->setFixedSize(width, height);
    canvas->recut();
}

// A bare canvas with a page of width x height at zoom 1, in a test folder of
// its own.
class CanvasFixture
{
public:
    explicit CanvasFixture(int width = 600, int height = 800)
    {
        putPageOnCanvas(&canvas, width, height);
    }

    // Declared first, so that the canvas is gone before its folder.
    TestFolder folder;
    labeldraw canvas;
};

// A bare page of the canvas's size in the window: a one-page document of
// that size opened by the stand-in converter, after which the canvas goes back
// to the bare page at zoom 1, without the placeholder lines a new page gets.
// Until then there is no page image to draw on, as before any document is
// opened.
inline void showBarePage(WindowHarness &harness)
{
    labeldraw *canvas = harness.window->canvas;
    const QSize size(canvas->imageWidth, canvas->imageHeight);
    const QString document = harness.makeDocument(QStringLiteral("page.pdf"), {{size}});
    harness.window->openDropped(document);
    QTRY_VERIFY(!harness.window->isOpening());
    canvas->dellineAll();
    putPageOnCanvas(canvas, size.width(), size.height());
}
