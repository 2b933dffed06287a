// What the canvas paints, checked in the pixels of a rendered image, and the
// signals a paint sends to the window.

#include "canvastestsupport.h"

#include <QPaintEvent>
#include <QSignalSpy>

namespace {

constexpr int canvasWidth = 400;
constexpr int canvasHeight = 300;
// This is the Window colour set by greyAroundThePage. Rendered pixels that are exactly this grey
// have had nothing painted over the background.
const QColor pageGrey(200, 200, 200);

bool isRed(QRgb pixel)
{
    // The loose thresholds accept antialiased edges that are not pure red.
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

bool isBlack(QRgb pixel)
{
    return qRed(pixel) < 60 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

bool isWhite(QRgb pixel)
{
    return qRed(pixel) > 240 && qGreen(pixel) > 240 && qBlue(pixel) > 240;
}

bool redNear(const QImage &image, int x, int y)
{
    // A 3 x 3 neighbourhood allows for rounding of line and outline positions.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (isRed(image.pixel(x + dx, y + dy)))
                return true;
    return false;
}

QImage rendered(labeldraw &canvas)
{
    // The image is filled green first, so pixels that render leaves untouched stay green and fail
    // the exact grey checks.
    QImage image(canvas.size(), QImage::Format_RGB32);
    image.fill(Qt::green);
    canvas.render(&image);
    return image;
}

QImage diskAt(const QImage &image, const QPoint &centre)
{
    // This takes a 23 x 23 square centred on the point, which is 11 pixels each way and wider than
    // the disk.
    return image.copy(QRect(centre - QPoint(11, 11), QSize(23, 23)));
}

void greyAroundThePage(labeldraw &canvas)
{
    QPalette palette = canvas.palette();
    palette.setBrush(QPalette::Window, pageGrey);
    canvas.setPalette(palette);
}

// Notes the area every paint from the window system covers.
class RecordingCanvas : public labeldraw
{
public:
    QRegion painted;
    // render() paints through paintEvent too, so this flag lets test renders stay out of the
    // painted region.
    bool recording = true;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        if (recording)
            painted += event->region();
        labeldraw::paintEvent(event);
    }
};

QImage renderedWithoutRecording(RecordingCanvas &canvas)
{
    // Recording is turned off only for this render, so that render's full-canvas paint never
    // inflates painted.
    canvas.recording = false;
    const QImage image = rendered(canvas);
    canvas.recording = true;
    return image;
}

} // namespace

class CanvasPaintTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_fixture = std::make_unique<CanvasFixture>(canvasWidth, canvasHeight);
        QVERIFY(m_fixture->folder.isValid());
        // The grey Window colour shows wherever the canvas draws nothing, so the exact colour
        // checks can tell page from marks.
        greyAroundThePage(m_fixture->canvas);
    }
    void cleanup()
    {
        m_fixture.reset();
    }

    void nothingBeforePageShown();
    void linePens_data();
    void linePens();
    void diskPerKeptPiece();
    void deletedPieceHatchedAndSkipsNumber();
    void orderButtonSignal_data();
    void orderButtonSignal();
    void signalsInOrder();
    void dragRepaintsWhatChanged_data();
    void dragRepaintsWhatChanged();

private:
    std::unique_ptr<CanvasFixture> m_fixture;
};

void CanvasPaintTest::nothingBeforePageShown()
{
    labeldraw &canvas = m_fixture->canvas;
    // A zero image size stands for no page shown yet.
    canvas.imageWidth = 0;
    canvas.imageHeight = 0;
    // The grid lines exist, yet the check below expects none of them to appear in the render.
    canvas.addVerHor(1, 1);
    QSignalSpy orderButton(&canvas, &labeldraw::updateMainButton);
    QSignalSpy stored(&canvas, &labeldraw::updateRecandLine);

    const QImage image = rendered(canvas);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(QColor(image.pixel(x, y)), pageGrey);
    QCOMPARE(orderButton.count(), 0);
    QCOMPARE(stored.count(), 0);
    QVERIFY(canvas.pieces.isEmpty());
}

void CanvasPaintTest::linePens_data()
{
    QTest::addColumn<LineKind>("kind");
    QTest::addColumn<LineKind>("selectionKind");
    QTest::addColumn<bool>("dragging");
    QTest::addColumn<bool>("dotted");

    QTest::newRow("vertical") << LineKind::Vertical << LineKind::None << false << false;
    QTest::newRow("vertical, picked") << LineKind::Vertical << LineKind::Vertical << false << true;
    // A selected index alone does not dot the line; selectionKind must be of the line's kind.
    QTest::newRow("vertical, picked last was horizontal")
        << LineKind::Vertical << LineKind::Horizontal << false << false;
    // Dragging dots the line even when selectionKind names the other kind.
    QTest::newRow("vertical, dragged") << LineKind::Vertical << LineKind::Horizontal << true << true;
    QTest::newRow("horizontal") << LineKind::Horizontal << LineKind::None << false << false;
    QTest::newRow("horizontal, picked") << LineKind::Horizontal << LineKind::Horizontal << false << true;
}

void CanvasPaintTest::linePens()
{
    QFETCH(LineKind, kind);
    QFETCH(LineKind, selectionKind);
    QFETCH(bool, dragging);
    QFETCH(bool, dotted);
    labeldraw &canvas = m_fixture->canvas;
    const bool vertical = kind == LineKind::Vertical;
    if (vertical)
        canvas.addVertical(canvasWidth / 2, canvasHeight);
    else
        canvas.addHorizontalLine(canvasHeight / 2, canvasWidth);
    (vertical ? canvas.verticalLines : canvas.horizontalLines)[0].line = QLineF(7, 7, 7, 7);
    (vertical ? canvas.selectedVertical : canvas.selectedHorizontal) = 0;
    canvas.selectionKind = selectionKind;
    canvas.dragging = dragging;

    const QImage image = rendered(canvas);
    const int length = vertical ? canvasHeight : canvasWidth;
    int red = 0, black = 0, page = 0;
    for (int i = 0; i < length; ++i) {
        const QRgb pixel = vertical ? image.pixel(canvasWidth / 2, i) : image.pixel(i, canvasHeight / 2);
        red += isRed(pixel);
        black += isBlack(pixel);
        page += QColor(pixel) == pageGrey;
    }
    if (dotted) {
        QCOMPARE(red, 0);
        // A dotted line alternates black with page grey, so both must cover more than a quarter of
        // the length.
        QVERIFY2(black > length / 4 && page > length / 4, "a dotted black line shows black and page by turns");
    } else {
        // A solid line is red along the whole length across the canvas.
        QCOMPARE(red, length);
    }
    // Drawn from the fraction, not from the stored geometry.
    for (int i = 0; i < length; ++i)
        QVERIFY(!isRed(vertical ? image.pixel(7, i) : image.pixel(i, 7)));
}

void CanvasPaintTest::diskPerKeptPiece()
{
    labeldraw &canvas = m_fixture->canvas;
    // Without lines the whole page is one piece, numbered in its middle.
    QImage image = rendered(canvas);
    QCOMPARE(canvas.pieces.size(), 1);
    // The page centre is (200, 150). Red at 10 pixels left of it and white at 7 pixels left of it
    // mark the disk outline and the disk's inside.
    QVERIFY(redNear(image, 190, 150));
    QVERIFY(isWhite(image.pixel(193, 150)));

    canvas.addVerHor(1, 1);
    image = rendered(canvas);
    // A 1 x 1 grid cuts at x 200 and y 150, giving four 200 x 150 pieces centred at (100, 75),
    // (300, 75), (100, 225) and (300, 225).
    QCOMPARE(canvas.pieces.size(), 4);
    for (const QPoint centre : {QPoint(100, 75), QPoint(300, 75), QPoint(100, 225), QPoint(300, 225)}) {
        QVERIFY2(redNear(image, centre.x() - 10, centre.y()), "the disk's red outline");
        QVERIFY2(isWhite(image.pixel(centre.x() - 7, centre.y())), "the disk's white inside");
        // Grey at 14 pixels from the centre keeps the disk's radius under 14.
        QCOMPARE(QColor(image.pixel(centre.x() - 14, centre.y())), pageGrey);
    }
}

void CanvasPaintTest::deletedPieceHatchedAndSkipsNumber()
{
    labeldraw &canvas = m_fixture->canvas;
    canvas.addVerHor(1, 1);
    const QImage reference = rendered(canvas);

    canvas.deleteMode = true;
    // This render runs after the one above, which built the pieces, so index 1 exists.
    canvas.pieces[1].deleted = 1;
    const QImage image = rendered(canvas);
    // Painting keeps the flag that was set by hand.
    QCOMPARE(canvas.pieces[1].deleted, 1);

    // The second piece (top right) is hatched black over the page.
    int black = 0, page = 0;
    // This 30 x 30 square of 900 pixels lies in the top-right piece, clear of the lines and of
    // that piece's disk at (300, 75).
    for (int y = 10; y < 40; ++y) {
        for (int x = 210; x < 240; ++x) {
            black += isBlack(image.pixel(x, y));
            page += QColor(image.pixel(x, y)) == pageGrey;
        }
    }
    // Every pixel in the square is either hatching or page grey, with nothing else drawn there.
    QCOMPARE(black + page, 900);
    QVERIFY2(black > 900 / 3 && page > 900 / 10, qPrintable(QStringLiteral("%1 black").arg(black)));
    // The others are not.
    QCOMPARE(QColor(image.pixel(20, 20)), pageGrey);

    // It takes no number: the third piece shows 2 and the fourth 3, as the
    // second and third did before.
    QCOMPARE(diskAt(image, QPoint(100, 75)), diskAt(reference, QPoint(100, 75)));
    QCOMPARE(diskAt(image, QPoint(100, 225)), diskAt(reference, QPoint(300, 75)));
    QCOMPARE(diskAt(image, QPoint(300, 225)), diskAt(reference, QPoint(100, 225)));
    // The fourth piece's disk now differs from its old one, because it shows 3 where it showed 4.
    QVERIFY(diskAt(image, QPoint(300, 225)) != diskAt(reference, QPoint(300, 225)));
}

void CanvasPaintTest::orderButtonSignal_data()
{
    QTest::addColumn<QVector<float>>("vertical");
    QTest::addColumn<QVector<float>>("horizontal");
    QTest::addColumn<bool>("bothKinds");

    // bothKinds is true only when both lists are non-empty, and the -1 placeholder row shows that
    // placeholders count.
    QTest::newRow("three vertical") << QVector<float>{0.2f, 0.4f, 0.6f} << QVector<float>{} << false;
    QTest::newRow("one horizontal") << QVector<float>{} << QVector<float>{0.5f} << false;
    QTest::newRow("one of each") << QVector<float>{0.5f} << QVector<float>{0.5f} << true;
    QTest::newRow("placeholders count") << QVector<float>{-1} << QVector<float>{0.5f} << true;
}

void CanvasPaintTest::orderButtonSignal()
{
    QFETCH(QVector<float>, vertical);
    QFETCH(QVector<float>, horizontal);
    labeldraw &canvas = m_fixture->canvas;
    QVector<Piece> none;
    // With linesShown set, the paint reports the button. In signalsInOrder it is cleared, there
    // are no lines, and no report comes.
    canvas.linesShown = true;
    canvas.loadPageLayout(horizontal, vertical, none);
    // The spy starts after the load, so it counts only the paint's report.
    QSignalSpy orderButton(&canvas, &labeldraw::updateMainButton);

    rendered(canvas);
    QCOMPARE(orderButton.count(), 1);
    QTEST(orderButton.first().first().toBool(), "bothKinds");
}

void CanvasPaintTest::signalsInOrder()
{
    labeldraw &canvas = m_fixture->canvas;
    QStringList heard;
    connect(&canvas, &labeldraw::updateMainButton, &canvas, [&heard] { heard << "updateMainButton"; });
    connect(&canvas, &labeldraw::updateRecandLine, &canvas, [&heard] { heard << "updateRecandLine"; });

    // A page change cleared linesShown and the page has no lines: only the
    // piece computation reports.
    rendered(canvas);
    QCOMPARE(heard, QStringList{"updateRecandLine"});

    heard.clear();
    canvas.addVertical(100, canvasHeight);
    rendered(canvas);
    // When a line is present, the button report comes first, then two storage reports.
    QCOMPARE(heard, (QStringList{"updateMainButton", "updateRecandLine", "updateRecandLine"}));
}

void CanvasPaintTest::dragRepaintsWhatChanged_data()
{
    QTest::addColumn<int>("grid");
    QTest::addColumn<bool>("deleteMode");
    QTest::addColumn<QVector<int>>("steps");

    // Vertical lines of an n x n grid on 400 pixels; the second one is
    // dragged through the x positions given.
    QTest::newRow("3 x 3, small steps") << 3 << false << QVector<int>{205, 212, 230};
    // The steps cross the line at 300.
    QTest::newRow("3 x 3, across the next line") << 3 << false << QVector<int>{250, 320, 380};
    // The drag ends at 150, inside the deleted piece between 100 and 200 in the top row.
    QTest::newRow("3 x 3, deleted piece beside it") << 3 << true << QVector<int>{220, 260, 150};
    // The 9 x 9 verticals lie 40 pixels apart, so the dragged line starts at 80. Moving to 450
    // takes it past the 400-pixel edge.
    QTest::newRow("9 x 9, off the page and back") << 9 << false << QVector<int>{100, 450, 70};
}

void CanvasPaintTest::dragRepaintsWhatChanged()
{
    QFETCH(int, grid);
    QFETCH(bool, deleteMode);
    QFETCH(QVector<int>, steps);
    // This test uses its own RecordingCanvas, so the fixture's canvas plays no part.
    RecordingCanvas canvas;
    putPageOnCanvas(&canvas, canvasWidth, canvasHeight);
    greyAroundThePage(canvas);
    canvas.addVerHor(grid, grid);
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    if (deleteMode) {
        canvas.deleteMode = true;
        canvas.repaint();
        canvas.pieces[1].deleted = 1; // left of the dragged line, top row
    }

    const int x = qRound(canvas.verticalLines[1].line.x1());
    hover(&canvas, QPointF(x, 10));
    QTest::mousePress(&canvas, Qt::LeftButton, Qt::NoModifier, QPoint(x, 10));
    // Letting the press's repaints run now keeps them out of the first step's recorded region.
    QApplication::processEvents();

    // Every pixel that differs between full renders before and after a step
    // lies in what the step repainted; and a step repaints far less than the
    // whole canvas.
    auto checkStep = [&](auto step) {
        const QImage before = renderedWithoutRecording(canvas);
        canvas.painted = QRegion();
        step();
        // Repaints requested by the step arrive through the event loop, so the test waits for at
        // least one.
        QTRY_VERIFY(!canvas.painted.isEmpty());
        const QImage after = renderedWithoutRecording(canvas);
        int changedPixels = 0;
        for (int py = 0; py < canvasHeight; ++py) {
            for (int px = 0; px < canvasWidth; ++px) {
                if (before.pixel(px, py) == after.pixel(px, py))
                    continue;
                ++changedPixels;
                QVERIFY2(canvas.painted.contains(QPoint(px, py)),
                         qPrintable(QStringLiteral("(%1, %2) changed but was not repainted").arg(px).arg(py)));
            }
        }
        // Every step must change something visible, or the containment check proves nothing.
        QVERIFY(changedPixels > 0);
        qint64 area = 0;
        for (const QRect &rect : canvas.painted)
            area += qint64(rect.width()) * rect.height();
        // The repainted area must stay under 60000 pixels, half of the 400 x 300 canvas.
        QVERIFY2(area < canvasWidth * canvasHeight / 2, qPrintable(QStringLiteral("%1 pixels repainted").arg(area)));
    };
    for (int to : steps) {
        checkStep([&] { QTest::mouseMove(&canvas, QPoint(to, 10)); });
        // A failed QVERIFY inside the lambda returns only from the lambda, so the failure is
        // checked here to stop further steps.
        if (QTest::currentTestFailed())
            return;
    }
    // The release is also a step that must repaint whatever it changes.
    checkStep([&] { QTest::mouseRelease(&canvas, Qt::LeftButton, Qt::NoModifier, QPoint(steps.last(), 10)); });
    QCOMPARE(canvas.selectedVertical, -1);
    // The drag ends with a Move record on top of the history.
    QCOMPARE(canvas.undoStack.last().op, UndoOp::Move);
}

QTEST_MAIN(CanvasPaintTest)
#include "tst_canvaspaint.moc"
