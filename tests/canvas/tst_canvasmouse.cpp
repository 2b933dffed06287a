// Picking, drawing, dragging and the context menu, through genuine mouse
// events on a shown canvas.

#include "canvastestsupport.h"
#include "editor/cutlinemodel.h"

#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>

namespace {

// Chooses `entry` in the context menu as soon as it is up.
void chooseInContextMenu(const QString &entry, bool *shown)
{
    // A zero timer fires on a later pass of the event loop. The test expects that pass to come
    // while the menu is open; otherwise activePopupWidget gives no menu and shown stays false.
    QTimer::singleShot(0, [entry, shown] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        *shown = true;
        for (QAction *action : menu->actions()) {
            // Only exact text matches; "DELETE" does not match "DELETE ALL".
            if (action->text() == entry)
                action->trigger();
        }
        // Closing the menu lets the press or release that opened it return, so the test goes on.
        menu->close();
    });
}

} // namespace

class CanvasMouseTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_fixture = std::make_unique<CanvasFixture>();
        QVERIFY(m_fixture->folder.isValid());
        // The canvas must be shown and exposed so that QTest mouse events and the context menu
        // popup reach a mapped window.
        m_fixture->canvas.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_fixture->canvas));
    }
    void cleanup()
    {
        m_fixture.reset();
    }

    void hitTolerance_data();
    void hitTolerance();
    void crossingPicksHorizontalLine();
    void pressNearLineInDrawingModePicks_data();
    void pressNearLineInDrawingModePicks();
    void doubleClickAddsTwoLines();
    void dragInsideBandChangesNothing();
    void dragMovesLineWithOneRecord();
    void contextMenuDelete_data();
    void contextMenuDelete();
    void pressInDeleteModeTogglesPiece();
    void pressRemovesHints();

private:
    std::unique_ptr<CanvasFixture> m_fixture;
};

void CanvasMouseTest::hitTolerance_data()
{
    QTest::addColumn<QPointF>("pointer");
    QTest::addColumn<bool>("onLine");
    QTest::addColumn<int>("cursor");

    // A horizontal line at y = 100 and a vertical one at x = 200.
    QTest::newRow("2 px above") << QPointF(400, 98) << true << int(Qt::SplitVCursor);
    QTest::newRow("2.5 px above") << QPointF(400, 97.5) << false << int(Qt::ArrowCursor);
    QTest::newRow("2 px below") << QPointF(400, 102) << true << int(Qt::SplitVCursor);
    QTest::newRow("2.5 px below") << QPointF(400, 102.5) << false << int(Qt::ArrowCursor);
    QTest::newRow("2 px right") << QPointF(202, 500) << true << int(Qt::SplitHCursor);
    QTest::newRow("2.5 px left") << QPointF(197.5, 500) << false << int(Qt::ArrowCursor);
}

void CanvasMouseTest::hitTolerance()
{
    QFETCH(QPointF, pointer);
    QFETCH(bool, onLine);
    labeldraw &canvas = m_fixture->canvas;
    canvas.addHorizontalLine(100, 600);
    canvas.addVertical(200, 800);

    // The hover alone sets overLine and the cursor, before any button goes down.
    hover(&canvas, pointer);
    QCOMPARE(canvas.overLine, onLine);
    QTEST(int(canvas.cursor().shape()), "cursor");

    // sendMouse keeps the half pixel, which a QTest press would round away, so the click is tested
    // at the same point as the hover.
    sendMouse(&canvas, QEvent::MouseButtonPress, pointer, Qt::LeftButton, Qt::LeftButton);
    sendMouse(&canvas, QEvent::MouseButtonRelease, pointer, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(canvas.selectedHorizontal != -1 || canvas.selectedVertical != -1, onLine);
}

void CanvasMouseTest::crossingPicksHorizontalLine()
{
    labeldraw &canvas = m_fixture->canvas;
    canvas.addVertical(200, 800);
    canvas.addHorizontalLine(100, 600);
    QSignalSpy position(&canvas, &labeldraw::updatePosition);

    // The point (201, 101) lies within the band of both lines. The horizontal line wins even
    // though the vertical one was added first.
    hover(&canvas, QPointF(201, 101));
    QCOMPARE(canvas.cursor().shape(), Qt::SplitVCursor);
    QTest::mousePress(&canvas, Qt::LeftButton, Qt::NoModifier, QPoint(201, 101));
    QCOMPARE(canvas.selectedHorizontal, 0);
    QCOMPARE(canvas.selectedVertical, -1);
    QCOMPARE(canvas.selectionKind, LineKind::Horizontal);
    QVERIFY(canvas.buttonDown);
    QCOMPARE(position.count(), 1);
    // The press reports the picked line's fraction, 100 / 800 = 0.125.
    QCOMPARE(position.first().first().toFloat(), 100.0f / 800);

    // A click without movement leaves the line selected.
    QTest::mouseRelease(&canvas, Qt::LeftButton, Qt::NoModifier, QPoint(201, 101));
    QCOMPARE(canvas.selectedHorizontal, 0);
    QVERIFY(!canvas.buttonDown);
}

void CanvasMouseTest::pressNearLineInDrawingModePicks_data()
{
    QTest::addColumn<DrawMode>("drawMode");
    QTest::addColumn<QPoint>("pointer");

    // The points 302 and 199 lie 2 and 1 pixels from existing lines. The third row presses on a
    // line of the other kind than the drawing mode.
    QTest::newRow("vertical drawing, 2 px from a vertical line") << DrawMode::Vertical << QPoint(302, 400);
    QTest::newRow("horizontal drawing, 1 px from a horizontal line") << DrawMode::Horizontal << QPoint(100, 199);
    QTest::newRow("vertical drawing, on a horizontal line") << DrawMode::Vertical << QPoint(100, 200);
}

void CanvasMouseTest::pressNearLineInDrawingModePicks()
{
    QFETCH(DrawMode, drawMode);
    QFETCH(QPoint, pointer);
    labeldraw &canvas = m_fixture->canvas;
    canvas.addVertical(300, 800);
    canvas.addHorizontalLine(200, 600);
    canvas.drawMode = drawMode;

    hover(&canvas, pointer);
    QTest::mouseClick(&canvas, Qt::LeftButton, Qt::NoModifier, pointer);
    QCOMPARE(canvas.verticalLines.size(), 1);
    QCOMPARE(canvas.horizontalLines.size(), 1);
    // With no new record and unchanged list sizes, the press only picked a line and drew none.
    QVERIFY(canvas.undoStack.isEmpty());
    QVERIFY(canvas.selectedHorizontal != -1 || canvas.selectedVertical != -1);
}

void CanvasMouseTest::doubleClickAddsTwoLines()
{
    labeldraw &canvas = m_fixture->canvas;
    canvas.drawMode = DrawMode::Vertical;
    const QPoint at(250, 400);

    // A double-click as the window system delivers it: press, release, then
    // a double-click press and its release.
    hover(&canvas, at);
    QTest::mouseClick(&canvas, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(&canvas, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(&canvas, Qt::LeftButton, Qt::NoModifier, at);

    QCOMPARE(canvas.verticalLines.size(), 2);
    // A line drawn at the pointer spans the full page height of 800.
    QCOMPARE(canvas.verticalLines[0].line, QLineF(250, 0, 250, 800));
    QCOMPARE(canvas.verticalLines[1].line, QLineF(250, 0, 250, 800));
    // One Add record per line drawn. The sequence above draws a line twice, not once or three
    // times.
    QCOMPARE(canvas.undoStack.size(), 2);
    QCOMPARE(canvas.undoStack[1].op, UndoOp::Add);
    QVERIFY(canvas.horizontalLines.isEmpty());
}

void CanvasMouseTest::dragInsideBandChangesNothing()
{
    labeldraw &canvas = m_fixture->canvas;
    canvas.addVertical(200, 800);
    canvas.addVertical(400, 800);
    const QVector<CutLine> before = canvas.verticalLines;

    hover(&canvas, QPointF(200, 300));
    QTest::mousePress(&canvas, Qt::LeftButton, Qt::NoModifier, QPoint(200, 300));
    // Each move stays within 2 pixels of the line's x of 200; the change in y does not matter for
    // a vertical line.
    for (int x : {201, 202, 199, 198})
        QTest::mouseMove(&canvas, QPoint(x, 310));
    QTest::mouseRelease(&canvas, Qt::LeftButton, Qt::NoModifier, QPoint(198, 310));

    QCOMPARE(canvas.verticalLines.size(), before.size());
    for (int i = 0; i < before.size(); ++i)
        QCOMPARE(canvas.verticalLines[i].line, before[i].line);
    QVERIFY(canvas.undoStack.isEmpty());
    QVERIFY(!canvas.dragging);
    // A press that never leaves the band keeps the line selected, as a plain click does.
    QCOMPARE(canvas.selectedVertical, 0);
}

void CanvasMouseTest::dragMovesLineWithOneRecord()
{
    labeldraw &canvas = m_fixture->canvas;
    for (float x : {100.0f, 200.0f, 300.0f})
        canvas.addVertical(x, 800);
    QSignalSpy position(&canvas, &labeldraw::updatePosition);
    QSignalSpy stored(&canvas, &labeldraw::updateRecandLine);

    hover(&canvas, QPointF(200, 300));
    QTest::mousePress(&canvas, Qt::LeftButton, Qt::NoModifier, QPoint(200, 300));
    // The first move, 10 pixels off, leaves the band and starts the drag.
    for (int x : {210, 230, 250})
        QTest::mouseMove(&canvas, QPoint(x, 300));
    QVERIFY(canvas.dragging);
    QCOMPARE(canvas.cursor().shape(), Qt::SplitHCursor);
    QTest::mouseRelease(&canvas, Qt::LeftButton, Qt::NoModifier, QPoint(250, 300));

    // The moved line is last; one record holds where it started.
    QCOMPARE(cutlines::fractions(canvas.verticalLines), (QVector<float>{100.0f / 600, 300.0f / 600, 250.0f / 600}));
    QCOMPARE(canvas.undoStack.size(), 1);
    QCOMPARE(canvas.undoStack[0].op, UndoOp::Move);
    QCOMPARE(canvas.undoStack[0].line, QLineF(200, 0, 200, 800));
    // Releasing after a drag drops the selection, unlike a click.
    QCOMPARE(canvas.selectedVertical, -1);
    QVERIFY(!canvas.dragging);
    QVERIFY(stored.count() >= 1);
    // The press reports the start, every step after the first the new place.
    QCOMPARE(position.count(), 3);
    // The press at 200 and the moves to 230 and 250 make three reports, while the move to 210 that
    // starts the drag reports nothing.
    QCOMPARE(position.last().first().toFloat(), 250.0f / 600);

    canvas.backDeline();
    // The undo puts 200 back in the last slot, where the moved line sat.
    QCOMPARE(cutlines::fractions(canvas.verticalLines), (QVector<float>{100.0f / 600, 300.0f / 600, 200.0f / 600}));
}

void CanvasMouseTest::contextMenuDelete_data()
{
    QTest::addColumn<bool>("dragFirst");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("linesLeft");

    // After a click the line stays selected, so DELETE removes it and one line is left. After a
    // drag the selection is gone, so DELETE removes nothing and both lines stay.
    QTest::newRow("DELETE after a click") << false << QStringLiteral("DELETE") << 1;
    QTest::newRow("DELETE after a drag") << true << QStringLiteral("DELETE") << 2;
    QTest::newRow("DELETE ALL") << true << QStringLiteral("DELETE ALL") << 0;
}

void CanvasMouseTest::contextMenuDelete()
{
    QFETCH(bool, dragFirst);
    QFETCH(QString, entry);
    labeldraw &canvas = m_fixture->canvas;
    canvas.addVertical(200, 800);
    canvas.addVertical(400, 800);

    hover(&canvas, QPointF(200, 300));
    QTest::mousePress(&canvas, Qt::LeftButton, Qt::NoModifier, QPoint(200, 300));
    if (dragFirst)
        QTest::mouseMove(&canvas, QPoint(300, 300));
    QTest::mouseRelease(&canvas, Qt::LeftButton, Qt::NoModifier, dragFirst ? QPoint(300, 300) : QPoint(200, 300));

    bool shown = false;
    // The menu is armed before the right press because the menu may open during that press or its
    // release.
    chooseInContextMenu(entry, &shown);
    // The point (500, 500) is away from both lines.
    QTest::mousePress(&canvas, Qt::RightButton, Qt::NoModifier, QPoint(500, 500));
    QTest::mouseRelease(&canvas, Qt::RightButton, Qt::NoModifier, QPoint(500, 500));
    // This guards against a wrong line count caused by a menu that never opened.
    QVERIFY(shown);
    QTEST(int(canvas.verticalLines.size()), "linesLeft");
}

void CanvasMouseTest::pressInDeleteModeTogglesPiece()
{
    labeldraw &canvas = m_fixture->canvas;
    canvas.addVertical(300, 800);
    canvas.deleteMode = true;
    canvas.repaint(); // builds the two pieces
    // The line at 300 splits the 600-wide page into two pieces, and index 1 is the right half,
    // which contains 450.
    QCOMPARE(canvas.pieces.size(), 2);
    QSignalSpy stored(&canvas, &labeldraw::updateRecandLine);

    // Off the lines any button toggles the piece under the pointer.
    hover(&canvas, QPointF(450, 400));
    QTest::mouseClick(&canvas, Qt::RightButton, Qt::NoModifier, QPoint(450, 400));
    // deleted works as a 0 or 1 flag, and each press off the lines flips it.
    QCOMPARE(canvas.pieces[1].deleted, 1);
    QVERIFY(stored.count() >= 1);
    QTest::mouseClick(&canvas, Qt::LeftButton, Qt::NoModifier, QPoint(450, 400));
    QCOMPARE(canvas.pieces[1].deleted, 0);

    // On a line the press is line handling: it picks and toggles nothing.
    hover(&canvas, QPointF(300, 400));
    QTest::mouseClick(&canvas, Qt::LeftButton, Qt::NoModifier, QPoint(300, 400));
    QCOMPARE(canvas.selectedVertical, 0);
    // The sum is 0 only when neither piece is marked deleted.
    QCOMPARE(canvas.pieces[0].deleted + canvas.pieces[1].deleted, 0);
}

void CanvasMouseTest::pressRemovesHints()
{
    labeldraw &canvas = m_fixture->canvas;
    // The label is parented to the canvas, and QPointer becomes null when the label is destroyed.
    QPointer<QLabel> hint = new QLabel(&canvas);
    canvas.verticalHint = hint;
    QTest::mouseClick(&canvas, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QVERIFY(hint.isNull());
    // The press both destroys the label and clears the canvas's pointer to it.
    QCOMPARE(canvas.verticalHint, nullptr);
}

QTEST_MAIN(CanvasMouseTest)
#include "tst_canvasmouse.moc"
