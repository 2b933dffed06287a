#pragma once

// Steps of a user's work in the real window, shared by the end-to-end tests:
// drawing with the mouse, Apply through the page-range dialog, delete mode,
// joining pieces, and reading a cut result back.

#include "testpdf.h"
#include "windowharness.h"

#include "cutting/AppDialog.h"
#include "editor/labeldraw.h"
#include "ui_AppDialog.h"

#include <poppler-qt6.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QMouseEvent>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace cutsteps {

inline const QSizeF portrait(612, 792);
inline const QSizeF landscape(792, 612);
constexpr int cutTimeoutMs = 30000;

// The words whose middle lies on the page as shown.
inline QStringList wordsOnPage(Poppler::Page &page)
{
    const QRectF shown(QPointF(0, 0), page.pageSizeF());
    QStringList words;
    for (const auto &box : page.textList()) {
        if (shown.contains(box->boundingBox().center()))
            words.append(box->text());
    }
    return words;
}

// Writes pages as name in the test's folder and opens the file as the user
// does; the window then counts them.
inline void openNewPdf(WindowHarness &f, const QString &name, const QList<testpdf::Page> &pages)
{
    QVERIFY(testpdf::write(f.filePath(name), pages));
    f.open(f.filePath(name));
    QCOMPARE(f.window->ui->label_pagenumber->text(), QStringLiteral("/%1").arg(pages.size()));
}

// A pointer move without a button. QTest moves the platform's cursor for
// that, which the offscreen platform turns into no event.
inline void hover(QWidget *widget, const QPoint &pos)
{
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

inline QPoint canvasPoint(const labeldraw *canvas, double x, double y)
{
    return QPoint(qRound(canvas->width() * x), qRound(canvas->height() * y));
}

// The vertical tool, a click at `clickAt` of the page's width (where no line
// is yet), then the new line picked and its position typed, as a user who
// wants an exact place does. The position may lie on the page's edge or off
// the page.
inline void drawVerticalTyped(WindowHarness &f, double clickAt, const QString &percent)
{
    Ui::VidudIdiz *ui = f.window->ui;
    labeldraw *canvas = f.window->canvas;
    // A new page holds an off-page placeholder line of each kind already.
    const int linesBefore = canvas->verticalLines.size();
    if (!ui->pushButton_ver->isChecked())
        QTest::mouseClick(ui->pushButton_ver, Qt::LeftButton);
    const QPoint clicked = canvasPoint(canvas, clickAt, 0.5);
    hover(canvas, clicked);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, clicked);
    QCOMPARE(canvas->verticalLines.size(), linesBefore + 1);

    const QPoint onLine(qRound(canvas->verticalLines.last().fraction * canvas->width()), clicked.y() + 40);
    hover(canvas, onLine);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, onLine);
    QVERIFY(!ui->lineEdit_pretage->text().isEmpty());
    ui->lineEdit_pretage->clear();
    QTest::keyClicks(ui->lineEdit_pretage, percent);
    QTest::mouseClick(ui->pushButton, Qt::LeftButton);
    QCOMPARE(canvas->verticalLines.size(), linesBefore + 1);
    QCOMPARE(canvas->verticalLines.last().fraction, percent.toFloat() / 100);
}

// A line at half the page's width, the first drawn on the page.
inline void drawVerticalAtHalf(WindowHarness &f)
{
    drawVerticalTyped(f, 0.5, QStringLiteral("50"));
    // The pieces follow the lines when the canvas paints.
    QTRY_COMPARE(f.window->canvas->pieces.size(), 2);
}

// Runs `open`, which brings up the page-range dialog, and picks "All Pages"
// there, with "Only pages of this size" ticked or not.
inline void onAllPages(WindowHarness &f, const std::function<void()> &open, bool onlyThisSize = false)
{
    bool answered = false;
    QTimer::singleShot(0, f.window.get(), [&answered, onlyThisSize] {
        auto *dialog = qobject_cast<AppDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        QTest::mouseClick(dialog->ui->radioButton_all, Qt::LeftButton);
        dialog->ui->comboBox_all->setCurrentIndex(0);
        dialog->ui->checkBox_sameSize->setChecked(onlyThisSize);
        QTest::mouseClick(dialog->ui->buttonBox->button(QDialogButtonBox::Ok), Qt::LeftButton);
        answered = true;
    });
    open();
    QVERIFY(answered);
}

// "Apply" with "All Pages" picked in the page-range dialog.
inline void applyToAllPages(WindowHarness &f)
{
    onAllPages(f, [&f] { QTest::mouseClick(f.window->ui->pushButton_apply, Qt::LeftButton); });
}

// A left click on the page at (x, y), given as fractions of the page.
inline void clickPageAt(WindowHarness &f, double x, double y)
{
    labeldraw *canvas = f.window->canvas;
    const QPoint point = canvasPoint(canvas, x, y);
    hover(canvas, point);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, point);
}

// Delete mode on the page shown, and a click on the piece at (x, y).
inline void deletePieceAt(WindowHarness &f, double x, double y)
{
    QTest::mouseClick(f.window->ui->pushButton_delRec, Qt::LeftButton);
    QVERIFY(f.window->canvas->deleteMode);
    clickPageAt(f, x, y);
}

// Join Pieces on, a press on the piece at (x1, y1) and the release on the
// one at (x2, y2), as fractions of the page.
inline void joinPieces(WindowHarness &f, double x1, double y1, double x2, double y2)
{
    if (!f.window->ui->pushButton_join->isChecked())
        QTest::mouseClick(f.window->ui->pushButton_join, Qt::LeftButton);
    QVERIFY(f.window->canvas->joinMode);
    labeldraw *canvas = f.window->canvas;
    const QPoint from = canvasPoint(canvas, x1, y1);
    const QPoint to = canvasPoint(canvas, x2, y2);
    hover(canvas, from);
    QTest::mousePress(canvas, Qt::LeftButton, {}, from);
    hover(canvas, to);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
}

// The words of each page of a PDF, as poppler reads them; empty when it
// cannot open the file.
inline QList<QStringList> wordsByPage(const QString &pdf)
{
    QList<QStringList> pages;
    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(pdf);
    if (!document)
        return pages;
    for (int i = 0; i < document->numPages(); ++i) {
        std::unique_ptr<Poppler::Page> page = document->page(i);
        pages.append(page ? wordsOnPage(*page) : QStringList{QStringLiteral("(unreadable page)")});
    }
    return pages;
}

inline void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

inline QByteArray fileContents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

} // namespace cutsteps

// The steps above report failures of their own; the case stops at the first.
#define STEP(call)                                                                                                     \
    do {                                                                                                               \
        call;                                                                                                          \
        if (QTest::currentTestFailed())                                                                                \
            return;                                                                                                    \
    } while (false)
