/*
 * Tests the window's cut plan: how the page-range dialog screens typed, pasted and edited text,
 * how lines and deleted pieces drawn on one page are stored per page and survive page changes,
 * zoom and Apply, and what box file Indorvhrect writes. Each window test builds a hidden
 * WindowHarness, opens pages of given pixel sizes through CutPlanAccess, draws on the canvas, then
 * compares cutPlan's per-page fractions, pieces and delete modes, or the box file text. Dialog
 * answers go through apply() and answerRangeDialog. Warnings and questions land in ScriptedPrompts
 * lists instead of on screen.
 */
#include "cutplanaccess.h"

#include "cutting/AppDialog.h"
#include "cutting/cutplan.h"
#include "editor/cutlinemodel.h"
#include "editor/labeldraw.h"
#include "ui_AppDialog.h"
#include "ui_VidudIdiz.h"
#include "window/VidudIdiz.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

using Fractions = QVector<float>;
using Pieces = QVector<Piece>;

namespace {

// Page image size in pixels. The box files below list it as 612 by 792, a scale of 0.48 (1275 ×
// 0.48 = 612, 1650 × 0.48 = 792).
const QSize portrait(1275, 1650);
// One screening warning as ScriptedPrompts records it, title and text joined by a bar. Tests
// compare against N copies of it.
const QString inputError = QStringLiteral("ERROR|input error,please input again.");

// The x is a fraction of the displayed width, so the line lands at the same page fraction whatever
// the zoom. The repaint lets the canvas's on-screen state follow the new line before the test
// reads it.
void drawVertical(VidudIdiz &window, float fraction)
{
    window.canvas->addVertical(window.canvas->displayWidth * fraction, window.canvas->displayHeight);
    CutPlanAccess::repaint(window);
}

// The piece click of delete mode: the first piece under the point toggles.
void togglePiece(VidudIdiz &window, int index)
{
    // A reference, so the canvas's own piece flips between 0 and 1. The signal is emitted as a
    // click would emit it, so the window's handler runs too.
    Piece &piece = window.canvas->pieces[index];
    piece.deleted = piece.deleted ? 0 : 1;
    emit window.canvas->updateRecandLine();
}

// Presses Apply and, once the page-range dialog is up, fills it in the way
// `choose` does and presses OK (or Cancel).
void apply(VidudIdiz &window, const std::function<void(AppDialog &)> &choose, bool accept = true)
{
    // The press is handed over as a callable. A failing QVERIFY here returns from this helper
    // only, but the failure is still recorded against the running test.
    const auto open = [&window] { QTest::mouseClick(window.ui->pushButton_apply, Qt::LeftButton); };
    QVERIFY(answerRangeDialog(open, choose, accept));
}

// The dialog's warnings recorded as the window's would be.
void warnInto(AppDialog &dialog, ScriptedPrompts &prompts)
{
    // Captures both by reference, so each warning becomes an entry in prompts.warnings with the
    // dialog as parent.
    dialog.setWarning([&](const QString &title, const QString &text) { prompts.warn(&dialog, title, text); });
}

// The custom radio comes first because choosing "all" disables the field. keyClicks types one
// character at a time, so each keystroke is screened on its own.
void typeRange(AppDialog &dialog, const QString &text)
{
    QTest::mouseClick(dialog.ui->radioButton_custom, Qt::LeftButton);
    QTest::keyClicks(dialog.ui->lineEdit_pagranger_select, text);
}

// For every page, whether it holds one vertical line (besides the
// placeholder): which pages an Apply of drawVertical reached.
QVector<bool> pagesWithOneVerticalLine(const VidudIdiz &window)
{
    // Each page's list holds the -1 placeholder first. So {-1, 0.5} counts as true and a bare {-1}
    // as false.
    QVector<bool> pages;
    for (const QVector<float> &fractions : window.cutPlan.pageVerticalFractions())
        pages.append(fractions.size() == 2);
    return pages;
}

} // namespace

// Qt Test slots, each run with a fresh window or dialog. A _data slot feeds rows to the slot of
// the same name.
class CutPlanTest : public QObject
{
    Q_OBJECT

private slots:

    void screeningTypedText_data();
    void screeningTypedText();
    void screeningPastedText();
    void pageSelectionPassesUnscreened();

    void pageNeverShownIsOneWholePiece();
    void lineSurvivesPageChangeAndZoom();
    void planFollowsEachEditExactly();
    void applyToAllScalesToEachPageSize();
    void applyCarriesDeleteMode();
    void applyWarnings_data();
    void applyWarnings();
    void applyCancelledChangesNothing();
    void applyUsesTheRangeShown_data();
    void applyUsesTheRangeShown();

    void deleteModeNeedsADocument();
    void deletingTheOnlyPieceDropsThePage();
    void deletedPieceTravelsWithItsPage();
    void clearInDeleteMode_data();
    void clearInDeleteMode();
    void clearOutsideDeleteModeAsksNothing();
};

void CutPlanTest::screeningTypedText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("warnings");

    // Each rejected character costs one warning and is dropped alone. In "1x2" the 2 after the x
    // is still kept, and in "5 ;" the space and the semicolon give two warnings.
    QTest::newRow("page list") << "1,3,5-7"
                               << "1,3,5-7" << 0;
    QTest::newRow("letter at the end") << "1,3a"
                                       << "1,3" << 1;
    QTest::newRow("letter between digits") << "1x2"
                                           << "12" << 1;
    QTest::newRow("two wrong characters") << "5 ;"
                                          << "5" << 2;
}

void CutPlanTest::screeningTypedText()
{
    QFETCH(QString, typed);
    AppDialog dialog;
    ScriptedPrompts prompts;
    warnInto(dialog, prompts);

    typeRange(dialog, typed);
    // The field and rangeText must both hold the screened text, not what was typed.
    QTEST(dialog.ui->lineEdit_pagranger_select->text(), "kept");
    QTEST(dialog.rangeText, "kept");
    QFETCH(int, warnings);
    // QStringList(n, s) is n copies of s, so a count of 0 expects no warnings at all.
    QCOMPARE(prompts.warnings, QStringList(warnings, inputError));
}

// Text that arrives at once (pasted, or set by the program) loses characters
// from the end, one per warning, until only allowed ones are left.
void CutPlanTest::screeningPastedText()
{
    AppDialog dialog;
    ScriptedPrompts prompts;
    warnInto(dialog, prompts);
    QTest::mouseClick(dialog.ui->radioButton_custom, Qt::LeftButton);

    // "1a23" goes to "1a2", then "1a", then "1": three warnings. The allowed 2 and 3 are lost too,
    // because removal works only from the end.
    dialog.ui->lineEdit_pagranger_select->setText(QStringLiteral("1a23"));
    QCOMPARE(dialog.ui->lineEdit_pagranger_select->text(), QStringLiteral("1"));
    QCOMPARE(dialog.rangeText, QStringLiteral("1"));
    QCOMPARE(prompts.warnings.size(), 3);
}

void CutPlanTest::pageSelectionPassesUnscreened()
{
    AppDialog dialog;
    ScriptedPrompts prompts;
    warnInto(dialog, prompts);
    QTest::mouseClick(dialog.ui->radioButton_custom, Qt::LeftButton);
    // Custom with nothing typed gives an empty rangeText.
    QCOMPARE(dialog.rangeText, QString());

    QTest::mouseClick(dialog.ui->radioButton_all, Qt::LeftButton);
    // Going back to "all" restores the example text into rangeText without a warning, even though
    // it holds letters and a colon.
    QCOMPARE(dialog.rangeText, QStringLiteral("example:1,3,5-7"));
    QVERIFY(!dialog.ui->lineEdit_pagranger_select->isEnabled());
    QVERIFY(prompts.warnings.isEmpty());

    // In this mode the combo's index, not text, is what the dialog keeps.
    dialog.ui->comboBox_all->setCurrentIndex(2);
    QCOMPARE(dialog.pageSelection, 2);
    // The list is editable: a typed item lands beyond the three selections.
    dialog.ui->comboBox_all->lineEdit()->selectAll();
    // Return adds the typed text as a new item after the three built-in ones, so the index becomes
    // 3.
    QTest::keyClicks(dialog.ui->comboBox_all->lineEdit(), QStringLiteral("Every third"));
    QTest::keyClick(dialog.ui->comboBox_all->lineEdit(), Qt::Key_Return);
    QCOMPARE(dialog.pageSelection, 3);
    QVERIFY(prompts.warnings.isEmpty());
}

void CutPlanTest::pageNeverShownIsOneWholePiece()
{
    WindowHarness test(WindowHarness::Converter::None, WindowHarness::Visibility::Hidden);
    QVERIFY(test.isValid());
    VidudIdiz &window = *test.window;
    // The third page is landscape. Only page 0 is shown and cut.
    CutPlanAccess::openPages(window, test.filePath("in.pdf"), {portrait, portrait, QSize(1650, 1275)});
    CutPlanAccess::setZoom(window, 0.512f);
    drawVertical(window, 0.5f);

    window.Indorvhrect();
    // Each box line reads page, x, y, width, height at the 0.48 scale. Page 0 splits into two
    // 306-wide halves. Pages 1 and 2 were never shown and come out whole, page 2 as 792 by 612.
    QCOMPARE(test.boxFile(), QByteArray("0 0 0 306 792 \n0 306 0 306 792 \n"
                                        "1 0 0 612 792 \n2 0 0 792 612 \n"));
}

void CutPlanTest::lineSurvivesPageChangeAndZoom()
{
    WindowHarness test(WindowHarness::Converter::None, WindowHarness::Visibility::Hidden);
    VidudIdiz &window = *test.window;
    CutPlanAccess::openPages(window, test.filePath("in.pdf"), {portrait, portrait});
    CutPlanAccess::setZoom(window, 0.8f);
    drawVertical(window, 0.25f);
    // The plan stores the line as a page fraction after the -1 placeholder, independent of the
    // zoom of 0.8.
    QCOMPARE(window.cutPlan.pageVerticalFractions()[0], (Fractions{-1.0f, 0.25f}));

    // Pages are counted from 1 here, so this shows the second page. It has no line, so it is one
    // piece.
    CutPlanAccess::showPage(window, 2);
    QCOMPARE(window.canvas->pieces.size(), 1);
    // This zoom is lost when page 1 is shown again, so it is set a second time below.
    CutPlanAccess::setZoom(window, 1.25f);
    // The page switch fits the page again; the zoom buttons take it back.
    CutPlanAccess::showPage(window, 1);
    CutPlanAccess::setZoom(window, 1.25f);

    // Two entries: the placeholder and the drawn line.
    QCOMPARE(window.canvas->verticalLines.size(), 2);
    const CutLine line = window.canvas->verticalLines.last();
    QCOMPARE(line.fraction, 0.25f);
    // At a quarter of the page at zoom 1.25, to the float steps of the zoom.
    QVERIFY2(qAbs(line.line.x1() - 0.25 * 1275 * 1.25) < 1e-3, qPrintable(QString::number(line.line.x1())));
    QCOMPARE(window.cutPlan.pageVerticalFractions()[0], (Fractions{-1.0f, 0.25f}));
    // Pieces are in page-image pixels: 0.25 × 1275 = 318.75, leaving 956.25 for the right piece.
    // The second value is the deleted flag.
    COMPARE_PIECES(window.cutPlan.pagePieces()[0],
                   (Pieces{{QRectF(0, 0, 318.75, 1650), 0}, {QRectF(318.75, 0, 956.25, 1650), 0}}));
    COMPARE_PIECES(window.cutPlan.pagePieces()[1], (Pieces{{QRectF(0, 0, 1275, 1650), 0}}));
}

// The page is stored as each edit is made, before any paint, and its pieces
// are cut in page-image pixels exactly as tessera-cut cuts them from the same
// lines, whatever the zoom (a fitted page's 0.512 is no power of two).
void CutPlanTest::planFollowsEachEditExactly()
{
    WindowHarness test(WindowHarness::Converter::None, WindowHarness::Visibility::Hidden);
    VidudIdiz &window = *test.window;
    CutPlanAccess::openPages(window, test.filePath("in.pdf"), {portrait});
    CutPlanAccess::setZoom(window, 0.512f);
    labeldraw *canvas = window.canvas;
    // At 0.37 and 0.61 of a zoom-0.512 page, the two lines cross into four pieces.
    canvas->addVertical(canvas->displayWidth * 0.37f, canvas->displayHeight);
    canvas->addHorizontalLine(canvas->displayHeight * 0.61f, canvas->displayWidth);

    CutPlan expected;
    // The expected plan is built on its own from the canvas's fractions. Pieces and crop text must
    // then match exactly, not within a tolerance.
    expected.build({portrait});
    expected.setLines(0, cutlines::fractions(canvas->horizontalLines), cutlines::fractions(canvas->verticalLines));
    QCOMPARE(window.cutPlan.page(0).pieces.size(), 4);
    QCOMPARE(window.cutPlan.page(0).pieces, expected.page(0).pieces);
    QCOMPARE(window.cutPlan.cropBoxText(), expected.cropBoxText());

    // Deleted, the line is gone from the plan at once too.
    canvas->selectionKind = LineKind::Horizontal;
    // The last horizontal entry is the drawn line, not the placeholder. Deleting it merges the
    // four pieces back into two.
    canvas->selectedHorizontal = int(canvas->horizontalLines.size()) - 1;
    canvas->delline();
    QCOMPARE(window.cutPlan.page(0).pieces.size(), 2);
}

void CutPlanTest::applyToAllScalesToEachPageSize()
{
    WindowHarness test(WindowHarness::Converter::None, WindowHarness::Visibility::Hidden);
    VidudIdiz &window = *test.window;
    CutPlanAccess::openPages(window, test.filePath("in.pdf"),
                             {portrait, QSize(2550, 3300), QSize(1650, 1275), portrait});
    CutPlanAccess::setZoom(window, 0.64f);
    drawVertical(window, 0.5f);

    // Index 0 in the result reaches all four pages.
    apply(window, [](AppDialog &dialog) { dialog.ui->comboBox_all->setCurrentIndex(0); });

    for (int page = 0; page < 4; ++page)
        QCOMPARE(window.cutPlan.pageVerticalFractions()[page], (Fractions{-1.0f, 0.5f}));
    // The same 0.5 fraction scaled to each page: 2550 wide splits at 1275, landscape 1650 at 825.
    COMPARE_PIECES(window.cutPlan.pagePieces()[1],
                   (Pieces{{QRectF(0, 0, 1275, 3300), 0}, {QRectF(1275, 0, 1275, 3300), 0}}));
    COMPARE_PIECES(window.cutPlan.pagePieces()[2],
                   (Pieces{{QRectF(0, 0, 825, 1275), 0}, {QRectF(825, 0, 825, 1275), 0}}));
    // Page 3 has page 0's size, so its pieces are identical.
    COMPARE_PIECES(window.cutPlan.pagePieces()[3], window.cutPlan.pagePieces()[0]);
    // The page on screen is left as it is.
    QCOMPARE(window.canvas->pieces.size(), 2);
    QVERIFY(test.prompts->warnings.isEmpty());

    window.Indorvhrect();
    // 2550 × 0.48 = 1224, split into 612-point halves, and 3300 × 0.48 = 1584.
    QCOMPARE(test.boxFile(), QByteArray("0 0 0 306 792 \n0 306 0 306 792 \n"
                                        "1 0 0 612 1584 \n1 612 0 612 1584 \n"
                                        "2 0 0 396 612 \n2 396 0 396 612 \n"
                                        "3 0 0 306 792 \n3 306 0 306 792 \n"));
}

void CutPlanTest::applyCarriesDeleteMode()
{
    WindowHarness test(WindowHarness::Converter::None, WindowHarness::Visibility::Hidden);
    VidudIdiz &window = *test.window;
    CutPlanAccess::openPages(window, test.filePath("in.pdf"), {portrait, QSize(2550, 3300), portrait});
    // The right half (piece 1) of page 1 is deleted in delete mode, then Apply copies to page 2
    // only.
    drawVertical(window, 0.5f);
    QTest::mouseClick(window.ui->pushButton_delRec, Qt::LeftButton);
    QVERIFY(window.canvas->deleteMode);
    togglePiece(window, 1);

    apply(window, [](AppDialog &dialog) { typeRange(dialog, QStringLiteral("2")); });

    // Apply carries the mode to page 2 but leaves page 3 out of delete mode.
    QCOMPARE(window.cutPlan.pageDeleteModes(), (QVector<bool>{true, true, false}));
    // The deleted flag travels with the scaled piece.
    COMPARE_PIECES(window.cutPlan.pagePieces()[1],
                   (Pieces{{QRectF(0, 0, 1275, 3300), 0}, {QRectF(1275, 0, 1275, 3300), 1}}));

    CutPlanAccess::showPage(window, 2);
    // Showing a page in delete mode restores the canvas mode and the button's checked state and
    // text.
    QVERIFY(window.canvas->deleteMode);
    QVERIFY(window.ui->pushButton_delRec->isChecked());
    QCOMPARE(window.ui->pushButton_delRec->text(), QStringLiteral("Quit Delete"));
    QCOMPARE(window.canvas->pieces.at(1).deleted, 1);

    CutPlanAccess::showPage(window, 3);
    QVERIFY(!window.canvas->deleteMode);
    QCOMPARE(window.ui->pushButton_delRec->text(), QStringLiteral("Delete Pieces"));

    window.Indorvhrect();
    // Deleted pieces are left out: only the left halves of pages 0 and 1, and page 2 whole.
    QCOMPARE(test.boxFile(), QByteArray("0 0 0 306 792 \n1 0 0 612 1584 \n2 0 0 612 792 \n"));
}

void CutPlanTest::applyWarnings_data()
{
    QTest::addColumn<QString>("range");
    QTest::addColumn<int>("selection");
    QTest::addColumn<int>("warnings");
    QTest::addColumn<QVector<bool>>("changed");

    // Page 2 is applied, while 0 and 11 are each refused with a warning.
    QTest::newRow("pages outside the document") << "0,2,11" << 0 << 2 << QVector<bool>{true, true, false};
    // Pages 4 to 12 lie outside the three pages: nine warnings, with pages 2 and 3 still applied.
    QTest::newRow("range past the end") << "2-12" << 0 << 9 << QVector<bool>{true, true, true};
    // Both this row and the next have far more than ten pages out of range, yet each records
    // exactly ten warnings. The oversized bound still lets page 3 be applied while page 2 stays
    // out.
    QTest::newRow("a slip of many pages") << "1-1000" << 0 << 10 << QVector<bool>{true, true, true};
    QTest::newRow("a page number too large for an int")
        << "1,3-99999999999" << 0 << 10 << QVector<bool>{true, false, true};
    // With the example text left in place, the chosen selection decides which pages change,
    // without warnings.
    QTest::newRow("prefilled example uses the selection") << "" << 1 << 0 << QVector<bool>{true, true, false};
    // The typed item gives one warning and changes no page beyond the drawn one.
    QTest::newRow("typed fourth selection") << "" << 3 << 1 << QVector<bool>{true, false, false};
}

void CutPlanTest::applyWarnings()
{
    QFETCH(QString, range);
    QFETCH(int, selection);
    WindowHarness test(WindowHarness::Converter::None, WindowHarness::Visibility::Hidden);
    VidudIdiz &window = *test.window;
    CutPlanAccess::openPages(window, test.filePath("in.pdf"), {portrait, portrait, portrait});
    drawVertical(window, 0.5f);

    // An empty range means the combo decides. A selection above 2 is typed in as a new item.
    apply(window, [&](AppDialog &dialog) {
        if (!range.isEmpty()) {
            typeRange(dialog, range);
            return;
        }
        if (selection > 2) {
            dialog.ui->comboBox_all->lineEdit()->selectAll();
            QTest::keyClicks(dialog.ui->comboBox_all->lineEdit(), QStringLiteral("Last page"));
            QTest::keyClick(dialog.ui->comboBox_all->lineEdit(), Qt::Key_Return);
        } else {
            dialog.ui->comboBox_all->setCurrentIndex(selection);
        }
    });

    QFETCH(int, warnings);
    QCOMPARE(test.prompts->warnings, QStringList(warnings, inputError));
    QTEST(pagesWithOneVerticalLine(window), "changed");
}

void CutPlanTest::applyCancelledChangesNothing()
{
    WindowHarness test(WindowHarness::Converter::None, WindowHarness::Visibility::Hidden);
    VidudIdiz &window = *test.window;
    CutPlanAccess::openPages(window, test.filePath("in.pdf"), {portrait, portrait});
    drawVertical(window, 0.5f);
    // Cancel must leave every page's pieces alone, and page 2 keeps only its placeholder.
    const auto before = window.cutPlan.pagePieces();

    apply(
        window, [](AppDialog &dialog) { dialog.ui->comboBox_all->setCurrentIndex(0); }, false);
    QCOMPARE(window.cutPlan.pagePieces(), before);
    QCOMPARE(window.cutPlan.pageVerticalFractions()[1], (Fractions{-1.0f}));
}

void CutPlanTest::applyUsesTheRangeShown_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVector<Qt::Key>>("keys"); // pressed after the typing
    QTest::addColumn<int>("selectFrom");        // the end of the field is selected from here...
    QTest::addColumn<QString>("over");          // ...and typed over by this
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QVector<bool>>("changed");
    QTest::addColumn<int>("warnings");

    const QVector<Qt::Key> none;
    // Home or Left then Delete removes a digit without moving the cursor. What OK applies must
    // still be the "2" left behind.
    QTest::newRow("Forward-Delete leaves 2 of 12") << "12" << QVector<Qt::Key>{Qt::Key_Home, Qt::Key_Delete} << -1 << ""
                                                   << "2" << QVector<bool>{true, true, false} << 0;
    QTest::newRow("Forward-Delete leaves 2 of 23") << "23" << QVector<Qt::Key>{Qt::Key_Left, Qt::Key_Delete} << -1 << ""
                                                   << "2" << QVector<bool>{true, true, false} << 0;
    // Selecting from 0 replaces all of "3" with "2".
    QTest::newRow("3 typed over by 2") << "3" << none << 0 << "2"
                                       << "2" << QVector<bool>{true, true, false} << 0;
    // The typed x is refused with a warning, and the 3 it replaced is gone as well, leaving "1".
    QTest::newRow("the 3 of 13 typed over by a letter") << "13" << none << 1 << "x"
                                                        << "1" << QVector<bool>{true, false, false} << 1;
}

// Keys that change the text without moving the cursor: what OK applies is
// what the field shows, screened as typing screens it.
void CutPlanTest::applyUsesTheRangeShown()
{
    QFETCH(QString, typed);
    QFETCH(QVector<Qt::Key>, keys);
    QFETCH(int, selectFrom);
    QFETCH(QString, over);
    WindowHarness test(WindowHarness::Converter::None, WindowHarness::Visibility::Hidden);
    VidudIdiz &window = *test.window;
    CutPlanAccess::openPages(window, test.filePath("in.pdf"), {portrait, portrait, portrait});
    drawVertical(window, 0.5f);

    // Kept so the field and rangeText can be read after OK.
    AppDialog *shownDialog = nullptr;
    apply(window, [&](AppDialog &dialog) {
        shownDialog = &dialog;
        QLineEdit *field = dialog.ui->lineEdit_pagranger_select;
        typeRange(dialog, typed);
        // std::as_const keeps the range-for from detaching the shared QVector.
        for (Qt::Key key : std::as_const(keys))
            QTest::keyClick(field, key);
        if (selectFrom >= 0) {
            // The selection runs from selectFrom to the end of the text.
            field->setSelection(selectFrom, field->text().size() - selectFrom);
            QTest::keyClicks(field, over);
        }
    });

    QVERIFY(shownDialog);
    QTEST(shownDialog->ui->lineEdit_pagranger_select->text(), "shown");
    QTEST(shownDialog->rangeText, "shown");
    QFETCH(int, warnings);
    QCOMPARE(test.prompts->warnings, QStringList(warnings, inputError));
    QTEST(pagesWithOneVerticalLine(window), "changed");
}

void CutPlanTest::deleteModeNeedsADocument()
{
    WindowHarness test(WindowHarness::Converter::None, WindowHarness::Visibility::Hidden);
    VidudIdiz &window = *test.window;
    // With no document open, the delete button neither checks nor enters the mode.
    QTest::mouseClick(window.ui->pushButton_delRec, Qt::LeftButton);
    QVERIFY(!window.ui->pushButton_delRec->isChecked());
    QCOMPARE(window.ui->pushButton_delRec->text(), QStringLiteral("Delete Pieces"));
    QVERIFY(!window.canvas->deleteMode);

    // Apply without a document does not even ask for pages.
    bool asked = false;
    // A modal dialog opened by Apply would run its own event loop, which fires this timer and
    // closes the dialog. With no dialog, asked stays false.
    QTimer::singleShot(0, [&] {
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            asked = true;
            dialog->close();
        }
    });
    QTest::mouseClick(window.ui->pushButton_apply, Qt::LeftButton);
    QVERIFY(!asked);
}

void CutPlanTest::deletingTheOnlyPieceDropsThePage()
{
    WindowHarness test(WindowHarness::Converter::None, WindowHarness::Visibility::Hidden);
    VidudIdiz &window = *test.window;
    CutPlanAccess::openPages(window, test.filePath("in.pdf"), {portrait, portrait});
    // Entering delete mode unchecks the vertical drawing button, and only the shown page is
    // marked.
    window.ui->pushButton_ver->setChecked(true);
    QTest::mouseClick(window.ui->pushButton_delRec, Qt::LeftButton);
    QVERIFY(window.canvas->deleteMode);
    QVERIFY(!window.ui->pushButton_ver->isChecked());
    QCOMPARE(window.ui->pushButton_delRec->text(), QStringLiteral("Quit Delete"));
    QCOMPARE(window.cutPlan.pageDeleteModes(), (QVector<bool>{true, false}));

    // With no lines, piece 0 is the whole page, so deleting it removes page 0 from the box file.
    togglePiece(window, 0);
    CutPlanAccess::repaint(window);
    window.Indorvhrect();
    QCOMPARE(test.boxFile(), QByteArray("1 0 0 612 792 \n"));

    // Clicked again, the piece is back.
    togglePiece(window, 0);
    // This cut runs with no repaint after the toggle, and page 0 is back.
    window.Indorvhrect();
    QCOMPARE(test.boxFile(), QByteArray("0 0 0 612 792 \n1 0 0 612 792 \n"));

    // Leaving the mode gives every piece back at the next repaint.
    togglePiece(window, 0);
    QTest::mouseClick(window.ui->pushButton_delRec, Qt::LeftButton);
    QVERIFY(!window.canvas->deleteMode);
    QCOMPARE(window.cutPlan.pageDeleteModes(), (QVector<bool>{false, false}));
    CutPlanAccess::repaint(window);
    window.Indorvhrect();
    QCOMPARE(test.boxFile(), QByteArray("0 0 0 612 792 \n1 0 0 612 792 \n"));
}

void CutPlanTest::deletedPieceTravelsWithItsPage()
{
    WindowHarness test(WindowHarness::Converter::None, WindowHarness::Visibility::Hidden);
    VidudIdiz &window = *test.window;
    CutPlanAccess::openPages(window, test.filePath("in.pdf"), {portrait, portrait});
    window.canvas->addVerHor(1, 1);
    CutPlanAccess::repaint(window);
    // One vertical and one horizontal line give four pieces.
    QCOMPARE(window.canvas->pieces.size(), 4);
    QTest::mouseClick(window.ui->pushButton_delRec, Qt::LeftButton);
    // Piece 1 is the one missing from the box file below: x 306, y 0.
    togglePiece(window, 1);

    CutPlanAccess::showPage(window, 2);
    QVERIFY(!window.ui->pushButton_delRec->isChecked());
    // Zoom changes on another page must not touch page 1's stored pieces.
    CutPlanAccess::setZoom(window, 0.64f);
    CutPlanAccess::showPage(window, 1);

    QVERIFY(window.canvas->deleteMode);
    QVERIFY(window.ui->pushButton_delRec->isChecked());
    QCOMPARE(window.ui->pushButton_delRec->text(), QStringLiteral("Quit Delete"));
    QCOMPARE(window.canvas->pieces.size(), 4);
    QCOMPARE(window.canvas->pieces.at(1).deleted, 1);
    window.Indorvhrect();
    // Three quarters of page 0 remain, each 306 by 396.
    QCOMPARE(test.boxFile(), QByteArray("0 0 0 306 396 \n0 0 396 306 396 \n0 306 396 306 396 \n"
                                        "1 0 0 612 792 \n"));
}

void CutPlanTest::clearInDeleteMode_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes leaves the mode and the lines") << true;
    QTest::newRow("No changes nothing") << false;
}

void CutPlanTest::clearInDeleteMode()
{
    QFETCH(bool, yes);
    WindowHarness test(WindowHarness::Converter::None, WindowHarness::Visibility::Hidden);
    VidudIdiz &window = *test.window;
    CutPlanAccess::openPages(window, test.filePath("in.pdf"), {portrait});
    drawVertical(window, 0.5f);
    QTest::mouseClick(window.ui->pushButton_delRec, Qt::LeftButton);
    togglePiece(window, 0);
    // The answer given to the quit-delete question.
    test.prompts->defaultAnswer = yes;

    QTest::mouseClick(window.ui->pushButton_clear, Qt::LeftButton);
    CutPlanAccess::repaint(window);

    QCOMPARE(test.prompts->questions, QStringList{QStringLiteral("|Do you want to quit delete mode|")});
    QCOMPARE(window.canvas->deleteMode, !yes);
    QCOMPARE(window.ui->pushButton_delRec->isChecked(), !yes);
    QCOMPARE(window.ui->pushButton_delRec->text(),
             yes ? QStringLiteral("Delete Pieces") : QStringLiteral("Quit Delete"));
    window.Indorvhrect();
    // Yes clears the line and the deletion, leaving page 0 whole. No keeps piece 0 deleted, so
    // only the right half is left.
    QCOMPARE(test.boxFile(), yes ? QByteArray("0 0 0 612 792 \n") : QByteArray("0 306 0 306 792 \n"));
}

void CutPlanTest::clearOutsideDeleteModeAsksNothing()
{
    WindowHarness test(WindowHarness::Converter::None, WindowHarness::Visibility::Hidden);
    VidudIdiz &window = *test.window;
    CutPlanAccess::openPages(window, test.filePath("in.pdf"), {portrait});
    drawVertical(window, 0.5f);

    QTest::mouseClick(window.ui->pushButton_clear, Qt::LeftButton);
    CutPlanAccess::repaint(window);
    QVERIFY(test.prompts->questions.isEmpty());
    // After clear the canvas keeps no vertical entry at all, and the plan holds page 0 as one
    // whole piece.
    QVERIFY(window.canvas->verticalLines.isEmpty());
    COMPARE_PIECES(window.cutPlan.pagePieces()[0], (Pieces{{QRectF(0, 0, 1275, 1650), 0}}));
}

// QTEST_MAIN creates the QApplication that the widgets need. The moc include is there because
// Q_OBJECT is declared in this file.
QTEST_MAIN(CutPlanTest)
#include "tst_cutplan.moc"
