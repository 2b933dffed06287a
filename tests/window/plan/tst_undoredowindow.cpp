// Redo through the window: its button beside Undo, its menu entry and both
// of its keys, across a page change, and refused in delete mode as undo is.

#include "cutplanaccess.h"

#include "editor/labeldraw.h"
#include "ui_VidudIdiz.h"
#include "window/VidudIdiz.h"

#include <QApplication>
#include <QBoxLayout>
#include <QMouseEvent>
#include <QtTest>

namespace {

const QSize portrait(1275, 1650);

// The page's vertical lines as the plan holds them, in whole percent of the
// page's width; a click lands on a whole display pixel, not on the exact
// fraction.
QVector<int> verticalCuts(const VidudIdiz &window, int page)
{
    QVector<int> percents;
    for (float fraction : window.cutPlan.page(page - 1).verticalFractions) {
        if (fraction != placeholderFraction)
            percents.append(qRound(fraction * 100));
    }
    return percents;
}

void drawVerticalAt(VidudIdiz &window, float fraction)
{
    if (!window.ui->pushButton_ver->isChecked())
        window.ui->pushButton_ver->click();
    labeldraw *canvas = window.canvas;
    const QPoint at(qRound(canvas->displayWidth * fraction), 20);
    QMouseEvent move(QEvent::MouseMove, at, canvas->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, at);
}

} // namespace

class UndoRedoWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void controlsSitBesideUndo();
    void keysButtonAndPageChange();
    void refusedInDeleteMode();
};

void UndoRedoWindowTest::controlsSitBesideUndo()
{
    WindowHarness test(WindowHarness::Converter::None, WindowHarness::Visibility::Hidden);
    const Ui::VidudIdiz &ui = *test.window->ui;
    QLayout *row = ui.pushButton_back->parentWidget()->layout();
    QCOMPARE(row->indexOf(ui.pushButton_redo), row->indexOf(ui.pushButton_back) + 1);
    QCOMPARE(ui.pushButton_redo->toolTip(), QStringLiteral("Redo"));
    QVERIFY(!ui.pushButton_redo->icon().isNull());

    const QList<QAction *> actions = ui.menu_Action->actions();
    QCOMPARE(actions.indexOf(ui.actionRedo), actions.indexOf(ui.actionUndo) + 1);
    QCOMPARE(ui.actionRedo->text(), QStringLiteral("Redo"));
    QCOMPARE(ui.actionRedo->shortcuts(), (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Shift+Z")),
                                                              QKeySequence(QStringLiteral("Ctrl+Y"))}));
}

void UndoRedoWindowTest::keysButtonAndPageChange()
{
    WindowHarness test(WindowHarness::Converter::None, WindowHarness::Visibility::Hidden);
    VidudIdiz &window = *test.window;
    // Shortcuts reach a window only while it is on screen.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    CutPlanAccess::openPages(window, test.filePath("in.pdf"), {portrait, portrait});
    drawVerticalAt(window, 0.5f);
    QCOMPARE(verticalCuts(window, 1), QVector<int>{50});

    const QVector<std::function<void()>> redos{
        [&] { QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); },
        [&] { QTest::keyClick(&window, Qt::Key_Y, Qt::ControlModifier); },
        [&] { QTest::mouseClick(window.ui->pushButton_redo, Qt::LeftButton); },
        [&] { window.ui->actionRedo->trigger(); },
    };
    for (const auto &redo : redos) {
        QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(verticalCuts(window, 1), QVector<int>());
        redo();
        QCOMPARE(verticalCuts(window, 1), QVector<int>{50});
    }

    // A new line empties what can be redone.
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    drawVerticalAt(window, 0.25f);
    QTest::keyClick(&window, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(verticalCuts(window, 1), QVector<int>{25});

    // The history outlives a page change, as undo's does: the redo acts on
    // the page on screen, and the plan stores it there.
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    CutPlanAccess::showPage(window, 2);
    QTest::keyClick(&window, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(verticalCuts(window, 2), QVector<int>{25});
    QCOMPARE(verticalCuts(window, 1), QVector<int>());
}

void UndoRedoWindowTest::refusedInDeleteMode()
{
    WindowHarness test(WindowHarness::Converter::None, WindowHarness::Visibility::Hidden);
    VidudIdiz &window = *test.window;
    window.show();
    CutPlanAccess::openPages(window, test.filePath("in.pdf"), {portrait});
    drawVerticalAt(window, 0.5f);
    window.ui->pushButton_back->click();
    QTest::mouseClick(window.ui->pushButton_delRec, Qt::LeftButton);
    QVERIFY(window.canvas->deleteMode);

    window.ui->pushButton_redo->click();
    QCOMPARE(verticalCuts(window, 1), QVector<int>());
    QCOMPARE(window.canvas->redoStack.size(), 1);

    // Out of delete mode the undone line can come back.
    QTest::mouseClick(window.ui->pushButton_delRec, Qt::LeftButton);
    window.ui->pushButton_redo->click();
    QCOMPARE(verticalCuts(window, 1), QVector<int>{50});
}

QTEST_MAIN(UndoRedoWindowTest)
#include "tst_undoredowindow.moc"
