/*
 * Drives the real window through a WindowHarness made new in init and dropped in cleanup, so no
 * window state carries from one test to the next. openPages builds a document in which page N is
 * filled with pageColour(N) and opens it through the dialog. shownColour then reads the canvas
 * background to tell which page is on screen, and canvasSize gives the zoomed display size. The
 * tests check fitting and the zoom steps by their truncated pixel sizes, page switches through
 * buttons, spin box, keys and thumbnails, and the strip's border drag, whose pointer events go to
 * the window handle.
 */
#include "windowharness.h"

#include "editor/labeldraw.h"

#include "ui_VidudIdiz.h"

#include "window/guide.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

// Showing pages: the fit, the zoom buttons, the page switches and the
// thumbnail strip with its border drag, through the real window.

namespace {

// A page stored without even the placeholder lines.
void withoutLines(CutPlan &plan, int index)
{
    // Works on a copy of the stored layout; clearing both fraction lists and storing the copy back
    // leaves the page with no lines of any kind.
    PageLayout bare = plan.page(index);
    bare.verticalFractions.clear();
    bare.horizontalFractions.clear();
    plan.store(index, bare);
}

} // namespace

// The thumbnail strip narrowed to 100 pixels, and the row 100 pixels down at
// its right edge, where the border drags start. The moves go through the
// window system, so that they reach the widget under the pointer and travel
// up to the window as they do for a user.
struct StripBorder
{
    // The window handle that moves and presses are sent to, so Qt delivers them to whichever
    // widget is under the pointer.
    QWindow *handle;
    QListWidget *strip;
    // The x of the strip's right edge, strip->x() + strip->width(); every drag offset in the tests
    // is counted from here.
    int right;
    // The row 100 pixels below the strip's top, in window coordinates.
    int y;
    bool narrowed; // the layout may take a moment to give the strip its width
};

class PageViewTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fitOnScreen();
    void zoomButtonsHoldUntilThePageChanges();
    void zoomBeforeAnyDocument();
    void typingZeroShowsPageOne();
    void pageButtons();
    void pageSwitchEndsDrawing();
    void stripItems();
    void thumbnailClickSwitchesOnce();
    void borderDrag();
    void rightButtonStartsNoDrag();
    void viewerKeys_data();
    void viewerKeys();
    void homeAndEndStayWithATextBox();
    void ctrlWheelZooms_data();
    void ctrlWheelZooms();
    void f1OpensTheGuide();

private:
    void openPages(const QVector<QSize> &sizes);
    void activateWindow();
    QColor shownColour() const;
    QSize canvasSize() const
    {
        return f->window->canvas->size();
    }
    StripBorder narrowStrip() const;

    // Replaced in init and reset in cleanup, so each test function gets a window of its own.
    std::unique_ptr<WindowHarness> f;
    Ui::VidudIdiz *ui() const
    {
        return f->window->ui;
    }
};

void PageViewTest::init()
{
    f = std::make_unique<WindowHarness>();
}

void PageViewTest::cleanup()
{
    f.reset();
}

void PageViewTest::openPages(const QVector<QSize> &sizes)
{
    QVector<standin::Page> pages;
    // Page i + 1 gets pageColour(i + 1), so the colour read back by shownColour gives the page
    // number.
    for (int i = 0; i < sizes.size(); ++i)
        pages.append({sizes[i], WindowHarness::pageColour(i + 1)});
    f->openThroughDialog(f->makeDocument(QStringLiteral("doc.pdf"), pages));
}

// Keys reach the active window only; the offscreen platform does not hand
// activation back from the closed busy dialog as a desktop does.
void PageViewTest::activateWindow()
{
    f->window->activateWindow();
    // Fails the test if activation does not arrive; the key tests call this before sending keys.
    QVERIFY(QTest::qWaitForWindowActive(f->window.get()));
}

QColor PageViewTest::shownColour() const
{
    // Pixel (3, 3) of the canvas background texture stands for the page shown; each page is one
    // colour, so any pixel inside it serves.
    return f->window->canvas->palette().window().texture().toImage().pixelColor(3, 3);
}

void PageViewTest::fitOnScreen()
{
    // Opening starts at zoom 1.0 and is fitted down in steps of 0.8 to 0.512: 1275 × 0.512 = 652.8
    // and 1650 × 0.512 = 844.8, truncated to 652 × 844.
    openPages({QSize(1275, 1650), QSize(1275, 1650), QSize(1650, 1275)});
    QCOMPARE(canvasSize(), QSize(652, 844));
    QCOMPARE(f->window->canvas->displayWidth, 1275 * 0.512f);
    QCOMPARE(shownColour(), WindowHarness::pageColour(1));

    // Page 2 has the same size, so the fitted 0.512 holds and the canvas does not change.
    QTest::mouseClick(ui()->pushButton_down, Qt::LeftButton);
    QCOMPARE(canvasSize(), QSize(652, 844));
    QCOMPARE(shownColour(), WindowHarness::pageColour(2));

    // Fitted from 0.512 on: the zoom only ever goes down.
    QTest::mouseClick(ui()->pushButton_down, Qt::LeftButton);
    // The landscape page needs one more step, 0.512 × 0.8 = 0.4096: 675.84 × 522.24 truncates to
    // 675 × 522, while imageWidth keeps the page's own 1650.
    QCOMPARE(canvasSize(), QSize(675, 522));
    QCOMPARE(f->window->canvas->imageWidth, 1650.0f);
}

void PageViewTest::zoomButtonsHoldUntilThePageChanges()
{
    // A 612 × 792 page fits at 1.0, so it is shown at its own size.
    openPages({QSize(612, 792), QSize(612, 792)});
    QCOMPARE(canvasSize(), QSize(612, 792));

    // pushButton_zoomout enlarges: two presses give 1.25 × 1.25 = 1.5625, and 956.25 × 1237.5
    // truncates to 956 × 1237.
    QTest::mouseClick(ui()->pushButton_zoomout, Qt::LeftButton);
    QTest::mouseClick(ui()->pushButton_zoomout, Qt::LeftButton);
    QCOMPARE(canvasSize(), QSize(956, 1237));
    QCOMPARE(f->window->canvas->displayWidth, 612 * 1.5625f);

    QTest::mouseClick(ui()->pushButton_down, Qt::LeftButton);
    // The page switch fits again, one 0.8 step down from 1.5625 to 1.25, giving 765 × 990.
    QCOMPARE(canvasSize(), QSize(765, 990));

    // pushButton_zoomin reduces: 1.25 × 0.8 = 1.0 brings back 612 × 792.
    QTest::mouseClick(ui()->pushButton_zoomin, Qt::LeftButton);
    QCOMPARE(canvasSize(), QSize(612, 792));
    // Reducing stops at the lower bound, where the page is still visible.
    for (int i = 0; i < 30; ++i)
        QTest::mouseClick(ui()->pushButton_zoomin, Qt::LeftButton);
    // Thirty reductions go past the bound, which holds at 0.05: 30.6 × 39.6 truncates to 30 × 39.
    QCOMPARE(f->window->canvas->displayWidth, 612 * 0.05f);
    QCOMPARE(canvasSize(), QSize(30, 39));
    // One enlargement from the bound gives 0.05 × 1.25 = 0.0625: 38.25 × 49.5 truncates to 38 ×
    // 49.
    QTest::mouseClick(ui()->pushButton_zoomout, Qt::LeftButton);
    QCOMPARE(canvasSize(), QSize(38, 49));
}

void PageViewTest::zoomBeforeAnyDocument()
{
    // A reduction pressed with no document open still changes the zoom, and the first page opened
    // keeps it.
    QTest::mouseClick(ui()->pushButton_zoomin, Qt::LeftButton);
    // 0.8: a 612 x 792 page is shown smaller than at 1.0 and not fitted.
    openPages({QSize(612, 792)});
    // 612 × 0.8 = 489.6 and 792 × 0.8 = 633.6, so the canvas is 489 × 633.
    QCOMPARE(canvasSize(), QSize(489, 633));
}

void PageViewTest::typingZeroShowsPageOne()
{
    openPages({QSize(50, 60), QSize(50, 60), QSize(50, 60)});
    // Setting the spin box value switches the page directly.
    ui()->spinBox_pagenumber->setValue(3);
    QCOMPARE(shownColour(), WindowHarness::pageColour(3));

    // selectAll makes the typed digit replace the 3 instead of joining it; the box must end on 1,
    // with page 1 shown and the strip on row 0.
    ui()->spinBox_pagenumber->selectAll();
    QTest::keyClicks(ui()->spinBox_pagenumber, QStringLiteral("0"));
    QCOMPARE(ui()->spinBox_pagenumber->value(), 1);
    QCOMPARE(shownColour(), WindowHarness::pageColour(1));
    QCOMPARE(ui()->listwidget_view->currentRow(), 0);
}

void PageViewTest::pageButtons()
{
    openPages({QSize(50, 60), QSize(50, 60), QSize(50, 60)});
    // On page 1 only the down button is enabled; on page 3 only up, checked after the second
    // click.
    QVERIFY(!ui()->pushButton_up->isEnabled());
    QVERIFY(ui()->pushButton_down->isEnabled());

    QTest::mouseClick(ui()->pushButton_down, Qt::LeftButton);
    QVERIFY(ui()->pushButton_up->isEnabled());
    QVERIFY(ui()->pushButton_down->isEnabled());
    // Strip rows count from 0, so page 2 is row 1.
    QCOMPARE(ui()->listwidget_view->currentRow(), 1);

    QTest::mouseClick(ui()->pushButton_down, Qt::LeftButton);
    QCOMPARE(ui()->spinBox_pagenumber->value(), 3);
    QVERIFY(!ui()->pushButton_down->isEnabled());
    QCOMPARE(shownColour(), WindowHarness::pageColour(3));

    QTest::mouseClick(ui()->pushButton_up, Qt::LeftButton);
    QCOMPARE(ui()->spinBox_pagenumber->value(), 2);
    QCOMPARE(shownColour(), WindowHarness::pageColour(2));
}

void PageViewTest::pageSwitchEndsDrawing()
{
    openPages({QSize(50, 60), QSize(50, 60)});
    // Each drawing tool is checked in turn with the canvas set to vertical drawing, then the page
    // is switched by two routes; both must uncheck the tool and set drawMode back to None.
    for (QAbstractButton *tool : {ui()->pushButton_ver, ui()->pushButton_drawline}) {
        tool->setChecked(true);
        f->window->canvas->drawMode = DrawMode::Vertical;
        // With two pages, 3 − value alternates between 1 and 2, so each switch goes to the page
        // not shown, whatever the loop left behind.
        const int other = 3 - ui()->spinBox_pagenumber->value();
        ui()->spinBox_pagenumber->setValue(other);
        QVERIFY(!tool->isChecked());
        QCOMPARE(f->window->canvas->drawMode, DrawMode::None);

        tool->setChecked(true);
        f->window->canvas->drawMode = DrawMode::Vertical;
        // 3 − other − 1 is the zero-based row of the page not shown now; viewchage is then called
        // directly to switch from that row.
        ui()->listwidget_view->setCurrentRow(3 - other - 1);
        f->window->viewchage();
        QVERIFY(!tool->isChecked());
        QCOMPARE(f->window->canvas->drawMode, DrawMode::None);
    }
}

void PageViewTest::stripItems()
{
    // Wide, tall and square pages all get the same square icon size.
    openPages({QSize(120, 40), QSize(40, 120), QSize(70, 70)});
    QListWidget *strip = ui()->listwidget_view;
    QCOMPARE(strip->count(), 3);
    // Row −1: right after opening no row is current, though page 1 is shown.
    QCOMPARE(strip->currentRow(), -1);
    for (int row = 0; row < 3; ++row) {
        QListWidgetItem *item = strip->item(row);
        QCOMPARE(item->text(), QString::number(row + 1));
        // The icon's first available size gives the size it was made at.
        QCOMPARE(item->icon().availableSizes().value(0), QSize(85, 85));
        // The page's own picture replaces the blank one.
        QTRY_COMPARE(item->icon().pixmap(85, 85).toImage().pixelColor(42, 42), WindowHarness::pageColour(row + 1));
    }
}

void PageViewTest::thumbnailClickSwitchesOnce()
{
    openPages({QSize(50, 60), QSize(50, 60), QSize(90, 60)});
    QListWidget *strip = ui()->listwidget_view;
    // A page switch from the spin box would clear this (and no stored line
    // on page 3 would set it again); the thumbnail's own switch keeps it.
    QCOMPARE(f->window->cutPlan.pageVerticalFractions().size(), 3);
    // Index 2 is page 3. linesShown is forced on after its lines are removed, so it shows whether
    // a second page switch ran.
    withoutLines(f->window->cutPlan, 2);
    f->window->canvas->linesShown = true;

    // Scrolling first puts the item inside the viewport, so its visual rectangle is where a real
    // click lands.
    strip->scrollToItem(strip->item(2));
    QTest::mouseClick(strip->viewport(), Qt::LeftButton, {}, strip->visualItemRect(strip->item(2)).center());

    QCOMPARE(ui()->spinBox_pagenumber->value(), 3);
    // 90 is page 3's own width, unlike the 50 of the others, so the canvas holds page 3's image.
    QCOMPARE(f->window->canvas->imageWidth, 90.0f);
    QCOMPARE(shownColour(), WindowHarness::pageColour(3));
    QVERIFY(!ui()->pushButton_down->isEnabled());
    QVERIFY(ui()->pushButton_up->isEnabled());
    QVERIFY(f->window->canvas->linesShown);

    // After a second document the strip still leads to the page.
    openPages({QSize(50, 60), QSize(50, 60), QSize(90, 60)});
    // The new document's plan again has three vertical fraction entries, so page 3's lines are
    // removed once more.
    QCOMPARE(f->window->cutPlan.pageVerticalFractions().size(), 3);
    withoutLines(f->window->cutPlan, 2);
    f->window->canvas->linesShown = true;
    QTest::mouseClick(strip->viewport(), Qt::LeftButton, {}, strip->visualItemRect(strip->item(2)).center());
    QCOMPARE(ui()->spinBox_pagenumber->value(), 3);
    QVERIFY(f->window->canvas->linesShown);
}

StripBorder PageViewTest::narrowStrip() const
{
    QListWidget *strip = ui()->listwidget_view;
    // setFixedWidth sets both minimum and maximum to 100, which is why the drag tests read
    // maximumWidth as the strip's width.
    strip->setFixedWidth(100);
    // qWaitFor polls until the layout applies the width and returns false on timeout instead of
    // failing here, so callers can report the width the strip got.
    const bool narrowed = QTest::qWaitFor([strip] { return strip->width() == 100; });
    return {f->window->windowHandle(), strip, strip->x() + strip->width(), strip->y() + 100, narrowed};
}

void PageViewTest::borderDrag()
{
    VidudIdiz *window = f->window.get();
    const auto [handle, strip, right, y, narrowed] = narrowStrip();
    QVERIFY2(narrowed, qPrintable(QStringLiteral("the strip is %1 pixels wide").arg(strip->width())));
    // The farthest x the border may be dragged to: the desktop width less 576.
    const int limit = QGuiApplication::primaryScreen()->virtualGeometry().width() - 576;
    // The drag below goes up to 60 pixels past the edge, so the limit must leave room for it.
    QVERIFY2(right + 60 <= limit, "the screen is too narrow for this test");

    // The zone: the five columns from 3 to 7 pixels right of the strip.
    const struct
    {
        int offset;
        Qt::CursorShape shape;
    } moves[] = {{4, Qt::SplitHCursor},
                 {8, Qt::ArrowCursor},
                 {3, Qt::SplitHCursor},
                 {2, Qt::ArrowCursor},
                 {7, Qt::SplitHCursor}};
    // The moves cross both ends of the zone: 4 inside, 8 past its far end, 3 and 2 on either side
    // of its near end, 7 at its far end; the cursor must change exactly at those columns.
    for (const auto &move : moves) {
        QTest::mouseMove(handle, QPoint(right + move.offset, y));
        // The failure message names the widget under the pointer, to show which child took the
        // move.
        QVERIFY2(window->cursor().shape() == move.shape,
                 qPrintable(QStringLiteral("%1 pixels right of the strip, over %2")
                                .arg(move.offset)
                                .arg(window->childAt(right + move.offset, y)->metaObject()->className())));
    }

    QTest::mouseMove(handle, QPoint(right + 4, y));
    // The press inside the zone starts the drag. The new width is the pointer's x less the strip's
    // x, not the distance moved: right + 54 gives 100 + 54 = 154.
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(right + 4, y));
    QTest::mouseMove(handle, QPoint(right + 54, y));
    QTRY_COMPARE(strip->width(), 100 + 54);
    QCOMPARE(strip->maximumWidth(), 154);
    // Beyond the desktop's width less 576 the strip stays as it is.
    QTest::mouseMove(handle, QPoint(limit + 1, y));
    // One pixel past the limit the move is ignored and the width stays 154.
    QCOMPARE(strip->maximumWidth(), 154);
    QTest::mouseMove(handle, QPoint(limit, y));
    // Exactly at the limit the move is taken, giving limit − strip->x().
    QCOMPARE(strip->maximumWidth(), limit - strip->x());
    // Left of the strip's own edge: no width at all.
    QTest::mouseMove(handle, QPoint(strip->x() - 5, y));
    // A pointer 5 pixels left of the strip's x would mean a width of −5; it ends as 0.
    QCOMPARE(strip->maximumWidth(), 0);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(strip->x() - 5, y));

    // Released: moving no longer resizes.
    QTest::mouseMove(handle, QPoint(strip->x() + 150, y));
    // A move to +150 after the release leaves the width at 0, so the drag ended with the release.
    QCOMPARE(strip->maximumWidth(), 0);
}

void PageViewTest::rightButtonStartsNoDrag()
{
    const auto [handle, strip, right, y, narrowed] = narrowStrip();
    QVERIFY2(narrowed, qPrintable(QStringLiteral("the strip is %1 pixels wide").arg(strip->width())));

    // The press is inside the zone, yet with the right button no drag starts: after a 40-pixel
    // move and release the maximum is still setFixedWidth's 100.
    QTest::mouseMove(handle, QPoint(right + 5, y));
    QTest::mousePress(handle, Qt::RightButton, {}, QPoint(right + 5, y));
    QTest::mouseMove(handle, QPoint(right + 45, y));
    QTest::mouseRelease(handle, Qt::RightButton, {}, QPoint(right + 45, y));
    QCOMPARE(strip->maximumWidth(), 100);
}

void PageViewTest::viewerKeys_data()
{
    QTest::addColumn<int>("startPage");
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<int>("expectedPage");
    QTest::addColumn<QSize>("expectedCanvas");

    const QSize upright(612, 792);
    // Page keys stop at the first and last page and do not wrap; Home and End jump to them.
    QTest::newRow("Page Down") << 1 << QKeyCombination(Qt::Key_PageDown) << 2 << upright;
    QTest::newRow("Page Down on the last page") << 3 << QKeyCombination(Qt::Key_PageDown) << 3 << upright;
    QTest::newRow("Page Up") << 2 << QKeyCombination(Qt::Key_PageUp) << 1 << upright;
    QTest::newRow("Page Up on the first page") << 1 << QKeyCombination(Qt::Key_PageUp) << 1 << upright;
    QTest::newRow("Home") << 3 << QKeyCombination(Qt::Key_Home) << 1 << upright;
    QTest::newRow("End") << 1 << QKeyCombination(Qt::Key_End) << 3 << upright;
    // Ctrl with plus or equals enlarges one step to 1.25 (765 × 990), and Ctrl+minus reduces one
    // step to 0.8 (489 × 633); the page stays 2.
    QTest::newRow("Ctrl+plus") << 2 << (Qt::ControlModifier | Qt::Key_Plus) << 2 << QSize(765, 990);
    QTest::newRow("Ctrl+equals, plus without Shift")
        << 2 << (Qt::ControlModifier | Qt::Key_Equal) << 2 << QSize(765, 990);
    QTest::newRow("Ctrl+minus") << 2 << (Qt::ControlModifier | Qt::Key_Minus) << 2 << QSize(489, 633);
}

void PageViewTest::viewerKeys()
{
    QFETCH(int, startPage);
    QFETCH(QKeyCombination, key);
    QFETCH(int, expectedPage);
    QFETCH(QSize, expectedCanvas);

    openPages({QSize(612, 792), QSize(612, 792), QSize(612, 792)});
    ui()->spinBox_pagenumber->setValue(startPage);
    // Activation comes first since keys reach only the active window; the canvas then takes focus,
    // so no text field has it when the key arrives.
    activateWindow();
    f->window->canvas->setFocus();

    // Each row then checks page number, shown colour, strip row and canvas size together.
    QTest::keyClick(f->window.get(), key.key(), key.keyboardModifiers());

    QCOMPARE(ui()->spinBox_pagenumber->value(), expectedPage);
    QCOMPARE(shownColour(), WindowHarness::pageColour(expectedPage));
    QCOMPARE(ui()->listwidget_view->currentRow(), expectedPage - 1);
    QCOMPARE(canvasSize(), expectedCanvas);
}

// Typing a position, Home and End move the cursor in the text, not the page.
void PageViewTest::homeAndEndStayWithATextBox()
{
    openPages({QSize(50, 60), QSize(50, 60), QSize(50, 60)});
    ui()->spinBox_pagenumber->setValue(2);
    activateWindow();
    // 45.5 is four characters long, so End must put the cursor at 4.
    QLineEdit *position = ui()->lineEdit_pretage;
    position->setFocus();
    position->setText(QStringLiteral("45.5"));
    // QTRY waits until the focus has moved before the keys are sent.
    QTRY_VERIFY(position->hasFocus());

    QTest::keyClick(position, Qt::Key_Home);
    QCOMPARE(position->cursorPosition(), 0);
    QTest::keyClick(position, Qt::Key_End);
    QCOMPARE(position->cursorPosition(), 4);
    // The page is still 2, so neither key switched pages.
    QCOMPARE(ui()->spinBox_pagenumber->value(), 2);
}

void PageViewTest::ctrlWheelZooms_data()
{
    QTest::addColumn<QList<int>>("turns");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QSize>("expectedCanvas");

    // One wheel notch is 120 in angleDelta: away enlarges to 1.25 (765 × 990), towards reduces to
    // 0.8 (489 × 633).
    QTest::newRow("a notch away: larger")
        << QList<int>{120} << Qt::KeyboardModifiers(Qt::ControlModifier) << QSize(765, 990);
    QTest::newRow("a notch towards: smaller")
        << QList<int>{-120} << Qt::KeyboardModifiers(Qt::ControlModifier) << QSize(489, 633);
    // Turns add up: three 40s make one notch, while 60 alone stays below it and changes nothing.
    QTest::newRow("a touchpad's small turns add up")
        << QList<int>{40, 40, 40} << Qt::KeyboardModifiers(Qt::ControlModifier) << QSize(765, 990);
    QTest::newRow("half a notch does nothing yet")
        << QList<int>{60} << Qt::KeyboardModifiers(Qt::ControlModifier) << QSize(612, 792);
    // Without Ctrl the turns go to scrolling and the zoom stays at 1.0.
    QTest::newRow("without Ctrl the wheel scrolls")
        << QList<int>{120, 120} << Qt::KeyboardModifiers() << QSize(612, 792);
}

void PageViewTest::ctrlWheelZooms()
{
    QFETCH(QList<int>, turns);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QSize, expectedCanvas);

    openPages({QSize(612, 792)});
    // The event goes to the scroll area's viewport, where a real wheel turn lands.
    QWidget *viewport = f->window->findChild<QScrollArea *>()->viewport();
    const QPointF at(20, 20);
    for (int turn : std::as_const(turns)) {
        // Only angleDelta carries the turn; pixelDelta is left empty.
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, turn), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    }
    QCOMPARE(canvasSize(), expectedCanvas);
}

void PageViewTest::f1OpensTheGuide()
{
    QTest::keyClick(f->window.get(), Qt::Key_F1);
    // F1 must ask for exactly one URL, the guide's, as recorded in the harness's prompts.
    QCOMPARE(f->prompts->openedUrls, QList<QUrl>{guideUrl()});
}

QTEST_MAIN(PageViewTest)
#include "tst_pageview.moc"
