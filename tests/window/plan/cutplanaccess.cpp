/*
 * Drives the window through its own controls for the cut-plan tests. openPages has
 * standin::prepare write the pages, drops the document and waits for it to open. showPage and
 * setZoom work the spin box and the zoom buttons. Each of these ends with repaint, which grabs the
 * canvas to force a real paint. The free helpers answer the range dialog from a zero-delay timer,
 * write one page's word boxes as HTML into the workspace, and compare piece lists within a
 * tolerance.
 */
#include "cutplanaccess.h"

#include "standinconverter.h"

#include "core/workspace.h"
#include "cutting/AppDialog.h"
#include "editor/labeldraw.h"
#include "ui_AppDialog.h"
#include "ui_VidudIdiz.h"
#include "window/VidudIdiz.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QStringList>
#include <QTimer>
#include <QtTest>

void CutPlanAccess::openPages(VidudIdiz &window, const QString &documentPath, const QVector<QSize> &sizes)
{
    QVector<standin::Page> pages;
    for (const QSize &size : sizes)
        pages.append({size});
    // If either step fails, QVERIFY returns from this function, so the drop never happens.
    QVERIFY(standin::install(QDir::currentPath()));
    QVERIFY(standin::prepare(documentPath, pages));
    window.openDropped(documentPath);
    // Opening finishes later, so QTRY_VERIFY keeps polling; the page count is only checked once
    // the document is fully open.
    QTRY_VERIFY(!window.isOpening());
    QCOMPARE(window.cutPlan.pageCount(), sizes.size());
    repaint(window);
}

void CutPlanAccess::showPage(VidudIdiz &window, int page)
{
    window.ui->spinBox_pagenumber->setValue(page);
    // The spin box clamps values to its range, so a page outside the document shows up here as a
    // mismatch.
    QCOMPARE(window.ui->spinBox_pagenumber->value(), page);
    repaint(window);
}

void CutPlanAccess::setZoom(VidudIdiz &window, float zoom)
{
    // Each button press is one step of 1.25; a small margin absorbs the
    // rounding of the steps.
    for (int presses = 0; presses < 20 && window.zoom() < zoom * 0.999f; ++presses)
        QTest::mouseClick(window.ui->pushButton_zoomout, Qt::LeftButton);
    // Each loop stops after 20 presses, so a zoom the buttons never reach cannot loop forever; the
    // check below reports it.
    for (int presses = 0; presses < 20 && window.zoom() > zoom * 1.001f; ++presses)
        QTest::mouseClick(window.ui->pushButton_zoomin, Qt::LeftButton);
    // The tolerance is relative: for a zoom of 2, the result must lie within 0.002.
    QVERIFY2(qAbs(window.zoom() - zoom) < zoom * 0.001f,
             qPrintable(QStringLiteral("the zoom buttons reach %1, not %2").arg(window.zoom()).arg(zoom)));
    repaint(window);
}

void CutPlanAccess::repaint(VidudIdiz &window)
{
    window.canvas->grab();
}

bool answerRangeDialog(const std::function<void()> &open, const std::function<void(AppDialog &)> &choose, bool accept)
{
    bool shown = false;
    // The timer fires only inside the event loop of the modal dialog that open() starts. Because
    // open() blocks until that dialog closes, the captured reference to `shown` stays valid.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<AppDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown = true;
        choose(*dialog);
        const auto button = accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel;
        QTest::mouseClick(dialog->ui->buttonBox->button(button), Qt::LeftButton);
    });
    open();
    return shown;
}

void writePageWords(int page, const QVector<QRectF> &words)
{
    // Each word becomes a span with one-decimal pixel values; QRectF(10, 20, 30, 8) gives "left:
    // 10.0px; top: 20.0px; width: 30.0px; height: 8.0px;".
    QByteArray html = "<!DOCTYPE html>\n<html>\n<body>\n";
    for (const QRectF &word : words) {
        html += QStringLiteral("<span style=\"left: %1px; top: %2px; width: %3px; height: %4px;\">word</span>\n")
                    .arg(word.x(), 0, 'f', 1)
                    .arg(word.y(), 0, 'f', 1)
                    .arg(word.width(), 0, 'f', 1)
                    .arg(word.height(), 0, 'f', 1)
                    .toUtf8();
    }
    html += "</body>\n</html>\n";
    QFile file(workspace::pageTextPath(page));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(html);
}

QString piecesDiffer(const QVector<Piece> &actual, const QVector<Piece> &expected)
{
    auto describe = [](const QVector<Piece> &pieces) {
        QStringList texts;
        for (const Piece &piece : pieces) {
            const QRectF &r = piece.rect;
            texts.append(QStringLiteral("%1,%2 %3x%4%5")
                             .arg(r.x(), 0, 'g', 10)
                             .arg(r.y(), 0, 'g', 10)
                             .arg(r.width(), 0, 'g', 10)
                             .arg(r.height(), 0, 'g', 10)
                             .arg(piece.deleted ? QStringLiteral(" deleted") : QString()));
        }
        return texts.join(QStringLiteral("; "));
    };
    // Lists of different sizes fail at once; otherwise the loop stops at the first pair that
    // differs.
    bool same = actual.size() == expected.size();
    for (int i = 0; same && i < actual.size(); ++i) {
        const QRectF &a = actual[i].rect;
        const QRectF &e = expected[i].rect;
        same = actual[i].deleted == expected[i].deleted && qAbs(a.x() - e.x()) < 1e-3 && qAbs(a.y() - e.y()) < 1e-3
               && qAbs(a.width() - e.width()) < 1e-3 && qAbs(a.height() - e.height()) < 1e-3;
    }
    // Ten significant digits make near-equal values show where they differ.
    return same ? QString() : QStringLiteral("pieces %1, expected %2").arg(describe(actual), describe(expected));
}
