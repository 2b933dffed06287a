// The "Overlap:" box through the window: kept in the settings file, shown on
// the canvas as a band beside each line, and carried by the crop-box file.

#include "cutplanaccess.h"

#include "core/settings.h"
#include "editor/labeldraw.h"
#include "ui_VidudIdiz.h"
#include "window/VidudIdiz.h"

#include <QFile>
#include <QSettings>
#include <QtTest>

namespace {

const QSize portrait(1275, 1650);

// Whether the page shows white there, not a band or a line.
bool isPaper(const QImage &shot, int x, int y)
{
    return shot.pixelColor(x, y) == QColor(Qt::white);
}

} // namespace

class OverlapBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void keptShownAndCut();
};

void OverlapBoxTest::keptShownAndCut()
{
    WindowHarness test(WindowHarness::Converter::None, WindowHarness::Visibility::Hidden);
    VidudIdiz &window = *test.window;
    QDoubleSpinBox *box = window.ui->doubleSpinBox_overlap;
    QCOMPARE(box->value(), 0.0);
    QCOMPARE(box->maximum(), 20.0);
    QCOMPARE(box->singleStep(), 0.5);
    // A window that was only opened writes no settings.
    QVERIFY(!QFile::exists(test.filePath("setting.ini")));

    CutPlanAccess::openPages(window, test.filePath("in.pdf"), {portrait});
    window.canvas->addVerHor(1, 1);
    CutPlanAccess::setZoom(window, 0.512f);
    const int lineX = qRound(window.canvas->displayWidth * 0.5f);
    const int belowDisk = qRound(window.canvas->displayHeight * 0.25f) + 30;
    QVERIFY(isPaper(window.canvas->grab().toImage(), lineX - 4, belowDisk));

    // Six steps up: 3 mm, which is 17.7 page-image pixels, 9 at this zoom.
    box->setFocus();
    for (int step = 0; step < 6; ++step)
        QTest::keyClick(box, Qt::Key_Up);
    QCOMPARE(box->value(), 3.0);
    QCOMPARE(QSettings(settings::filePath(), QSettings::IniFormat).value("cut/overlap").toDouble(), 3.0);

    const QImage shot = window.canvas->grab().toImage();
    for (int x : {lineX - 8, lineX - 4, lineX + 4, lineX + 8})
        QVERIFY2(!isPaper(shot, x, belowDisk), qPrintable(QString::number(x - lineX)));
    for (int x : {lineX - 12, lineX + 12, 2})
        QVERIFY2(isPaper(shot, x, belowDisk), qPrintable(QString::number(x - lineX)));

    window.Indorvhrect();
    QCOMPARE(test.boxFile(), QByteArray("0 0 0 314.504 404.504 \n0 297.496 0 314.504 404.504 \n"
                                        "0 0 387.496 314.504 404.504 \n0 297.496 387.496 314.504 404.504 \n"));

    // The next start of the program finds it again.
    const QString kept = settings::filePath();
    TestFolder again;
    QVERIFY(QDir().mkpath(QFileInfo(settings::filePath()).absolutePath()));
    QVERIFY(QFile::copy(kept, settings::filePath()));
    VidudIdiz next;
    QCOMPARE(next.ui->doubleSpinBox_overlap->value(), 3.0);
    QVERIFY(next.canvas->overlap > 17.7f && next.canvas->overlap < 17.8f);
}

QTEST_MAIN(OverlapBoxTest)
#include "tst_overlapbox.moc"
