// Small files made to exhaust the converter: trees whose nodes are shared
// among parents, an object numbered twenty million, object streams and pages
// whose numbers fit no integer. The real converter cuts and shows each one in
// a child process held to limits of its own (address space and CPU time), so
// that a regression fails here instead of taking the machine's memory. Each
// file ends with the cut, or with one line saying why not, quickly and within
// the memory any small file gets.

#include "cropfixtures.h"
#include "handmadepdf.h"
#include "rendora/run/exitcodes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <poppler-qt6.h>

#include <fcntl.h>
#include <limits>
#include <memory>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define TESSERA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSERA_ASAN 1
#endif
#endif

namespace {

using handmadepdf::Object;

#ifdef TESSERA_ASAN
// AddressSanitizer reserves terabytes of address space for its shadow memory
// and would not start under a limit on it; there the peak resident size alone
// is checked, with room for the shadow and the freed memory it holds back.
constexpr bool kLimitAddressSpace = false;
constexpr long kPeakKilobytes = 400 * 1024;
#else
constexpr bool kLimitAddressSpace = true;
constexpr long kPeakKilobytes = 200 * 1024;
#endif
// Far more than the converter needs for a small file, far less than the
// gigabytes these files cost it when it walks every path or sizes its tables
// by the largest object number.
constexpr rlim_t kAddressSpaceBytes = rlim_t(1) << 30;
// Each run takes a fraction of a second; a regression that loops is stopped.
constexpr rlim_t kCpuSeconds = 10;
// A run that neither works nor ends (the converter's own guard gives up after
// a minute without progress) is stopped after this.
constexpr int kWallClockMs = 90000;

// Twenty levels of nodes, each listing the next level twice: a walk along
// every path meets the last node half a million times.
constexpr int kLevels = 20;

const char kHalves[] = "0 0 0 612 396\n0 0 396 612 396\n";
const char kWord[] = "hostile";

QByteArray ref(int number)
{
    return QByteArray::number(number) + " 0 R";
}

// The catalog (with extra entries), the font, the page 4 showing kWord
// (drawn by object 100) under the page tree 3, and more objects.
QList<Object> onePage(const QByteArray &catalogEntries, const QByteArray &pageEntries, const QList<Object> &more,
                      int contents = 100)
{
    QList<Object> objects = handmadepdf::catalogFontAndWords(3, {kWord});
    objects[0].body = "<< /Type /Catalog /Pages 3 0 R " + catalogEntries + " >>";
    if (contents != 100)
        objects.last().number = contents;
    objects.append({3, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>"});
    QByteArray page = handmadepdf::pageBody(3, contents);
    page.insert(page.size() - 2, pageEntries);
    objects.append({4, page});
    return objects + more;
}

// The levels numbered from first on; the last one is leaf.
QList<Object> sharedLevels(int first, const QByteArray &leaf)
{
    QList<Object> nodes;
    for (int level = 0; level + 1 < kLevels; ++level)
        nodes.append({first + level, "<< /Kids [" + ref(first + level + 1) + " " + ref(first + level + 1) + "] >>"});
    nodes.append({first + kLevels - 1, leaf});
    return nodes;
}

// A link to the named destination "n050" of a name tree whose leaf holds a
// hundred names: added along every path, they took gigabytes.
QByteArray sharedNameTree()
{
    QByteArray names;
    for (int i = 0; i < 100; ++i)
        names += QByteArray(" (n") + QByteArray::number(i).rightJustified(3, '0') + ") [4 0 R /XYZ 0 "
                 + QByteArray::number(700 - i) + " 0]";
    const Object link{5, "<< /Type /Annot /Subtype /Link /Rect [100 100 200 200] /Dest (n050) >>"};
    return handmadepdf::file(onePage("/Names << /Dests 10 0 R >>", " /Annots [5 0 R]",
                                     QList<Object>{link} + sharedLevels(10, "<< /Names [" + names + " ] >>")));
}

// Page labels: a number tree, which the cut leaves behind today.
QByteArray sharedNumberTree()
{
    QByteArray numbers;
    for (int i = 0; i < 100; ++i)
        numbers += " " + QByteArray::number(i) + " << /S /D /St " + QByteArray::number(i + 1) + " >>";
    return handmadepdf::file(onePage("/PageLabels 10 0 R", "", sharedLevels(10, "<< /Nums [" + numbers + " ] >>")));
}

// Two bookmarks on each level, both with the two of the next level as their
// children.
QByteArray sharedOutline()
{
    QList<Object> entries{{9, "<< /Type /Outlines /First 10 0 R /Last 11 0 R /Count 2 >>"}};
    for (int level = 0; level < kLevels; ++level) {
        const int a = 10 + 2 * level, b = a + 1;
        const QByteArray kids
            = level + 1 < kLevels ? " /First " + ref(a + 2) + " /Last " + ref(b + 2) + " /Count 2" : QByteArray();
        entries.append({a, "<< /Title (a) /Dest [4 0 R /Fit] /Next " + ref(b) + kids + " >>"});
        entries.append({b, "<< /Title (b) /Dest [4 0 R /Fit] /Prev " + ref(a) + kids + " >>"});
    }
    return handmadepdf::file(onePage("/Outlines 9 0 R", "", entries));
}

// /Pages nodes, each the next one's parent twice, down to the one page.
QByteArray sharedPageTree()
{
    QList<Object> objects = handmadepdf::catalogFontAndWords(3, {kWord});
    for (int level = 0; level + 1 < kLevels; ++level) {
        const int number = level == 0 ? 3 : 300 + level;
        const int kid = 300 + level + 1;
        objects.append({number, "<< /Type /Pages /Kids [" + ref(kid) + " " + ref(kid) + "] /Count "
                                    + QByteArray::number(1 << (kLevels - 1 - level)) + " >>"});
    }
    objects.append({300 + kLevels - 1, handmadepdf::pageBody(300 + kLevels - 2, 100)});
    return handmadepdf::file(objects);
}

// The page's content stream is object 20,000,000, and the table lists only
// the objects there are: readers that keep a slot for every number below the
// largest took gigabytes.
QByteArray farNumberedObject()
{
    return handmadepdf::file(onePage("", "", {}, 20000000), handmadepdf::Trailer::WithSize,
                             handmadepdf::XrefTable::ObjectsOnly);
}

const char kFirstLink[] = "<< /Type /Annot /Subtype /Link /Rect [100 100 200 200] /Dest [4 0 R /Fit] >>\n";
const char kSecondLink[] = "<< /Type /Annot /Subtype /Link /Rect [100 500 200 600] /Dest [4 0 R /Fit] >>\n";

QByteArray secondLinkOffset()
{
    return QByteArray::number(qstrlen(kFirstLink));
}

// The page's two links (objects 5 and 7) in the object stream 6, the second
// at secondOffset after /First; /N and /First as given (first, when empty,
// where the links start).
QByteArray linksInObjectStream(const QByteArray &secondOffset, const QByteArray &count = "2",
                               QByteArray first = QByteArray())
{
    const QByteArray header = "5 0 7 " + secondOffset + " ";
    if (first.isEmpty())
        first = QByteArray::number(header.size());
    const QByteArray stream = handmadepdf::objectStream(count, first, header + kFirstLink + kSecondLink);
    return handmadepdf::fileWithXrefStream(onePage("", " /Annots [5 0 R 7 0 R]", {{6, stream}}),
                                           {{5, 6, 0}, {7, 6, 1}});
}

// The page is 1e30 points wide and high: qpdf cannot read its dictionary,
// and no image that size can be made.
QByteArray pageOfHugeSide()
{
    const QByteArray side = "1" + QByteArray(30, '0');
    QList<Object> objects = onePage("", "", {});
    for (Object &object : objects) {
        if (object.number == 4)
            object.body.replace("612 792", side + " " + side);
    }
    return handmadepdf::file(objects);
}

// The content stream is numbered one below the largest int, and no number is
// left for the objects of the cut.
QByteArray objectNumberedNearIntMax()
{
    return handmadepdf::file(onePage("", "", {}, std::numeric_limits<int>::max() - 1), handmadepdf::Trailer::WithSize,
                             handmadepdf::XrefTable::ObjectsOnly);
}

struct LimitedRun
{
    bool exited = false; // ended by itself, neither by a signal nor stopped here
    int exitCode = -1;
    QString standardError;
    long peakKilobytes = 0; // the converter's and every process it waited for
};

// Runs the converter in a process of its own under the limits above.
LimitedRun runLimited(const QStringList &arguments, const QString &errorPath)
{
    std::vector<QByteArray> words{QFile::encodeName(converterPath())};
    for (const QString &argument : arguments)
        words.push_back(QFile::encodeName(argument));
    std::vector<char *> argv;
    for (QByteArray &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const QByteArray errorFile = QFile::encodeName(errorPath);

    const pid_t child = ::fork();
    if (child == 0) {
        // Only calls that are safe between fork and exec.
        const int error = ::open(errorFile.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (error < 0 || null < 0 || ::dup2(error, STDERR_FILENO) < 0 || ::dup2(null, STDOUT_FILENO) < 0)
            ::_exit(126);
        const rlimit cpu{kCpuSeconds, kCpuSeconds + 5};
        const rlimit addressSpace{kAddressSpaceBytes, kAddressSpaceBytes};
        if (::setrlimit(RLIMIT_CPU, &cpu) != 0 || (kLimitAddressSpace && ::setrlimit(RLIMIT_AS, &addressSpace) != 0))
            ::_exit(126);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    LimitedRun run;
    if (child < 0)
        return run;
    int status = 0;
    rusage usage{};
    QElapsedTimer clock;
    clock.start();
    pid_t ended = 0;
    while ((ended = ::wait4(child, &status, WNOHANG, &usage)) == 0 && clock.elapsed() < kWallClockMs)
        QThread::msleep(10);
    if (ended == 0) {
        ::kill(child, SIGKILL);
        ::wait4(child, &status, 0, &usage);
    } else {
        run.exited = ended == child && WIFEXITED(status);
        run.exitCode = run.exited ? WEXITSTATUS(status) : -1;
    }
    run.peakKilobytes = usage.ru_maxrss;
    QFile error(errorPath);
    if (error.open(QIODevice::ReadOnly))
        run.standardError = QString::fromLocal8Bit(error.readAll());
    return run;
}

QString described(const LimitedRun &run)
{
    return QStringLiteral("exit %1, peak %2 MB, stderr: %3")
        .arg(run.exitCode)
        .arg(run.peakKilobytes / 1024)
        .arg(run.standardError);
}

} // namespace

class CropHostileTest : public QObject
{
    Q_OBJECT

private slots:
    void isCutAndShownWithinBounds_data();
    void isCutAndShownWithinBounds();
    void isRefusedWithAReason_data();
    void isRefusedWithAReason();
};

void CropHostileTest::isCutAndShownWithinBounds_data()
{
    QTest::addColumn<QByteArray>("pdf");
    QTest::addColumn<QString>("namedDestination");     // one the cut must keep; empty for none
    const QByteArray huge = "1" + QByteArray(30, '0'); // 1e30 in the only way PDF writes it
    QTest::newRow("name tree sharing its nodes") << sharedNameTree() << QString("n050");
    QTest::newRow("number tree sharing its nodes") << sharedNumberTree() << QString();
    QTest::newRow("outline sharing its entries") << sharedOutline() << QString();
    QTest::newRow("page tree sharing its nodes") << sharedPageTree() << QString();
    QTest::newRow("object numbered twenty million") << farNumberedObject() << QString();
    QTest::newRow("object stream offset near 2^63") << linksInObjectStream("9223372036854775800") << QString();
    QTest::newRow("object stream /N and /First of 1e30")
        << linksInObjectStream(secondLinkOffset(), huge, huge) << QString();
    QTest::newRow("object stream /N of 1e30 as a real")
        << linksInObjectStream(secondLinkOffset(), huge + ".0") << QString();
}

void CropHostileTest::isCutAndShownWithinBounds()
{
    QFETCH(QByteArray, pdf);
    QFETCH(QString, namedDestination);
    QTemporaryDir dir;
    const QString in = dir.filePath("in.pdf"), box = dir.filePath("box.txt"), out = dir.filePath("out.pdf");
    QVERIFY(handmadepdf::write(in, pdf));
    QVERIFY(handmadepdf::write(box, kHalves));

    const LimitedRun cut = runLimited({"-crop", box, in, out}, dir.filePath("crop.err"));
    QVERIFY2(cut.exited && cut.exitCode == 0 && cut.standardError.isEmpty(), qPrintable(described(cut)));
    QVERIFY2(cut.peakKilobytes < kPeakKilobytes, qPrintable(described(cut)));
    const std::unique_ptr<Poppler::Document> result = Poppler::Document::load(out);
    QVERIFY(result && !result->isLocked());
    QCOMPARE(result->numPages(), 2);
    QCOMPARE(wordsOn(*result->page(0)), QString(kWord));
    if (!namedDestination.isEmpty())
        QVERIFY(result->linkDestination(namedDestination));

    QVERIFY(QDir(dir.path()).mkdir("shown"));
    const QString xml = dir.filePath("shown/text.xml");
    const LimitedRun shown = runLimited({"-htmlformat", in, xml}, dir.filePath("render.err"));
    QVERIFY2(shown.exited && shown.exitCode == 0 && shown.standardError.isEmpty(), qPrintable(described(shown)));
    QVERIFY2(shown.peakKilobytes < kPeakKilobytes, qPrintable(described(shown)));
    QVERIFY(QFile::exists(xml));
    QFile text(dir.filePath("shown/text_pg_0001.htm"));
    QVERIFY(text.open(QIODevice::ReadOnly));
    QVERIFY(text.readAll().contains(kWord));
}

void CropHostileTest::isRefusedWithAReason_data()
{
    QTest::addColumn<QByteArray>("pdf");
    QTest::addColumn<int>("cropCode");
    QTest::addColumn<int>("renderCode");
    QTest::newRow("page of 1e30 points") << pageOfHugeSide() << toInt(ExitCode::Damaged) << toInt(ExitCode::Failed);
    QTest::newRow("object numbered near the largest int")
        << objectNumberedNearIntMax() << toInt(ExitCode::Damaged) << toInt(ExitCode::Damaged);
}

void CropHostileTest::isRefusedWithAReason()
{
    QFETCH(QByteArray, pdf);
    QFETCH(int, cropCode);
    QFETCH(int, renderCode);
    QTemporaryDir dir;
    const QString in = dir.filePath("in.pdf"), box = dir.filePath("box.txt");
    QVERIFY(handmadepdf::write(in, pdf));
    QVERIFY(handmadepdf::write(box, kHalves));
    const LimitedRun cut = runLimited({"-crop", box, in, dir.filePath("out.pdf")}, dir.filePath("crop.err"));
    const LimitedRun shown = runLimited({"-htmlformat", in, dir.filePath("text.xml")}, dir.filePath("render.err"));
    for (const auto &[run, code] : {std::pair(cut, cropCode), std::pair(shown, renderCode)}) {
        // One line of ours, not a library's words (those end a run as ExitCode::Failed with "failed while").
        QVERIFY2(run.exited && run.exitCode == code, qPrintable(described(run)));
        QVERIFY2(run.standardError.startsWith("rendora: ") && run.standardError.count('\n') == 1
                     && !run.standardError.contains("failed while"),
                 qPrintable(described(run)));
        QVERIFY2(run.peakKilobytes < kPeakKilobytes, qPrintable(described(run)));
    }
    QVERIFY(!QFile::exists(dir.filePath("out.pdf")));
}

QTEST_MAIN(CropHostileTest)
#include "tst_crop_hostile.moc"
