// The main window's line-editing controls: the drawing-mode buttons with
// their hints, the position field and the piece-order box, clicked for real.

#include "canvastestsupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>

namespace {

// Hint labels are recognised only by their exact geometry, (50, 50) at 108 x 32, and by being
// visible. Moving or resizing the hints in the window changes what these checks find.
QList<QLabel *> hintsOn(QWidget *frame)
{
    QList<QLabel *> hints;
    // Only labels placed directly on the frame are looked at; labels inside nested widgets are not
    // counted.
    for (QLabel *label : frame->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (label->geometry() == QRect(50, 50, 108, 32) && label->isVisible())
            hints.append(label);
    }
    return hints;
}

} // namespace

class LineEditingTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_fixture = std::make_unique<WindowHarness>();
        QVERIFY(m_fixture->isValid());
        putPageOnCanvas(m_fixture->window->canvas, 600, 800);
    }
    void cleanup()
    {
        m_fixture.reset();
    }

    void drawingButtonsNeedAPage();
    void drawingButtonsSwitchModes();
    void drawingButtonInDeleteModeAsks_data();
    void drawingButtonInDeleteModeAsks();
    void positionFieldShowsPickedLine_data();
    void positionFieldShowsPickedLine();
    void typedPositionMovesSelectedLine_data();
    void typedPositionMovesSelectedLine();
    void orderBoxFollowsLines();
    void repaintsSettle();

private:
    std::unique_ptr<WindowHarness> m_fixture;
};

// Without showBarePage a drawing button must not latch. The click leaves it unchecked, the mode at
// None and no hint on the frame.
void LineEditingTest::drawingButtonsNeedAPage()
{
    auto *vertical = m_fixture->child<QPushButton>("pushButton_ver");
    QTest::mouseClick(vertical, Qt::LeftButton);
    QVERIFY(!vertical->isChecked());
    QCOMPARE(m_fixture->window->canvas->drawMode, DrawMode::None);
    QVERIFY(hintsOn(m_fixture->child<QWidget>("frame_back")).isEmpty());
}

void LineEditingTest::drawingButtonsSwitchModes()
{
    showBarePage(*m_fixture);
    labeldraw *canvas = m_fixture->window->canvas;
    auto *vertical = m_fixture->child<QPushButton>("pushButton_ver");
    auto *horizontal = m_fixture->child<QPushButton>("pushButton_drawline");
    auto *frame = m_fixture->child<QWidget>("frame_back");

    // First use: the mode, the hint, the piece order that suits the lines.
    QTest::mouseClick(vertical, Qt::LeftButton);
    QVERIFY(vertical->isChecked());
    QCOMPARE(canvas->drawMode, DrawMode::Vertical);
    // The first drawing mode chosen also sets a piece order: RowByRow for vertical lines, and then
    // ColumnByColumn when the horizontal button is first used.
    QCOMPARE(canvas->pieceOrder, pieces::Order::RowByRow);
    QCOMPARE(hintsOn(frame).size(), 1);
    QCOMPARE(canvas->verticalHint, hintsOn(frame).first());

    QTest::mouseClick(horizontal, Qt::LeftButton);
    QVERIFY(horizontal->isChecked());
    // The two drawing buttons exclude each other: checking one unchecks the other.
    QVERIFY(!vertical->isChecked());
    QCOMPARE(canvas->drawMode, DrawMode::Horizontal);
    QCOMPARE(canvas->pieceOrder, pieces::Order::ColumnByColumn);
    QCOMPARE(hintsOn(frame).size(), 2);

    // Unchecking the own button ends drawing.
    QTest::mouseClick(horizontal, Qt::LeftButton);
    QCOMPARE(canvas->drawMode, DrawMode::None);

    // The hints and the order come only once.
    QTest::mouseClick(vertical, Qt::LeftButton);
    QCOMPARE(canvas->drawMode, DrawMode::Vertical);
    // On the second use of the vertical button the order stays ColumnByColumn. The RowByRow of its
    // first use is not applied again.
    QCOMPARE(canvas->pieceOrder, pieces::Order::ColumnByColumn);
    QCOMPARE(hintsOn(frame).size(), 2);

    // The first press on the page takes the hints away, and draws.
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(150, 400));
    QVERIFY(hintsOn(frame).isEmpty());
    QCOMPARE(canvas->verticalLines.size(), 1);
    // The press at x = 150 on the 600-wide page gives the fraction 150 / 600 = 0.25. That value is
    // exact in float, so the comparison can be exact.
    QCOMPARE(canvas->verticalLines[0].fraction, 0.25f);

    // The menu entry runs the same handler.
    m_fixture->window->findChild<QAction *>("actionAddHorizontal_Line")->trigger();
    QCOMPARE(canvas->drawMode, DrawMode::None);
}

void LineEditingTest::drawingButtonInDeleteModeAsks_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<DrawMode>("mode");
    QTest::addColumn<bool>("answer");

    // One row for each drawing button and each answer to the delete-mode question.
    QTest::newRow("vertical, Yes") << QStringLiteral("pushButton_ver") << DrawMode::Vertical << true;
    QTest::newRow("vertical, No") << QStringLiteral("pushButton_ver") << DrawMode::Vertical << false;
    QTest::newRow("horizontal, Yes") << QStringLiteral("pushButton_drawline") << DrawMode::Horizontal << true;
    QTest::newRow("horizontal, No") << QStringLiteral("pushButton_drawline") << DrawMode::Horizontal << false;
}

void LineEditingTest::drawingButtonInDeleteModeAsks()
{
    QFETCH(QString, button);
    QFETCH(DrawMode, mode);
    QFETCH(bool, answer);
    showBarePage(*m_fixture);
    labeldraw *canvas = m_fixture->window->canvas;
    auto *own = m_fixture->child<QPushButton>(qPrintable(button));
    auto *deletePieces = m_fixture->child<QPushButton>("pushButton_delRec");
    canvas->deleteMode = true;
    deletePieces->setChecked(true);
    deletePieces->setText(QStringLiteral("Quit Delete"));
    m_fixture->prompts->yesAnswers = {answer};

    QTest::mouseClick(own, Qt::LeftButton);
    QCOMPARE(m_fixture->prompts->questions, QStringList{"|Do you want to quit delete mode|"});
    QVERIFY(m_fixture->prompts->warnings.isEmpty());
    // On Yes the pressed button stays checked, delete mode ends and the delete button returns to
    // its normal text. On No the button springs back and drawing stays off.
    QCOMPARE(own->isChecked(), answer);
    QCOMPARE(canvas->deleteMode, !answer);
    QCOMPARE(deletePieces->isChecked(), !answer);
    QCOMPARE(deletePieces->text(), answer ? QStringLiteral("Delete Pieces") : QStringLiteral("Quit Delete"));
    QCOMPARE(canvas->drawMode, answer ? mode : DrawMode::None);
}

// x is given in pixels on the 600-wide page; the field shows the percentage cut down to a whole
// number. 0.337 x 600 = 202.2 shows 33, not 34. 0.29f x 600 must show 29 and not 28, even though
// 0.29 has no exact float form.
void LineEditingTest::positionFieldShowsPickedLine_data()
{
    QTest::addColumn<float>("x");
    QTest::addColumn<QString>("shown");

    QTest::newRow("0.337 truncates") << 0.337f * 600 << QStringLiteral("33");
    QTest::newRow("0.29 stays 29") << 0.29f * 600 << QStringLiteral("29");
    QTest::newRow("half") << 300.0f << QStringLiteral("50");
}

void LineEditingTest::positionFieldShowsPickedLine()
{
    QFETCH(float, x);
    labeldraw *canvas = m_fixture->window->canvas;
    auto *field = m_fixture->child<QLineEdit>("lineEdit_pretage");
    canvas->addVertical(x, 800);

    // The mouse lands on the nearest whole pixel, for example 202 for 202.2.
    const QPoint onLine(qRound(x), 400);
    hover(canvas, onLine);
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, onLine);
    QTEST(field->text(), "shown");

    // Without a selection the field is emptied.
    canvas->selectedVertical = -1;
    // With no vertical line selected the field is emptied, whatever value is passed.
    m_fixture->window->Updatepositionout(0.5f);
    QVERIFY(field->text().isEmpty());
}

// typed is a percentage of the page. 50 on the 600-wide page moves a vertical line to x = 300. 25
// on the 800-high page moves a horizontal line to y = 200. 12.5 gives x = 75. Text that is not a
// number, including nan, gives 0.
void LineEditingTest::typedPositionMovesSelectedLine_data()
{
    QTest::addColumn<LineKind>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("deleteMode");
    QTest::addColumn<QLineF>("moved");
    // The user's locale, which says how a decimal is written.
    QTest::addColumn<QLocale>("locale");

    // The C locale is used for the rows where the decimal sign plays no part.
    const QLocale c = QLocale::c();
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("vertical to 50") << LineKind::Vertical << QStringLiteral("50") << false << QLineF(300, 0, 300, 800)
                                    << c;
    QTest::newRow("horizontal to 25") << LineKind::Horizontal << QStringLiteral("25") << false
                                      << QLineF(0, 200, 600, 200) << c;
    QTest::newRow("not a number is 0") << LineKind::Vertical << QStringLiteral("abc") << false << QLineF(0, 0, 0, 800)
                                       << c;
    QTest::newRow("nan is 0") << LineKind::Vertical << QStringLiteral("nan") << false << QLineF(0, 0, 0, 800) << c;
    // In delete mode the selected line cannot be deleted, so nothing moves
    // (adding the new line alone would leave two).
    QTest::newRow("delete mode") << LineKind::Vertical << QStringLiteral("50") << true << QLineF(100, 0, 100, 800) << c;
    // Under a German locale both 12,5 and 12.5 must read as 12.5. Under an English locale 1,000 is
    // no number at all, so it gives 0 rather than 1000.
    QTest::newRow("a decimal comma where the locale writes one")
        << LineKind::Vertical << QStringLiteral("12,5") << false << QLineF(75, 0, 75, 800) << german;
    QTest::newRow("a decimal point there too")
        << LineKind::Vertical << QStringLiteral("12.5") << false << QLineF(75, 0, 75, 800) << german;
    QTest::newRow("a comma that only groups digits is no number")
        << LineKind::Vertical << QStringLiteral("1,000") << false << QLineF(0, 0, 0, 800) << english;
}

void LineEditingTest::typedPositionMovesSelectedLine()
{
    QFETCH(LineKind, kind);
    QFETCH(QString, typed);
    QFETCH(bool, deleteMode);
    QFETCH(QLineF, moved);
    QFETCH(QLocale, locale);
    // The current default is saved before it is changed. The guard puts it back on every way out,
    // including a failed QCOMPARE and the early return in delete mode.
    const QLocale before;
    QLocale::setDefault(locale);
    const auto restoreLocale = qScopeGuard([&before] { QLocale::setDefault(before); });
    labeldraw *canvas = m_fixture->window->canvas;
    auto *field = m_fixture->child<QLineEdit>("lineEdit_pretage");
    const bool vertical = kind == LineKind::Vertical;
    // Two other lines, one each way, sit away from the target at 100. They make sure the click
    // picks the right line. They also set the expected count: after a move the list holds this
    // line and the moved one.
    canvas->addVertical(500, 800);
    canvas->addHorizontalLine(700, 600);
    if (vertical)
        canvas->addVertical(100, 800);
    else
        canvas->addHorizontalLine(100, 600);

    // Pick the line at 100 with the mouse, then type and press the arrow.
    const QPoint onLine = vertical ? QPoint(100, 400) : QPoint(300, 100);
    hover(canvas, onLine);
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, onLine);
    // Delete mode is switched on only after the pick, so a line is already selected when the typed
    // value arrives.
    canvas->deleteMode = deleteMode;
    field->clear();
    QTest::keyClicks(field, typed);
    // The typed value is applied by the window's pushButton, not by pressing Enter in the field.
    QTest::mouseClick(m_fixture->child<QPushButton>("pushButton"), Qt::LeftButton);

    const QVector<CutLine> &lines = vertical ? canvas->verticalLines : canvas->horizontalLines;
    QCOMPARE(lines.size(), 2);
    // The old line is removed and the new one appended, so the moved line is last.
    QCOMPARE(lines.last().line, moved);
    QVERIFY(field->text().isEmpty());
    if (deleteMode) {
        QVERIFY(canvas->undoStack.isEmpty());
        return;
    }
    // Only the deletion is recorded: undo brings the old line back and keeps
    // the new one.
    QCOMPARE(canvas->undoStack.size(), 1);
    // Undo restores the deleted line at the end of the list. The order becomes the other line, the
    // moved line, then the restored line at 100.
    canvas->backDeline();
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[1].line, moved);
    QCOMPARE(lines[2].line, vertical ? QLineF(100, 0, 100, 800) : QLineF(0, 100, 600, 100));
}

void LineEditingTest::orderBoxFollowsLines()
{
    labeldraw *canvas = m_fixture->window->canvas;
    auto *order = m_fixture->child<QComboBox>("comboBox_order");

    // With vertical lines only, the order box stays disabled. It is updated on paint, so each
    // change is followed by repaint() before the check.
    canvas->addVertical(200, 800);
    canvas->addVertical(400, 800);
    canvas->repaint();
    QVERIFY(!order->isEnabled());

    canvas->addHorizontalLine(400, 600);
    canvas->repaint();
    // Once there are lines both ways the box is enabled, and the order is still the RowByRow the
    // page started with.
    QVERIFY(order->isEnabled());
    QCOMPARE(canvas->pieceOrder, pieces::Order::RowByRow);

    // A new order shows at once: the pieces are listed column by column.
    order->setCurrentIndex(1);
    QTRY_COMPARE(canvas->pieceOrder, pieces::Order::ColumnByColumn);
    // Lines at x = 200 and 400 and y = 400 on a 600 x 800 page. Listed column by column, the first
    // column's bottom cell (0, 400, 200, 400) comes second. QTRY waits for the paint that applies
    // the new index.
    QTRY_COMPARE(canvas->pieces[1].rect, QRectF(0, 400, 200, 400));

    canvas->deleteMode = true;
    canvas->repaint();
    // Delete mode disables the box even with lines both ways.
    QVERIFY(!order->isEnabled());
}

void LineEditingTest::repaintsSettle()
{
    // The order box answers every paint; the answer must not ask for yet
    // another paint each time.
    labeldraw *canvas = m_fixture->window->canvas;
    canvas->addVertical(200, 800);
    canvas->addHorizontalLine(400, 600);
    m_fixture->child<QComboBox>("comboBox_order")->setCurrentIndex(1);
    // Each emission of updateMainButton is counted as one paint.
    QSignalSpy painted(canvas, &labeldraw::updateMainButton);
    canvas->update();
    QTest::qWait(300);
    // One update must settle within 300 ms at one to three emissions. A paint that keeps
    // triggering another would go past three.
    QVERIFY2(painted.count() >= 1 && painted.count() <= 3, qPrintable(QString::number(painted.count())));
    QCOMPARE(canvas->pieceOrder, pieces::Order::ColumnByColumn);
}

QTEST_MAIN(LineEditingTest)
#include "tst_lineediting.moc"
