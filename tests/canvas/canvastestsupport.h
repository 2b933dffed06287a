#pragma once

// What the canvas tests share: genuine mouse events at fractional positions,
// and fixtures of a canvas with a page on it and of a main window whose
// questions a script answers.

#include "editor/labeldraw.h"
#include "window/VidudIdiz.h"

#include "scriptedprompts.h"
#include "standinconverter.h"
#include "testfolder.h"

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

// A main window with a bare page of width x height on the canvas at zoom 1,
// in a test folder of its own. Until showPage() there is no page image to
// draw on, as before any document is opened.
class CanvasWindowFixture
{
public:
    explicit CanvasWindowFixture(int width = 600, int height = 800)
        : m_pageSize(width, height)
    {
        auto scripted = std::make_unique<ScriptedPrompts>();
        prompts = scripted.get();
        window.setPrompts(std::move(scripted));
        window.show();
        putPageOnCanvas(window.canvas, width, height);
    }

    // A one-page document of the page's size opened by the stand-in
    // converter; the canvas then goes back to the bare page at zoom 1, without
    // the placeholder lines a new page gets.
    void showPage()
    {
        const QString document = folder.filePath(QStringLiteral("page.pdf"));
        QVERIFY(standin::install(folder.path()));
        QVERIFY(standin::prepare(document, {{m_pageSize}}));
        window.openDropped(document);
        QTRY_VERIFY(!window.isOpening());
        window.canvas->dellineAll();
        putPageOnCanvas(window.canvas, m_pageSize.width(), m_pageSize.height());
    }

    template<typename T>
    T *child(const char *name)
    {
        return window.findChild<T *>(QLatin1String(name));
    }

    // Declared first, so that the window is gone before its folder.
    TestFolder folder;
    VidudIdiz window;
    ScriptedPrompts *prompts = nullptr;

private:
    QSize m_pageSize;
};
