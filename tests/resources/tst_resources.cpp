// The editor's images reach it only through the resource system of a static
// library, and the .ico and .gif files only through Qt's image plugins; a
// missing entry or plugin shows up as a blank button, not as an error. These
// tests load every image the way the window does.

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMovie>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QtTest>

namespace {

QString resourcePath(const QString &name)
{
    return QStringLiteral(":/iconoption/icons/") + name;
}

// Every image of the resource file that has the wanted size; .ico files hold
// several sizes and the toolbar needs the 32 x 32 one.
QImage imageOfSize(const QString &path, const QSize &wanted)
{
    QImageReader reader(path);
    for (int index = 0; index < qMax(1, reader.imageCount()); ++index) {
        if (index > 0 && !reader.jumpToImage(index))
            break;
        const QImage image = reader.read();
        if (image.size() == wanted)
            return image;
    }
    return {};
}

int distinctColours(const QImage &image)
{
    QSet<QRgb> colours;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            colours.insert(argb.pixel(x, y));
    return colours.size();
}

} // namespace

class ResourcesTest : public QObject
{
    Q_OBJECT

private slots:
    void everyImageLoads_data();
    void everyImageLoads();
    void busyAnimationPlays();
    void userGuideIsBesideTheProgram();
};

void ResourcesTest::everyImageLoads_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("needsTransparency");

    const QSize icon(32, 32);
    const QStringList toolbarIcons = {"cut.ico",
                                      "folder_blue_open.png",
                                      "line-2.png",
                                      "line-1.png",
                                      "grid.png",
                                      "forware.png",
                                      "redo.png",
                                      "Error.png",
                                      "document_delete.ico",
                                      "about.png",
                                      "zoom_in.ico",
                                      "zoom_out.ico",
                                      "up.png",
                                      "downa.png",
                                      "right.ico",
                                      "folder_image_yellow.ico",
                                      "save.png",
                                      "about_icon.png"};
    for (const QString &name : toolbarIcons)
        QTest::newRow(qPrintable(name)) << name << icon << false;

    // Drawn over a hatched piece, so the hatching must show around the mark.
    QTest::newRow("deletered.png") << "deletered.png" << icon << true;
    // Laid over the page at 50, 50 in a 108 x 32 label.
    QTest::newRow("click.png") << "click.png" << QSize(108, 32) << true;
    QTest::newRow("graybackgr.png") << "graybackgr.png" << QSize(320, 137) << false;
}

void ResourcesTest::everyImageLoads()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(bool, needsTransparency);

    const QImage image = imageOfSize(resourcePath(name), size);
    QVERIFY2(!image.isNull(), qPrintable(name + " has no readable image of the wanted size"));
    QVERIFY2(distinctColours(image) > 4, qPrintable(name + " is blank"));
    if (needsTransparency) {
        QVERIFY(image.hasAlphaChannel());
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    }
}

void ResourcesTest::busyAnimationPlays()
{
    QMovie movie(resourcePath("progress_bar.gif"));
    QVERIFY(movie.isValid());
    QVERIFY(movie.frameCount() >= 2);

    QSignalSpy frames(&movie, &QMovie::frameChanged);
    movie.start();
    const QImage first = movie.currentImage();
    // The window shows it in a 200 x 20 label.
    QCOMPARE(first.size(), QSize(200, 20));
    QTRY_VERIFY(frames.count() >= 3);
    QCOMPARE(movie.state(), QMovie::Running);
    QVERIFY(movie.currentImage() != first);
}

void ResourcesTest::userGuideIsBesideTheProgram()
{
    QFile guide(QStringLiteral(TESSERA_BIN_DIR "/docs/guide.html"));
    QVERIFY2(guide.open(QIODevice::ReadOnly), qPrintable(guide.fileName()));
    const QString html = QString::fromUtf8(guide.readAll());

    // Contact opens the guide at this section.
    QVERIFY(html.contains(QStringLiteral("id=\"help\"")));
    // The guide is read offline from the program's folder: everything it
    // shows is inside the file, images included (as data: URLs).
    const QRegularExpression externalResource(
        QStringLiteral(R"((src|srcset)\s*=\s*(?!["']?data:)|url\(\s*(?!["']?data:)|<link\b|@import)"),
        QRegularExpression::CaseInsensitiveOption);
    QVERIFY(!html.contains(externalResource));
}

QTEST_MAIN(ResourcesTest)
#include "tst_resources.moc"
