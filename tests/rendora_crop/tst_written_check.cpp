#include "handmadepdf.h"

#include "rendora/crop/write/outputcheck.h"
#include "rendora/run/guardedrun.h"

#include <QTemporaryFile>
#include <QTest>

// The read-back of a written cut, on its own: it passes a sound file of the
// page count expected and names what is wrong with every other one, so that
// a cut that would not open never replaces anything.
class WrittenCheckTest : public QObject
{
    Q_OBJECT

private slots:
    void findsWhatIsWrong_data();
    void findsWhatIsWrong();
};

namespace {

class NoWatchdog : public ProgressReporter
{
public:
    void tick() override
    {
    }
};

} // namespace

void WrittenCheckTest::findsWhatIsWrong_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("pageCount");
    QTest::addColumn<QString>("problem"); // a part of the reason; empty for none

    const QByteArray sound = handmadepdf::plain({QStringLiteral("one"), QStringLiteral("two")});
    QTest::newRow("sound") << sound << 2 << "";
    QTest::newRow("a page short") << sound << 3 << "2 pages in it instead of 3";
    QTest::newRow("a page too many") << sound << 1 << "2 pages in it instead of 1";
    QTest::newRow("truncated") << sound.left(sound.size() / 2) << 2 << "cannot";
    QTest::newRow("empty") << QByteArray() << 1 << "cannot";
    QTest::newRow("no PDF") << QByteArray("just some text\n") << 1 << "cannot";
}

void WrittenCheckTest::findsWhatIsWrong()
{
    QFETCH(QByteArray, content);
    QFETCH(int, pageCount);
    QFETCH(QString, problem);
    QTemporaryFile file;
    QVERIFY(file.open());
    QCOMPARE(file.write(content), content.size());
    QVERIFY(file.flush());

    NoWatchdog progress;
    const WrittenPdfCheck check = checkWrittenPdf(file.handle(), pageCount, progress);
    if (problem.isEmpty())
        QCOMPARE(check.problem, QString());
    else
        QVERIFY2(check.problem.contains(problem), qPrintable(check.problem));
}

QTEST_GUILESS_MAIN(WrittenCheckTest)
#include "tst_written_check.moc"
