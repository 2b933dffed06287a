#include "relay/commandline.h"

#include "argumentdump.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <string>
#include <vector>

namespace {

// commandline works on std::string, and QString::toStdString converts through UTF-8, so non-ASCII
// rows keep their bytes.
std::vector<std::string> toStd(const QStringList &list)
{
    std::vector<std::string> result;
    for (const QString &item : list)
        result.push_back(item.toStdString());
    return result;
}

QStringList fromStd(const std::vector<std::string> &list)
{
    QStringList result;
    for (const std::string &item : list)
        result.append(QString::fromStdString(item));
    return result;
}

// Arguments whose quoting goes wrong unless it is escaped, and ordinary ones.
void addArgumentRows()
{
    // These rows are shared, through argumentsArriveUnchanged_data, by the test that runs the real
    // relay process.
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("none") << QStringList();
    QTest::newRow("plain") << QStringList{"-crop", "box.txt", "in.pdf", "out.pdf"};
    QTest::newRow("spaces and a tab") << QStringList{"/home/ana/My Files/a b.pdf", "tab\there"};
    // Empty arguments must survive as items of their own; argdump ends each one with a NUL, so an
    // empty one shows up as a lone NUL.
    QTest::newRow("empty ones") << QStringList{"", "-crop", "", ""};
    QTest::newRow("a quote") << QStringList{"say \"hi\".pdf", "\"", "a\"b"};
    // Left unescaped, the quote would close the quoted item early, and what follows the space
    // would become an argument of its own.
    QTest::newRow("a quote that would end the item") << QStringList{"x\" \"-injected", "y"};
    QTest::newRow("trailing backslashes") << QStringList{"C:\\Docs\\", "a\\\\", "\\"};
    // On Windows, backslashes only count as escapes before a quote. A run of them before a quote
    // must be doubled, and one more added for the quote itself.
    QTest::newRow("backslashes before a quote") << QStringList{"a\\\"b", "a\\\\\"b", "\\\"\\\\\""};
    QTest::newRow("backslashes elsewhere") << QStringList{"C:\\a b\\c.pdf", "\\\\server\\share"};
    QTest::newRow("non-ASCII") << QStringList{"Grüße ñ.pdf"};
    // One item of 3000 characters, and one of 1500 spaces ending in a quote and a backslash, so
    // the line is long and ends in the case where a trailing backslash meets the closing quote.
    QTest::newRow("longer than 2047 characters")
        << QStringList{QString(3000, QLatin1Char('x')), QString(1500, QLatin1Char(' ')) + "\"\\"};
}

} // namespace

class RelayTest : public QObject
{
    Q_OBJECT

private slots:
    void quote_data();
    void quote();
    void splitReadsWindowsCommandLines_data();
    void splitReadsWindowsCommandLines();
    void roundTrip_data();
    void roundTrip();

    void argumentsArriveUnchanged_data();
    void argumentsArriveUnchanged();
    void exitCodeComesBack_data();
    void exitCodeComesBack();
#ifndef Q_OS_WIN
    void crashedConverterIsNotSuccess();
#endif
    void missingConverterGives255();
    void converterNotBesideIsSearchedOnPath();

private:
    // Copies convrelay into `folder`, and the stand-in converter beside it as
    // "rendora" when `withConverter`.
    static void install(const QString &folder, bool withConverter);
    // Runs `relay` with ARGDUMP_* set and PATH reduced to `path`.
    static void runRelay(QProcess &relay, const QString &relayPath, const QStringList &arguments,
                         const QString &dumpFile, const QString &converterExit, const QString &path);
};

// Every item is wrapped in quotes, even plain and empty ones. Backslashes stay single unless a
// quote, or the closing quote, follows them: for C:\Docs\, the last backslash is doubled so that
// it does not escape the closing quote.
void RelayTest::quote_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "in.pdf"
                           << R"("in.pdf")";
    QTest::newRow("spaces") << "a b.pdf"
                            << R"("a b.pdf")";
    QTest::newRow("empty") << ""
                           << R"("")";
    QTest::newRow("Windows path") << R"(C:\Program Files\Tessera\rendora.exe)"
                                  << R"("C:\Program Files\Tessera\rendora.exe")";
    QTest::newRow("quote") << R"(a"b)"
                           << R"("a\"b")";
    QTest::newRow("trailing backslash") << R"(C:\Docs\)"
                                        << R"("C:\Docs\\")";
    // a\\"b: the two backslashes before the quote become four, then \" is added for the quote,
    // giving "a\\\\\"b".
    QTest::newRow("backslashes before a quote") << R"(a\\"b)"
                                                << R"("a\\\\\"b")";
}

void RelayTest::quote()
{
    QFETCH(QString, item);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(commandline::quote(item.toStdString())), expected);
}

// Lines as the Windows runtime documents their splitting, after a program item.
void RelayTest::splitReadsWindowsCommandLines_data()
{
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("quoted section") << R"("a b c" d e)" << QStringList{"a b c", "d", "e"};
    QTest::newRow("escaped quote, lone backslash") << R"("ab\"c" "\\" d)" << QStringList{"ab\"c", "\\", "d"};
    // Backslashes not before a quote are kept as they are. The quotes in d"e f"g switch quoting on
    // and off inside one item, which gives "de fg".
    QTest::newRow("backslashes not before a quote") << R"(a\\\b d"e f"g h)" << QStringList{R"(a\\\b)", "de fg", "h"};
    QTest::newRow("odd backslashes before a quote") << R"(a\\\"b c d)" << QStringList{R"(a\"b)", "c", "d"};
    QTest::newRow("even backslashes before a quote") << R"(a\\\\"b c" d e)" << QStringList{R"(a\\b c)", "d", "e"};
    // Inside a quoted section, "" gives one literal quote and quoting goes on, so the spaces after
    // it stay in the same item.
    QTest::newRow("doubled quote inside quotes") << R"(a"b"" c d)" << QStringList{R"(ab" c d)"};
    QTest::newRow("empty items") << "\"\"  \"\"\t\"\"" << QStringList{"", "", ""};
    QTest::newRow("nothing after the program") << "  " << QStringList();
}

void RelayTest::splitReadsWindowsCommandLines()
{
    QFETCH(QString, arguments);
    QFETCH(QStringList, expected);
    // The quoted program item is put in front of each row's line, and in front of its expected
    // list, so that each row checks only what follows the program.
    const std::string line = "\"C:\\Tessera\\rendora.exe\" " + arguments.toStdString();
    QCOMPARE(fromStd(commandline::split(line)), QStringList{"C:\\Tessera\\rendora.exe"} + expected);
}

void RelayTest::roundTrip_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no arguments") << "/opt/tessera/rendora" << QStringList();
    QTest::newRow("program with spaces") << R"(C:\Program Files\Tessera\rendora.exe)" << QStringList{"-x"};
    QTest::newRow("program folder with a quote") << "/home/ana/\"q\" dir/rendora" << QStringList{"a"};
    QTest::newRow("tricky arguments") << "rendora" << QStringList{"",     "a b",     "a\"b", "\\",    "\\\\\"", "x\\",
                                                                  "\"\"", "end\\\\", "\t",   " lead", "tail "};
}

void RelayTest::roundTrip()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    // Whatever build produces, split must give back the program and each argument exactly,
    // including empty, whitespace-only and backslash-heavy ones.
    const std::string line = commandline::build(program.toStdString(), toStd(arguments));
    QCOMPARE(fromStd(commandline::split(line)), QStringList{program} + arguments);
}

void RelayTest::install(const QString &folder, bool withConverter)
{
    QVERIFY(QFile::copy(QStringLiteral(RELAY_PATH), folder + QStringLiteral("/convrelay")));
    if (withConverter)
        QVERIFY(QFile::copy(QStringLiteral(ARGDUMP_PATH), folder + QStringLiteral("/rendora")));
}

void RelayTest::runRelay(QProcess &relay, const QString &relayPath, const QStringList &arguments,
                         const QString &dumpFile, const QString &converterExit, const QString &path)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ARGDUMP_FILE"), dumpFile);
    environment.insert(QStringLiteral("ARGDUMP_EXIT"), converterExit);
    // No converter anywhere on the search path unless the test puts one there.
    environment.insert(QStringLiteral("PATH"), path);
    relay.setProcessEnvironment(environment);
    relay.start(relayPath, arguments);
    QVERIFY2(relay.waitForFinished(), qPrintable(relay.errorString()));
    // Even when the converter dies of a signal, the relay itself must exit normally, passing on a
    // code.
    QCOMPARE(relay.exitStatus(), QProcess::NormalExit);
}

void RelayTest::argumentsArriveUnchanged_data()
{
    addArgumentRows();
}

void RelayTest::argumentsArriveUnchanged()
{
    QFETCH(QStringList, arguments);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    install(dir.path(), true);
    const QString dump = dir.filePath(QStringLiteral("arguments"));

    QProcess relay;
    // PATH names a folder that is never created, so the converter can only be found beside the
    // relay.
    runRelay(relay, dir.filePath(QStringLiteral("convrelay")), arguments, dump, "0", dir.filePath("empty"));
    QCOMPARE(relay.exitCode(), 0);
    // The dump is compared exactly, item by item, as the NUL-separated list argdump wrote.
    QCOMPARE(readArgumentDump(dump), arguments);
    // The trace goes to the debugger channel: the terminal gets nothing.
    QCOMPARE(relay.readAllStandardOutput(), QByteArray());
    QCOMPARE(relay.readAllStandardError(), QByteArray());
}

void RelayTest::exitCodeComesBack_data()
{
    QTest::addColumn<int>("code");
    QTest::newRow("success") << 0;
    QTest::newRow("3") << 3;
    QTest::newRow("200") << 200;
}

void RelayTest::exitCodeComesBack()
{
    QFETCH(int, code);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    install(dir.path(), true);

    QProcess relay;
    runRelay(relay, dir.filePath(QStringLiteral("convrelay")), {"-crop", "b.txt", "in.pdf", "out.pdf"},
             dir.filePath(QStringLiteral("arguments")), QString::number(code), dir.filePath("empty"));
    // Codes 0, 3 and 200 must come back unchanged from the converter through the relay.
    QCOMPARE(relay.exitCode(), code);
}

#ifndef Q_OS_WIN
// A converter killed by a signal gives the shell's 128 + signal, never 0.
void RelayTest::crashedConverterIsNotSuccess()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    install(dir.path(), true);

    QProcess relay;
    runRelay(relay, dir.filePath(QStringLiteral("convrelay")), {"-crop", "b.txt", "in.pdf", "out.pdf"},
             dir.filePath(QStringLiteral("arguments")), "terminate", dir.filePath("empty"));
    // With SIGTERM being 15, the relay must exit with 143.
    QCOMPARE(relay.exitCode(), 128 + SIGTERM);
}
#endif

// Neither beside the relay nor on the search path: -1, which is 255 here.
void RelayTest::missingConverterGives255()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    install(dir.path(), false);

    QProcess relay;
    // PATH is the relay's own folder, which holds no rendora, so no lookup can succeed.
    runRelay(relay, dir.filePath(QStringLiteral("convrelay")), {"-crop", "b.txt", "in.pdf", "out.pdf"},
             dir.filePath(QStringLiteral("arguments")), "0", dir.path());
    QCOMPARE(relay.exitCode(), 255);
    // No dump file proves that no converter process ran at all.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("arguments"))));
}

void RelayTest::converterNotBesideIsSearchedOnPath()
{
    QTemporaryDir relayDir;
    QTemporaryDir converterDir;
    QVERIFY(relayDir.isValid() && converterDir.isValid());
    install(relayDir.path(), false);
    QVERIFY(QFile::copy(QStringLiteral(ARGDUMP_PATH), converterDir.filePath(QStringLiteral("rendora"))));
    const QString dump = relayDir.filePath(QStringLiteral("arguments"));

    QProcess relay;
    // PATH is set to the converter's folder alone. The empty argument and exit code 3 check that
    // lookup on PATH keeps both arguments and code intact.
    runRelay(relay, relayDir.filePath(QStringLiteral("convrelay")), {"a b", ""}, dump, "3", converterDir.path());
    QCOMPARE(relay.exitCode(), 3);
    QCOMPARE(readArgumentDump(dump), QStringList({"a b", ""}));
}

// The test needs no GUI application. The moc output is included because RelayTest, with Q_OBJECT,
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(RelayTest)
#include "tst_relay.moc"
