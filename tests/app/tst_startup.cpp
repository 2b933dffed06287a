// The log file and the settings file, as the running editor uses them.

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

    void settingsDefaultToWorkingDirectory();
    void settingsWrittenValueIsReadBack();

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
    editor.start(QCoreApplication::applicationDirPath() + QStringLiteral("/tessera"), {});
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

void StartupTest::settingsDefaultToWorkingDirectory()
{
    QVERIFY(!QFile::exists(QStringLiteral("setting.ini")));
    QCOMPARE(settings::inputDir(), QStringLiteral("."));
}

void StartupTest::settingsWrittenValueIsReadBack()
{
    settings::setInputDir(QStringLiteral("/some/folder with spaces"));
    QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("setting.ini"))));
    QCOMPARE(settings::inputDir(), QStringLiteral("/some/folder with spaces"));
    QSettings fresh(m_dir->filePath(QStringLiteral("setting.ini")), QSettings::IniFormat);
    QCOMPARE(fresh.value(QStringLiteral("dir/input")).toString(), QStringLiteral("/some/folder with spaces"));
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
