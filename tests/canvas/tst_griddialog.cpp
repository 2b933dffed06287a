// "Add a Grid": the window's grid button, the dialog answered by real
// clicks and keys, and the delete-mode question before it.

#include "canvastestsupport.h"
#include "editor/QSplitDialog.h"

#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <functional>

namespace {

// Collects one coordinate per cut line, in list order: x1 for vertical lines and y1 for horizontal
// ones. A vertical line from (300, 0) to (300, 800) gives 300. The expected vectors are compared
// in this order, so the lines must come out sorted the same way.
QVector<qreal> positionsOf(const QVector<CutLine> &lines, bool vertical)
{
    QVector<qreal> positions;
    for (const CutLine &line : lines)
        positions.append(vertical ? line.line.x1() : line.line.y1());
    return positions;
}

// Acts on the grid dialog once it is up. `seen` tells whether it came up.
// The poll belongs to the window, so it ends with the test.
void whenGridDialogShows(QObject *owner, std::function<void(QSplitDialog *)> act, bool *seen)
{
    // The tests read `seen` right after the click that opens the dialog. So the action has to run
    // from this timer while that click is still inside the dialog's modal loop. Because the timer
    // is parented to `owner`, a poll that never finds the dialog is destroyed with the window when
    // the fixture is reset.
    auto *poll = new QTimer(owner);
    // The lambda holds copies of its captures, so the try count sits behind a shared pointer that
    // lives across timeouts. At 10 ms a tick, 200 tries stop the poll after about two seconds.
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act, seen, tries] {
        // Only a visible QSplitDialog that is the active modal widget counts. Any other modal box,
        // such as a question, is passed over and polled again.
        auto *dialog = qobject_cast<QSplitDialog *>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible()) {
            *seen = true;
            // Deletion is deferred, not done here, because the lambda running now belongs to this
            // timer. The timer goes away once control is back in the event loop.
            poll->deleteLater();
            act(dialog);
        } else if (++*tries > 200) {
            poll->deleteLater();
        }
    });
    poll->start(10);
}

// Selecting all before typing makes the typed digits replace the value rather than join it. For
// example, a box showing 2 with 5 typed after it would otherwise read 25. In these tests spinBox_x
// carries the horizontal count and spinBox_y the vertical one.
void setCounts(QSplitDialog *dialog, int horizontal, int vertical)
{
    auto *x = dialog->findChild<QSpinBox *>("spinBox_x");
    auto *y = dialog->findChild<QSpinBox *>("spinBox_y");
    x->selectAll();
    QTest::keyClicks(x, QString::number(horizontal));
    y->selectAll();
    QTest::keyClicks(y, QString::number(vertical));
}

void pressOk(QSplitDialog *dialog)
{
    // These tests treat the child named pushButton as the dialog's OK button.
    QTest::mouseClick(dialog->findChild<QPushButton *>("pushButton"), Qt::LeftButton);
}

} // namespace

class GridDialogTest : public QObject
{
    Q_OBJECT

private slots:
    // Each test, and each data row, gets a new window with a 600 x 800 page. No lines, undo steps
    // or mode survive from the one before.
    void init()
    {
        m_fixture = std::make_unique<WindowHarness>();
        QVERIFY(m_fixture->isValid());
        putPageOnCanvas(m_fixture->window->canvas, 600, 800);
        m_gridButton = m_fixture->child<QPushButton>("pushButton_split");
    }
    void cleanup()
    {
        // Resetting the harness also destroys any poll timer still parented to the window.
        m_fixture.reset();
    }

    void gridOfCounts_data();
    void gridOfCounts();
    void countsKeptBetweenUses();
    void rejectedChangesNothing_data();
    void rejectedChangesNothing();
    void deleteModeQuestion_data();
    void deleteModeQuestion();
    void nothingWithoutAPage();

private:
    std::unique_ptr<WindowHarness> m_fixture;
    QPushButton *m_gridButton = nullptr;
};

// The horizontal count gives the y positions and the vertical count the x positions. The expected
// values are evenly spaced lines, size/(count+1) apart. So 3 horizontal lines on a height of 800
// sit at 200, 400 and 600, and one line each way sits at 400 and 300.
void GridDialogTest::gridOfCounts_data()
{
    QTest::addColumn<int>("horizontal");
    QTest::addColumn<int>("vertical");
    QTest::addColumn<QVector<qreal>>("ys");
    QTest::addColumn<QVector<qreal>>("xs");

    // On a 600 x 800 page.
    QTest::newRow("1 and 1") << 1 << 1 << QVector<qreal>{400} << QVector<qreal>{300};
    QTest::newRow("0 and 0") << 0 << 0 << QVector<qreal>{} << QVector<qreal>{};
    QTest::newRow("3 and 0") << 3 << 0 << QVector<qreal>{200, 400, 600} << QVector<qreal>{};
}

void GridDialogTest::gridOfCounts()
{
    QFETCH(int, horizontal);
    QFETCH(int, vertical);
    showBarePage(*m_fixture);
    labeldraw *canvas = m_fixture->window->canvas;

    bool seen = false;
    // The poll must be set up before the click, because the click does not return until the dialog
    // has closed.
    whenGridDialogShows(
        m_fixture->window.get(),
        [&](QSplitDialog *dialog) {
            setCounts(dialog, horizontal, vertical);
            pressOk(dialog);
        },
        &seen);
    QTest::mouseClick(m_gridButton, Qt::LeftButton);
    QVERIFY(seen);

    QTEST(positionsOf(canvas->horizontalLines, false), "ys");
    QTEST(positionsOf(canvas->verticalLines, true), "xs");
    // One undo step, even for a grid of no lines, and it takes the grid away.
    QCOMPARE(canvas->undoStack.size(), 1);
    // pushButton_back is pressed as the undo control. One press must empty the stack and remove
    // every line the grid added.
    QTest::mouseClick(m_fixture->child<QPushButton>("pushButton_back"), Qt::LeftButton);
    QVERIFY(canvas->undoStack.isEmpty());
    QVERIFY(canvas->horizontalLines.isEmpty());
    QVERIFY(canvas->verticalLines.isEmpty());
}

// Each accepted grid adds its lines and one undo step. On the second opening the boxes still show
// 2 and 5, and OK adds another 2 and 5. That leaves 4 horizontal and 10 vertical lines and two
// undo steps.
void GridDialogTest::countsKeptBetweenUses()
{
    showBarePage(*m_fixture);
    bool seen = false;
    whenGridDialogShows(
        m_fixture->window.get(),
        [](QSplitDialog *dialog) {
            setCounts(dialog, 2, 5);
            pressOk(dialog);
        },
        &seen);
    QTest::mouseClick(m_gridButton, Qt::LeftButton);
    QVERIFY(seen);

    int shownHorizontal = -1, shownVertical = -1;
    seen = false;
    whenGridDialogShows(
        m_fixture->window.get(),
        [&](QSplitDialog *dialog) {
            shownHorizontal = dialog->findChild<QSpinBox *>("spinBox_x")->value();
            shownVertical = dialog->findChild<QSpinBox *>("spinBox_y")->value();
            pressOk(dialog);
        },
        &seen);
    QTest::mouseClick(m_gridButton, Qt::LeftButton);
    QVERIFY(seen);
    QCOMPARE(shownHorizontal, 2);
    QCOMPARE(shownVertical, 5);
    QCOMPARE(m_fixture->window->canvas->horizontalLines.size(), 4);
    QCOMPARE(m_fixture->window->canvas->verticalLines.size(), 10);
    QCOMPARE(m_fixture->window->canvas->undoStack.size(), 2);
}

void GridDialogTest::rejectedChangesNothing_data()
{
    // Three ways to leave the dialog without accepting: the Cancel button, the Escape key and a
    // plain close().
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << QStringLiteral("Cancel");
    QTest::newRow("Escape") << QStringLiteral("Escape");
    QTest::newRow("closed") << QStringLiteral("closed");
}

void GridDialogTest::rejectedChangesNothing()
{
    QFETCH(QString, how);
    showBarePage(*m_fixture);
    labeldraw *canvas = m_fixture->window->canvas;
    // A single vertical line drawn beforehand. A count that stays at 1 shows the rejected dialog
    // neither added lines nor took this one away.
    canvas->addVertical(100, 800);

    bool seen = false;
    QSplitDialog *grid = nullptr;
    whenGridDialogShows(
        m_fixture->window.get(),
        [&](QSplitDialog *dialog) {
            grid = dialog;
            setCounts(dialog, 4, 4);
            if (how == "Cancel")
                QTest::mouseClick(dialog->findChild<QPushButton *>("pushButton_2"), Qt::LeftButton);
            else if (how == "Escape")
                QTest::keyClick(dialog, Qt::Key_Escape);
            else
                dialog->close();
        },
        &seen);
    QTest::mouseClick(m_gridButton, Qt::LeftButton);
    QVERIFY(seen);
    QVERIFY(!grid->isVisible());
    QCOMPARE(canvas->verticalLines.size(), 1);
    QVERIFY(canvas->horizontalLines.isEmpty());
    QVERIFY(canvas->undoStack.isEmpty());
    // The 4 typed into the box must not reach the dialog's stored horizontal count after a
    // rejection.
    QCOMPARE(grid->gridHorizontalCount, 0);
}

void GridDialogTest::deleteModeQuestion_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("Yes") << true;
    QTest::newRow("No") << false;
}

void GridDialogTest::deleteModeQuestion()
{
    QFETCH(bool, answer);
    showBarePage(*m_fixture);
    labeldraw *canvas = m_fixture->window->canvas;
    auto *deletePieces = m_fixture->child<QPushButton>("pushButton_delRec");
    // Delete mode is put on by hand, on both the canvas and its button with the text it shows in
    // that mode. This way the grid button meets the same state a user would leave.
    canvas->deleteMode = true;
    deletePieces->setChecked(true);
    deletePieces->setText(QStringLiteral("Quit Delete"));
    // The prompt stub answers the one question asked with this value.
    m_fixture->prompts->yesAnswers = {answer};

    bool seen = false;
    whenGridDialogShows(
        m_fixture->window.get(),
        [](QSplitDialog *dialog) {
            setCounts(dialog, 1, 1);
            pressOk(dialog);
        },
        &seen);
    QTest::mouseClick(m_gridButton, Qt::LeftButton);
    // A dialog that did not open at once does not open later either.
    QTest::qWait(100);

    // Exactly one question, with this exact text, and no warning.
    QCOMPARE(m_fixture->prompts->questions, QStringList{"|Do you want to quit delete mode|"});
    QVERIFY(m_fixture->prompts->warnings.isEmpty());
    QCOMPARE(seen, answer);
    QCOMPARE(canvas->deleteMode, !answer);
    QCOMPARE(deletePieces->isChecked(), !answer);
    QCOMPARE(deletePieces->text(), answer ? QStringLiteral("Delete zone") : QStringLiteral("Quit Delete"));
    // On Yes the dialog opens and its 1 x 1 grid adds one vertical line. On No no dialog appears
    // and nothing is drawn.
    QCOMPARE(canvas->verticalLines.size(), answer ? 1 : 0);
}

void GridDialogTest::nothingWithoutAPage()
{
    // Unlike the other tests this one never calls showBarePage. The grid button must then open no
    // dialog and change neither the lines nor the undo stack.
    bool seen = false;
    whenGridDialogShows(
        m_fixture->window.get(), [](QSplitDialog *dialog) { pressOk(dialog); }, &seen);
    QTest::mouseClick(m_gridButton, Qt::LeftButton);
    // The wait gives the poll about ten chances to find a dialog that should never appear.
    QTest::qWait(100);
    QVERIFY(!seen);
    QVERIFY(m_fixture->window->canvas->verticalLines.isEmpty());
    QVERIFY(m_fixture->window->canvas->undoStack.isEmpty());
}

QTEST_MAIN(GridDialogTest)
#include "tst_griddialog.moc"
