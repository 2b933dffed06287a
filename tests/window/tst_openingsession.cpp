#include "standinconverter.h"
#include "testfolder.h"

#include "converter/convertercommand.h"
#include "core/workspace.h"
#include "window/opendocument.h"
#include "window/openingsession.h"

#include <QSignalSpy>
#include <QTest>

// One opening's converter run without a window: what it announces, how it
// ends, what it tells, and that a cancelled one says nothing more. And the
// document's bookkeeping of which pages have arrived.
class OpeningSessionTest : public QObject
{
    Q_OBJECT

private slots:
    void endsInOneResult_data();
    void endsInOneResult();
    void cancelledSessionReportsNothing();
    void renderedPagesAreCountedOnce();
};

namespace {

// A converter that announces two pages, finishes them, writes `stderr` and
// exits with `code`.
QByteArray converterScript(const QByteArray &standardError, int code)
{
    return "#!/bin/sh\n"
           "printf 'pages 2\\nsize 1 60 80\\nsize 2 80 60\\npage 1\\npage 2\\n'\n"
           "printf '"
           + standardError + "' >&2\nexit " + QByteArray::number(code) + "\n";
}

// The converter in the test's folder, its working directory.
ConverterRun renderRun(const TestFolder &folder)
{
    return converter::renderRun(converter::rendoraName(), folder.filePath(QStringLiteral("in.pdf")),
                                workspace::pageFolder() + QStringLiteral("/text.xml"));
}

} // namespace

void OpeningSessionTest::endsInOneResult_data()
{
    QTest::addColumn<QByteArray>("standardError");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("notCuttable");

    QTest::newRow("all well") << QByteArray() << 0 << ""
                              << ""
                              << "";
    QTest::newRow("a blank page, viewed not cut")
        << QByteArray("rendora: warning: page 2 cannot be read\\nrendora: warning: the document can be viewed but "
                      "not cut: its page tree is damaged\\n")
        << 0 << ""
        << "Page 2 could not be read and is shown blank.\nThe document can be viewed but not cut: its page tree is "
           "damaged."
        << "its page tree is damaged";
    QTest::newRow("failed") << QByteArray("rendora: damaged PDF: in.pdf\\n") << 4 << "rendora: damaged PDF: in.pdf"
                            << ""
                            << "";
}

void OpeningSessionTest::endsInOneResult()
{
    QFETCH(QByteArray, standardError);
    QFETCH(int, code);
    TestFolder folder;
    QVERIFY(standin::install(folder.path(), converterScript(standardError, code)));
    OpeningSession session;
    QSignalSpy announced(&session, &OpeningSession::pagesAnnounced);
    QSignalSpy done(&session, &OpeningSession::pageDone);
    QSignalSpy finished(&session, &OpeningSession::finished);

    session.start(renderRun(folder));
    QVERIFY(session.isRunning());
    QTRY_COMPARE(finished.count(), 1);

    QVERIFY(!session.isRunning());
    QCOMPARE(announced.count(), 1);
    QCOMPARE(announced.first().first().value<QVector<QSize>>(), (QVector<QSize>{QSize(60, 80), QSize(80, 60)}));
    QCOMPARE(done.count(), 2);
    QTEST(session.result().failure, "failure");
    QTEST(session.result().notice, "notice");
    QTEST(session.result().notCuttable, "notCuttable");
    QTest::qWait(50);
    QCOMPARE(finished.count(), 1);
}

void OpeningSessionTest::cancelledSessionReportsNothing()
{
    TestFolder folder;
    QVERIFY(standin::install(folder.path(), "#!/bin/sh\nprintf 'pages 1\\nsize 1 60 80\\n'\nsleep 30\n"));
    OpeningSession session;
    QSignalSpy announced(&session, &OpeningSession::pagesAnnounced);
    QSignalSpy finished(&session, &OpeningSession::finished);
    session.start(renderRun(folder));
    QTRY_COMPARE(announced.count(), 1);

    session.cancel();
    QVERIFY(!session.isRunning());
    QTest::qWait(100);
    QCOMPARE(finished.count(), 0);

    // The next session runs as usual.
    QVERIFY(standin::install(folder.path(), converterScript(QByteArray(), 0)));
    session.start(renderRun(folder));
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(session.result().failure, QString());
}

void OpeningSessionTest::renderedPagesAreCountedOnce()
{
    OpenDocument document;
    document.open(QStringLiteral("/books/a.pdf"));
    QVERIFY(document.isRendered(3)); // no run: the pages on disk are the document's
    document.expectPages(3);
    QVERIFY(!document.isRendered(2));
    QVERIFY(document.markRendered(2));
    QVERIFY(!document.markRendered(2));
    QVERIFY(!document.markRendered(4));
    QVERIFY(!document.markRendered(0));
    QCOMPARE(document.renderedCount(), 1);
    QVERIFY(document.markRendered(1));
    QVERIFY(!document.allAnnouncedRendered());
    QVERIFY(document.markRendered(3));
    QVERIFY(document.allAnnouncedRendered());
    document.close();
    QVERIFY(!document.isOpen());
    QVERIFY(!document.pagesAnnounced());
}

QTEST_MAIN(OpeningSessionTest)
#include "tst_openingsession.moc"
