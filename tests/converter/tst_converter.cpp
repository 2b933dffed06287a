/*
 * Checks how the editor builds its converter runs. It covers the command-line text and program
 * path of each run, whether a started run's argument list reaches the program item by item, which
 * file is picked as the program, and how a value is logged. init makes a fresh temporary folder
 * current for every test function and cleanup leaves it. installConverter copies the
 * argument-dumping program into that folder, so the expected program paths are built from
 * QDir::currentPath(). Paths in the data tables write that folder as %D and are filled in before
 * comparing.
 */
#include "converter/convertercommand.h"

#include "../relay/argumentdump.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

#ifdef Q_OS_WIN
// The converter's file name as the platform spells it. Expected command lines use it for %R, and
// it is also the name the copied program is installed under.
const QString rendora = QStringLiteral("rendora.exe");
#else
const QString rendora = QStringLiteral("rendora");
#endif

// LockedCrop is a crop run that asks for the password on standard input. Crop and LockedCrop take
// three paths, and the render kinds take two.
enum RunKind { RenderPgraster, RenderRendora, Crop, LockedCrop };

// The three runs of the editor; `paths` are PDF and output file, or box file,
// PDF and output file for the crop run.
ConverterRun makeRun(RunKind kind, const QStringList &paths)
{
    // Crop breaks out of the switch and is built by the return after it. That return is also the
    // result for any RunKind value no case returns for.
    switch (kind) {
    case RenderPgraster:
        return converter::renderRun(converter::pgrasterName(), paths.at(0), paths.at(1));
    case RenderRendora:
        return converter::renderRun(converter::rendoraName(), paths.at(0), paths.at(1));
    case Crop:
        break;
    case LockedCrop:
        return converter::withPasswordOnStandardInput(converter::cropRun(paths.at(0), paths.at(1), paths.at(2)));
    }
    return converter::cropRun(paths.at(0), paths.at(1), paths.at(2));
}

// Filled by captureMessage only while logLine has it installed. logLine clears it first because it
// outlives each test function.
QStringList capturedMessages;

// Keeps only the message text and drops the type and context, so logLine compares exactly what
// logValue formatted.
void captureMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    capturedMessages.append(message);
}

} // namespace

// Lets RunKind be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(RunKind)

class ConverterCommandTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void commandLine_data();
    void commandLine();
    void argumentsReachTheConverter_data();
    void argumentsReachTheConverter();
    void missingPgrasterStopsOnlyItsOwnRun();
    void aFolderNamedLikeTheConverterIsPassedOver();
    void logLine();

private:
    // Puts the stand-in converter into the working directory under `name`.
    void installConverter(const QString &name);

    std::unique_ptr<QTemporaryDir> m_workDir;
    QString m_previousDir;
};

// A new folder per test function is made current so that converter programs are looked up there.
// The previous directory is saved for cleanup.
void ConverterCommandTest::init()
{
    m_workDir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_workDir->isValid());
    m_previousDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_workDir->path()));
}

// The old directory is made current before the folder is deleted, so the folder being removed is
// no longer the working directory.
void ConverterCommandTest::cleanup()
{
    QDir::setCurrent(m_previousDir);
    m_workDir.reset();
}

void ConverterCommandTest::installConverter(const QString &name)
{
    // ARGDUMP_PATH names the built argument-dumping program. QFile::copy does not overwrite, so
    // installing the same name twice in one test function fails the check.
    QVERIFY(QFile::copy(QStringLiteral(ARGDUMP_PATH), QDir::current().filePath(name)));
}

void ConverterCommandTest::commandLine_data()
{
    QTest::addColumn<RunKind>("kind");
    QTest::addColumn<QStringList>("paths");
    // %D stands for the working directory, %R for rendora's file name.
    QTest::addColumn<QString>("expected");

    QTest::newRow("render from the file dialog")
        << RenderPgraster << QStringList{"/home/ana/in.pdf", "/home/ana/.cache/QuillonCut/text.xml"}
        << R"("%D/pgraster.dll" -htmlformat "/home/ana/in.pdf" "/home/ana/.cache/QuillonCut/text.xml")";
    QTest::newRow("render of a drop, paths with spaces")
        << RenderRendora << QStringList{"/home/ana/My Files/a b.pdf", "/tmp/Quillon Cut/text.xml"}
        << R"("%D/%R" -htmlformat "/home/ana/My Files/a b.pdf" "/tmp/Quillon Cut/text.xml")";
    QTest::newRow("crop") << Crop << QStringList{"%D/box.txt", "/home/ana/in.pdf", "/home/ana/out.pdf"}
                          << R"("%D/%R" -crop "%D/box.txt" "/home/ana/in.pdf" "/home/ana/out.pdf")";
    QTest::newRow("crop, paths with spaces")
        << Crop << QStringList{"%D/box.txt", "/home/ana/in put.pdf", "/home/ana/out put.pdf"}
        << R"("%D/%R" -crop "%D/box.txt" "/home/ana/in put.pdf" "/home/ana/out put.pdf")";
    // The password goes on standard input; the command line says only that.
    QTest::newRow("crop of a locked document")
        << LockedCrop << QStringList{"%D/box.txt", "/home/ana/in.pdf", "/home/ana/out.pdf"}
        << R"("%D/%R" -password-stdin -crop "%D/box.txt" "/home/ana/in.pdf" "/home/ana/out.pdf")";
#ifdef Q_OS_WIN
    QTest::newRow("Windows separators become slashes")
        << Crop << QStringList{"%D/box.txt", "C:\\Docs\\in.pdf", "C:\\Docs\\out.pdf"}
        << R"("%D/%R" -crop "%D/box.txt" "C:/Docs/in.pdf" "C:/Docs/out.pdf")";
#else
    QTest::newRow("a backslash is part of a file name here")
        << Crop << QStringList{"%D/box.txt", "/home/ana/a\\b.pdf", "/home/ana/out\\"}
        << R"("%D/%R" -crop "%D/box.txt" "/home/ana/a\b.pdf" "/home/ana/out\")";
#endif
}

void ConverterCommandTest::commandLine()
{
    QFETCH(RunKind, kind);
    QFETCH(QStringList, paths);
    QFETCH(QString, expected);

    const QString workDir = QDir::currentPath();
    // replaceInStrings fills in %D in every path. For example, with the folder /tmp/x,
    // "%D/box.txt" becomes "/tmp/x/box.txt", and the expected "%D/%R" becomes the full program
    // path.
    paths.replaceInStrings(QStringLiteral("%D"), workDir);
    expected.replace(QStringLiteral("%D"), workDir).replace(QStringLiteral("%R"), rendora);

    const ConverterRun run = makeRun(kind, paths);
    QCOMPARE(run.commandLine, expected);
    // In these rows pgraster's program keeps its .dll ending on every platform, and every other
    // kind runs the rendora file. Both are expected inside the working directory.
    const QString programName = kind == RenderPgraster ? QStringLiteral("pgraster.dll") : rendora;
    QCOMPARE(run.program, workDir + QLatin1Char('/') + programName);
}

void ConverterCommandTest::argumentsReachTheConverter_data()
{
    QTest::addColumn<RunKind>("kind");
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QString>("option");

    QTest::newRow("render, spaces") << RenderPgraster
                                    << QStringList{"/home/ana/My Files/a b.pdf", "/tmp/Cut Here/text.xml"}
                                    << "-htmlformat";
    QTest::newRow("render, quote in the name")
        << RenderRendora << QStringList{"/home/ana/say \"hi\".pdf", "/tmp/c/text.xml"} << "-htmlformat";
    QTest::newRow("crop, quotes and a trailing backslash")
        << Crop << QStringList{"/w/box.txt", "/home/ana/\" -crop \"x.pdf", "/home/ana/out\\"} << "-crop";
    QTest::newRow("crop, non-ASCII") << Crop << QStringList{"/w/box.txt", "/home/ana/Grüße.pdf", "/o/ñ.pdf"} << "-crop";
}

// The argument list that is started reaches the program item by item, whatever
// a path holds; the program itself is the one in the working directory.
void ConverterCommandTest::argumentsReachTheConverter()
{
    QFETCH(RunKind, kind);
    QFETCH(QStringList, paths);
    QFETCH(QString, option);

    // Both names are installed, each a copy of the same argument-dumping program, so whichever
    // program the kind picks exists.
    installConverter(converter::pgrasterName());
    installConverter(rendora);
    const ConverterRun run = makeRun(kind, paths);

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString dump = m_workDir->filePath(QStringLiteral("arguments"));
    // ARGDUMP_FILE tells the copied program where to write the arguments it received, and
    // readArgumentDump reads them back as a list.
    environment.insert(QStringLiteral("ARGDUMP_FILE"), dump);
    process.setProcessEnvironment(environment);
    process.start(run.program, run.arguments);
    QVERIFY2(process.waitForFinished(), qPrintable(process.errorString()));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);

    // The option comes first, then the paths in order. For example, the crop row with quotes
    // expects four items: -crop and its three paths, with the path holding " -crop " still one
    // item.
    QCOMPARE(readArgumentDump(dump), QStringList{option} + paths);
}

// Only rendora in the working directory: the file dialog's render run cannot
// start, while a drop's still runs.
void ConverterCommandTest::missingPgrasterStopsOnlyItsOwnRun()
{
    installConverter(rendora);

    // This run's program path points into the working directory, where no file of that name was
    // installed. So waitForStarted returns false and the error is FailedToStart.
    const ConverterRun pgraster = converter::renderRun(converter::pgrasterName(), "/a.pdf", "/c/text.xml");
    QProcess failing;
    failing.start(pgraster.program, pgraster.arguments);
    QVERIFY(!failing.waitForStarted());
    QCOMPARE(failing.error(), QProcess::FailedToStart);

    // A drop's run uses the rendora file, which was installed, so the copied program runs and
    // exits with 0.
    const ConverterRun dropped = converter::renderRun(converter::rendoraName(), "/a.pdf", "/c/text.xml");
    QProcess running;
    running.start(dropped.program, dropped.arguments);
    QVERIFY2(running.waitForFinished(), qPrintable(running.errorString()));
    QCOMPARE(running.exitCode(), 0);
}

void ConverterCommandTest::aFolderNamedLikeTheConverterIsPassedOver()
{
    // As in the root of the source tree, which holds the folder "rendora":
    // the program beside the editor is run, here this test's own executable.
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // The expected fallback is a file of the same name in the application's own folder, which for
    // this test is its own executable.
    const QString besideEditor = QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
    // A directory in the working directory under the program's name must not be taken for the
    // program, so converterProgram returns the path beside the application.
    QVERIFY(QDir::current().mkdir(name));
    QCOMPARE(converter::converterProgram(name), besideEditor);
    QVERIFY(QDir::current().rmdir(name));
    // Once a file of that name is in the working directory, converterProgram returns that file
    // instead of the one beside the application.
    installConverter(name);
    QCOMPARE(converter::converterProgram(name), QDir::current().filePath(name));
}

void ConverterCommandTest::logLine()
{
    // One path with a space and one with double quotes show how logValue quotes a value that
    // already holds quotes.
    const ConverterRun run = converter::cropRun("/w/box.txt", "/home/ana/in put.pdf", "/o/say \"x\".pdf");
    capturedMessages.clear();
    // The previous handler is restored right after the two calls, so messages printed by the
    // comparison below are not captured.
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    converter::logValue(QStringLiteral("PNG FILE CMD"), run.commandLine);
    converter::logValue(QStringLiteral("sTempDir2"), QString());
    qInstallMessageHandler(previous);

    const QString workDir = QDir::currentPath();
    // Each call yields one message: the name, a space, the value in double quotes exactly as it is
    // (even with its own quotes), and a trailing space. An empty value gives two quotes.
    QCOMPARE(capturedMessages,
             QStringList({QStringLiteral(R"(PNG FILE CMD ""%1/%2" -crop "/w/box.txt" "/home/ana/in put.pdf" )"
                                         R"("/o/say "x".pdf"" )")
                              .arg(workDir, rendora),
                          QStringLiteral(R"(sTempDir2 "" )")}));
}

QTEST_GUILESS_MAIN(ConverterCommandTest)
#include "tst_converter.moc"
