#include "editorworkspaces.h"
#include "testpdf.h"
#include "windowharness.h"

#include "core/workspace.h"
#include "editor/labeldraw.h"

#include <QDir>
#include <QProcess>
#include <QTest>

// Two editors running at once, as "Open With" starts a second one while the
// first is open: each renders into a workspace of its own, so neither shows,
// suggests from or cuts the other's pages; the workspace of an editor that
// has ended goes when the next one starts.
class TwoEditorsTest : public QObject
{
    Q_OBJECT

private slots:
    void eachKeepsItsOwnPages();
};

namespace {

QByteArray fileContents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Starts the editor program on `pdf` and returns once it has rendered it into
// a workspace that `known` does not list; that workspace, or empty.
QString startEditor(QProcess &editor, const QString &pdf, const QString &cacheHome, const QStringList &known)
{
    editor.start(QStringLiteral(TESSERA_BIN_DIR "/tessera"), {pdf});
    if (!editor.waitForStarted())
        return QString();
    QString claimed;
    const bool rendered = QTest::qWaitFor(
        [&] {
            for (const QString &folder : editorWorkspaces(cacheHome)) {
                if (!known.contains(folder) && QFile::exists(folder + QStringLiteral("/QuillonCut/text.xml")))
                    claimed = folder;
            }
            return !claimed.isEmpty();
        },
        60000);
    return rendered ? claimed : QString();
}

} // namespace

void TwoEditorsTest::eachKeepsItsOwnPages()
{
    WindowHarness f(WindowHarness::Converter::Real);
    QVERIFY(f.isValid());
    const QString cacheHome = qEnvironmentVariable("XDG_CACHE_HOME");
    const QString first = f.filePath(QStringLiteral("first.pdf"));
    const QString second = f.filePath(QStringLiteral("second.pdf"));
    const QSizeF portrait(612, 792);
    const QSizeF landscape(792, 612);
    QVERIFY(testpdf::write(first, {{portrait, {{"alpha", {100, 100}}}}, {portrait, {{"beta", {100, 100}}}}}));
    QVERIFY(testpdf::write(second, {{landscape, {{"gamma", {100, 100}}}},
                                    {landscape, {{"delta", {100, 100}}}},
                                    {landscape, {{"epsilon", {100, 100}}}}}));
    f.open(first);
    const QString ours = workspace::root();
    QVERIFY(editorWorkspaces(cacheHome).contains(ours));
    const QByteArray firstPageImage = fileContents(workspace::pageImagePath(1));

    // A second editor on another document, killed as a crash would end it.
    QProcess other;
    const QString otherWorkspace = startEditor(other, second, cacheHome, {ours});
    QVERIFY(!otherWorkspace.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(
        fileContents(otherWorkspace + QStringLiteral("/QuillonCut/text_pg_0003.htm")).contains("epsilon"), 60000);
    other.kill();
    other.waitForFinished();

    // The first editor's pages are its own document's, on disk and on screen.
    QCOMPARE(fileContents(workspace::pageImagePath(1)), firstPageImage);
    QVERIFY(fileContents(workspace::pageTextPath(2)).contains("beta"));
    QVERIFY(!QFile::exists(workspace::pageImagePath(3)));
    f.window->ui->spinBox_pagenumber->setValue(2);
    QCOMPARE(QSize(int(f.window->canvas->imageWidth), int(f.window->canvas->imageHeight)), QSize(1275, 1650));

    // The next editor clears the ended one's workspace and keeps the running one's.
    QProcess third;
    const QString thirdWorkspace = startEditor(third, second, cacheHome, {ours, otherWorkspace});
    QVERIFY(!thirdWorkspace.isEmpty());
    QStringList running{ours, thirdWorkspace};
    running.sort();
    QCOMPARE(editorWorkspaces(cacheHome), running);
    third.kill();
    third.waitForFinished();
    QCOMPARE(fileContents(workspace::pageImagePath(1)), firstPageImage);
}

QTEST_MAIN(TwoEditorsTest)
#include "tst_twoeditors.moc"
