/*
 * Checks the view's pure rules without a window: zoomfit's fitting and zoom steps, and
 * imageFileSize reading a page image's pixel size from a file. In the data, fitted steps a zoom
 * down by 0.8 until the page fits and never raises it, and displaySize truncates the scaled size.
 * enlarged and reduced step by 1.25 and 0.8 between minZoom and maxZoom. imageFileSize gets real
 * images, raw bytes and a missing file, and must give an invalid size for anything it cannot read.
 */
#include "core/imagesize.h"
#include "core/zoomfit.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

class ViewRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void fit_data();
    void fit();
    void zoomButtons_data();
    void zoomButtons();
    void imageFileSize_data();
    void imageFileSize();
};

void ViewRulesTest::fit_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<float>("zoom");
    QTest::addColumn<float>("expectedZoom");
    QTest::addColumn<QSize>("shown");

    // 1.0 × 0.8³ = 0.512 for the portrait page; the landscape one takes a fourth step to 0.4096,
    // and 792 × 612 needs only one, 0.8.
    QTest::newRow("portrait letter") << QSize(1275, 1650) << 1.0f << 0.512f << QSize(652, 844);
    QTest::newRow("landscape letter") << QSize(1650, 1275) << 1.0f << 0.4096f << QSize(675, 522);
    QTest::newRow("landscape points") << QSize(792, 612) << 1.0f << 0.8f << QSize(633, 489);
    // A width of 612 already fits, so 1.0 is kept.
    QTest::newRow("portrait points, width within") << QSize(612, 792) << 1.0f << 1.0f << QSize(612, 792);
    // Fitted at 0.512 already: 652.8 is within the width limit.
    QTest::newRow("same page again") << QSize(1275, 1650) << 0.512f << 0.512f << QSize(652, 844);
    // After the two zoom presses (1.5625) the next page is fitted one step.
    QTest::newRow("after two enlargements") << QSize(612, 792) << 1.5625f << 1.25f << QSize(765, 990);
    // Starting at 0.3, a small page is shown at 30 × 30, not enlarged to fit.
    QTest::newRow("never enlarges") << QSize(100, 100) << 0.3f << 0.3f << QSize(30, 30);
    // A zero-sized image leaves the zoom as given and shows nothing.
    QTest::newRow("missing image") << QSize(0, 0) << 1.0f << 1.0f << QSize(0, 0);
    // Only the bound stops the steps for a page this large.
    QTest::newRow("huge page") << QSize(1000000, 1000000) << 1.0f << zoomfit::minZoom << QSize(50000, 50000);
}

void ViewRulesTest::fit()
{
    QFETCH(QSize, image);
    QFETCH(float, zoom);
    QFETCH(float, expectedZoom);
    QFETCH(QSize, shown);

    // The fitted zoom goes straight into displaySize, so each row checks both rules.
    const float fitted = zoomfit::fitted(image.width(), image.height(), zoom);
    QCOMPARE(fitted, expectedZoom);
    QCOMPARE(zoomfit::displaySize(image.width(), image.height(), fitted), shown);
}

void ViewRulesTest::zoomButtons_data()
{
    QTest::addColumn<float>("zoom");
    QTest::addColumn<int>("enlargements"); // negative: reductions
    QTest::addColumn<float>("expected");

    // Each enlargement multiplies by 1.25 and each reduction by 0.8: 1.25² = 1.5625, 0.8² = 0.64.
    QTest::newRow("enlarge twice") << 1.0f << 2 << 1.5625f;
    QTest::newRow("reduce once") << 1.0f << -1 << 0.8f;
    QTest::newRow("reduce twice") << 1.0f << -2 << 0.64f;
    // Forty steps run past either bound, which holds.
    QTest::newRow("upper bound") << 1.0f << 40 << zoomfit::maxZoom;
    QTest::newRow("lower bound") << 1.0f << -40 << zoomfit::minZoom;
    // From the lower bound one enlargement reaches minZoom × 1.25.
    QTest::newRow("back from the lower bound") << zoomfit::minZoom << 1 << zoomfit::minZoom * 1.25f;
}

void ViewRulesTest::zoomButtons()
{
    QFETCH(float, zoom);
    QFETCH(int, enlargements);
    QFETCH(float, expected);

    // The sign picks the direction and the size the number of steps.
    for (int i = 0; i < qAbs(enlargements); ++i)
        zoom = enlargements > 0 ? zoomfit::enlarged(zoom) : zoomfit::reduced(zoom);
    QCOMPARE(zoom, expected);
}

void ViewRulesTest::imageFileSize_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: an image of `size` saved as `format`
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("expected");

    QTest::newRow("png") << QByteArray() << QByteArray("png") << QSize(1275, 1650) << QSize(1275, 1650);
    QTest::newRow("png 1 x 1") << QByteArray() << QByteArray("png") << QSize(1, 1) << QSize(1, 1);
    QTest::newRow("bmp") << QByteArray() << QByteArray("bmp") << QSize(33, 21) << QSize(33, 21);
    QTest::newRow("text") << QByteArray("not an image") << QByteArray() << QSize() << QSize();
    // Cut-short and malformed headers must give an invalid QSize, the same as plain text.
    QTest::newRow("png cut short") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0", 18) << QByteArray() << QSize()
                                   << QSize();
    QTest::newRow("png with zero width") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\0\0\0\0\x10", 24)
                                         << QByteArray() << QSize() << QSize();
    // A lone dash means no file: nothing is written, so the path does not exist.
    QTest::newRow("missing file") << QByteArray("-") << QByteArray() << QSize() << QSize();
}

void ViewRulesTest::imageFileSize()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);
    QFETCH(QSize, expected);

    // A new temporary folder for each row, so no earlier row's file remains at the path.
    QTemporaryDir dir;
    // The name says nothing of the format: the content decides.
    const QString path = dir.filePath(QStringLiteral("page.png"));
    if (content.isEmpty()) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        // The format is passed to save explicitly; without it QImage would pick one from the .png
        // suffix, and the bmp row would not be a bmp.
        QVERIFY(image.save(path, format.constData()));
    } else if (content != "-") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Qualified with :: to call the free function, not this test slot of the same name.
    QCOMPARE(::imageFileSize(path), expected);
}

QTEST_GUILESS_MAIN(ViewRulesTest)
#include "tst_viewrules.moc"
