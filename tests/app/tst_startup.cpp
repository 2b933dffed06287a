// The log file and the settings file, as the running editor uses them.

#include "editorworkspaces.h"
#include "handmadepdf.h"

#include "core/messagelog.h"
#include "core/settings.h"

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QStringList logLines()
{
    QFile file(messagelog::logFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    // A log just made holds no line yet, not one empty line.
    if (text.isEmpty())
        return {};
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

// The child mode: the test program started again to die of a fatal message.
int runFatalChild()
{
    messagelog::install();
    qDebug("before the end");
    qFatal("the end");
    return 0;
}

} // namespace

class StartupTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void messagesBecomeLinesInOrder();
    void emptyWarningGivesBarePrefix();
    void fatalMessageAbortsWithoutALine();
    void editorStartDeletesTheOldLog();
    void editorOpensTheFileNamedOnItsCommandLine();

    void settingsDefaultToWorkingDirectory();
    void settingsWrittenValueIsReadBack();
    void settingsLiveInTheConfigFolderWhereverStarted();

private:
    QTemporaryDir *m_dir = nullptr;
    QString m_previousDir;
};

void StartupTest::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    m_previousDir = QDir::currentPath();
    QDir::setCurrent(m_dir->path());
    qputenv("XDG_DATA_HOME", m_dir->filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", m_dir->filePath(QStringLiteral("config")).toUtf8());
    messagelog::deleteLogFile();
}

void StartupTest::cleanup()
{
    qInstallMessageHandler(nullptr);
    QDir::setCurrent(m_previousDir);
    delete m_dir;
}

void StartupTest::messagesBecomeLinesInOrder()
{
    messagelog::install();
    qDebug() << "first" << QStringLiteral("value");
    qWarning("second");
    qCritical("third");
    qInstallMessageHandler(nullptr);

    QCOMPARE(logLines(), (QStringList{QStringLiteral("Debug: first \"value\""), QStringLiteral("Warning: second"),
                                      QStringLiteral("Critical: third")}));
    QVERIFY(messagelog::logFilePath().startsWith(m_dir->path()));
}

void StartupTest::emptyWarningGivesBarePrefix()
{
    messagelog::install();
    qWarning("%s", "");
    qInstallMessageHandler(nullptr);

    QFile file(messagelog::logFilePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("Warning: \n"));
}

void StartupTest::fatalMessageAbortsWithoutALine()
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TESSERA_TEST_FATAL_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(30000));

    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QCOMPARE(logLines(), QStringList{QStringLiteral("Debug: before the end")});
}

void StartupTest::editorStartDeletesTheOldLog()
{
    QDir().mkpath(QFileInfo(messagelog::logFilePath()).absolutePath());
    QFile old(messagelog::logFilePath());
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("Debug: a line of the previous run\n");
    old.close();

    QProcess editor;
    editor.setWorkingDirectory(m_dir->path());
    editor.start(QStringLiteral(TESSERA_BIN_DIR "/tessera"), {});
    QVERIFY(editor.waitForStarted());
    // The form's name-based wiring reports its slots without an object, so a
    // started editor always has written something.
    const QString oldLine = QStringLiteral("Debug: a line of the previous run");
    QTRY_VERIFY_WITH_TIMEOUT(!logLines().isEmpty() && !logLines().contains(oldLine), 20000);
    editor.kill();
    editor.waitForFinished();

    const QStringList lines = logLines();
    for (const QString &line : lines) {
        QVERIFY2(line.startsWith(QLatin1String("Debug: ")) || line.startsWith(QLatin1String("Warning: "))
                     || line.startsWith(QLatin1String("Critical: ")),
                 qPrintable(line));
    }
}

// As a file manager's "Open With" starts it: from the home folder, where no
// converter lies, with the document's path. The pages appear in the
// workspace, rendered by the converter beside the editor.
void StartupTest::editorOpensTheFileNamedOnItsCommandLine()
{
    const QString documents = m_dir->filePath(QStringLiteral("documents"));
    QVERIFY(QDir().mkpath(documents));
    QFile pdf(documents + QStringLiteral("/two pages.pdf"));
    QVERIFY(pdf.open(QIODevice::WriteOnly));
    pdf.write(handmadepdf::plain({QStringLiteral("first"), QStringLiteral("second")}));
    pdf.close();
    const QString home = m_dir->filePath(QStringLiteral("home"));
    QVERIFY(QDir().mkpath(home));

    QProcess editor;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CACHE_HOME"), m_dir->filePath(QStringLiteral("cache")));
    editor.setProcessEnvironment(env);
    editor.setWorkingDirectory(home);
    editor.start(QStringLiteral(TESSERA_BIN_DIR "/tessera"), {QStringLiteral("../documents/two pages.pdf")});
    QVERIFY(editor.waitForStarted());
    // The workspace the editor claimed for itself.
    QTRY_COMPARE_WITH_TIMEOUT(editorWorkspaces(m_dir->filePath(QStringLiteral("cache"))).size(), 1, 30000);
    const QString pages
        = editorWorkspaces(m_dir->filePath(QStringLiteral("cache"))).first() + QStringLiteral("/QuillonCut/");
    // The converter may finish the second page's text before the first
    // page's image: both are waited for.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pages + QStringLiteral("text_pg_0002.htm"))
                                 && QFile::exists(pages + QStringLiteral("text_pg_0001.png")),
                             30000);
    editor.kill();
    editor.waitForFinished();

    QVERIFY(!QFile::exists(pages + QStringLiteral("text_pg_0003.png")));
    QFile text(pages + QStringLiteral("text_pg_0002.htm"));
    QVERIFY(text.open(QIODevice::ReadOnly));
    QVERIFY(text.readAll().contains("second"));
    // Its settings went to the configuration folder, not to the home folder.
    QCOMPARE(settings::inputDir(), documents);
    QVERIFY(QDir(home).entryList(QDir::Files).isEmpty());
}

void StartupTest::settingsDefaultToWorkingDirectory()
{
    QVERIFY(!QFile::exists(QStringLiteral("setting.ini")));
    QCOMPARE(settings::inputDir(), QStringLiteral("."));
}

void StartupTest::settingsWrittenValueIsReadBack()
{
    settings::setInputDir(QStringLiteral("/some/folder with spaces"));
    QVERIFY(QFile::exists(settings::filePath()));
    QCOMPARE(settings::inputDir(), QStringLiteral("/some/folder with spaces"));
    QSettings fresh(settings::filePath(), QSettings::IniFormat);
    QCOMPARE(fresh.value(QStringLiteral("dir/input")).toString(), QStringLiteral("/some/folder with spaces"));
}

// An editor started from the menu runs in the home folder, one started by
// hand anywhere: each finds the folder the last one chose, and leaves no
// "setting.ini" where it was started.
void StartupTest::settingsLiveInTheConfigFolderWhereverStarted()
{
    const QString expected = m_dir->filePath(QStringLiteral("config/Quillon/setting.ini"));
    QCOMPARE(settings::filePath(), expected);

    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("home"))));
    QVERIFY(QDir::setCurrent(m_dir->filePath(QStringLiteral("home"))));
    settings::setInputDir(QStringLiteral("/books"));
    settings::setOverlap(2.5);
    QVERIFY(QFile::exists(expected));
    QVERIFY(!QFile::exists(QStringLiteral("setting.ini")));

    QVERIFY(QDir::setCurrent(m_dir->path()));
    QCOMPARE(settings::inputDir(), QStringLiteral("/books"));
    QCOMPARE(settings::overlap(), 2.5);
}

int main(int argc, char *argv[])
{
    QCoreApplication::setOrganizationName(QStringLiteral("Quillon"));
    QCoreApplication::setApplicationName(QStringLiteral("Tessera"));
    if (qEnvironmentVariableIsSet("TESSERA_TEST_FATAL_CHILD")) {
        QCoreApplication app(argc, argv);
        return runFatalChild();
    }
    QCoreApplication app(argc, argv);
    StartupTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"
