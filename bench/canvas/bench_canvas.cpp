// How long the canvas takes to paint a dense grid, and how much of it a drag
// paints again. Run with QT_QPA_PLATFORM=offscreen (set when missing).

#include "editor/labeldraw.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {

// An A4 page at 150 pixels per inch, shown at zoom 1.
constexpr int pageWidth = 1240;
constexpr int pageHeight = 1754;

class CountingCanvas : public labeldraw
{
public:
    int paints = 0;
    qint64 paintedArea = 0;
    qint64 paintNanoseconds = 0;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QElapsedTimer timer;
        timer.start();
        labeldraw::paintEvent(event);
        paintNanoseconds += timer.nsecsElapsed();
        ++paints;
        // The rectangles of a QRegion never overlap, so their summed area is the area this paint
        // covered, counted once per paint.
        for (const QRect &rect : event->region())
            paintedArea += qint64(rect.width()) * rect.height();
    }
};

// Image and display sizes are set equal, which puts the canvas at zoom 1. The fixed size makes the
// widget exactly one page, so a full repaint covers 1240 x 1754 = 2,174,960 pixels. The window
// brush is set to white for the page background.
void preparePage(labeldraw &canvas)
{
    canvas.imageWidth = pageWidth;
    canvas.imageHeight = pageHeight;
    canvas.displayWidth = pageWidth;
    canvas.displayHeight = pageHeight;
    canvas.setFixedSize(pageWidth, pageHeight);
    QPalette palette = canvas.palette();
    palette.setBrush(QPalette::Window, Qt::white);
    canvas.setPalette(palette);
}

void send(QWidget *widget, QEvent::Type type, const QPointF &pos, Qt::MouseButton button, Qt::MouseButtons held)
{
    // The global position comes from mapping the local one. sendEvent delivers the event at once,
    // so the canvas has handled it when send returns.
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Takes its own copy and sorts it, then picks the element at size / 2. For an even count that is
// the upper of the two middle values, e.g. index 100 of 200. An empty vector is not allowed.
double medianMilliseconds(QVector<qint64> nanoseconds)
{
    std::sort(nanoseconds.begin(), nanoseconds.end());
    return nanoseconds[nanoseconds.size() / 2] / 1e6;
}

void fullRepaint(int lines, int repeats)
{
    CountingCanvas canvas;
    preparePage(canvas);
    canvas.addVerHor(lines, lines);
    canvas.show();
    // Lets the paint from show() happen before timing, so it is not counted.
    QApplication::processEvents();

    QVector<qint64> times;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        // repaint() paints synchronously, so the timer spans one whole paint.
        canvas.repaint();
        times.append(timer.nsecsElapsed());
    }
    std::printf("full repaint, %3d x %-3d grid (%5lld pieces): median %7.2f ms, best %7.2f ms over %d\n", lines, lines,
                static_cast<long long>(canvas.pieces.size()), medianMilliseconds(times),
                *std::min_element(times.begin(), times.end()) / 1e6, repeats);
}

void drag(int lines, int steps)
{
    CountingCanvas canvas;
    preparePage(canvas);
    canvas.addVerHor(lines, lines);
    canvas.show();
    QApplication::processEvents();

    // The line just left of the middle, dragged right in 2-pixel steps, off
    // every other line's band as it goes.
    const CutLine dragged = canvas.verticalLines[lines / 2 - 1];
    const QPointF start(dragged.line.x1(), 5);
    // A plain move comes before the press, so the press lands where the canvas has already seen
    // the pointer.
    send(&canvas, QEvent::MouseMove, start, Qt::NoButton, Qt::NoButton);
    send(&canvas, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    QApplication::processEvents();

    // The counters are reset here, so the paints from show and the press are left out of the
    // drag's figures.
    canvas.paints = 0;
    canvas.paintedArea = 0;
    canvas.paintNanoseconds = 0;
    QElapsedTimer timer;
    timer.start();
    int moved = 0;
    for (int i = 1; i <= steps; ++i) {
        // Step i is 2.7 * i pixels right of the start, e.g. step 10 is 27 pixels right.
        const QPointF at(start.x() + 2.7 * i, 5);
        send(&canvas, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
        // A step counts as moved when overLine is false after it.
        moved += canvas.overLine ? 0 : 1;
        QApplication::processEvents();
    }
    send(&canvas, QEvent::MouseButtonRelease, QPointF(start.x() + 2.7 * steps, 5), Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();
    const double elapsed = timer.nsecsElapsed() / 1e6;

    const double wholeArea = double(pageWidth) * pageHeight;
    std::printf("drag, %3d x %-3d grid, %d steps (%d moved the line): %d paints, %.2f ms per step "
                "(%.2f ms painting)\n",
                lines, lines, steps, moved, canvas.paints, elapsed / steps, canvas.paintNanoseconds / 1e6 / steps);
    // std::max(paints, 1) keeps the divisions finite when nothing painted. The last figure is the
    // whole canvas times the paint count, divided by the pixels actually painted.
    std::printf("    repainted %.0f pixels per paint, %.2f %% of the canvas; a whole-canvas repaint per step "
                "would be %.0fx that\n",
                canvas.paintedArea / double(std::max(canvas.paints, 1)),
                100.0 * canvas.paintedArea / (wholeArea * std::max(canvas.paints, 1)),
                wholeArea * std::max(canvas.paints, 1) / std::max<double>(canvas.paintedArea, 1));
}

} // namespace

int main(int argc, char *argv[])
{
    // Offscreen is set only when the variable is unset, so an explicit platform is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    std::printf("canvas %d x %d display pixels\n", pageWidth, pageHeight);
    // An empty grid gives the baseline cost of the page alone. The 100-line grid gets fewer
    // repeats.
    fullRepaint(0, 200);
    fullRepaint(20, 200);
    fullRepaint(100, 30);
    drag(20, 200);
    drag(100, 200);
    return 0;
}
