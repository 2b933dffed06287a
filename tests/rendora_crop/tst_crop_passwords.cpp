// A document locked by a password is shown and cut when the run is given the
// password on standard input, and the cut is locked as the source was: the
// same handler, the same two passwords and the same permissions. A missing or
// wrong password ends either run with one line that says which.

#include "cropfixtures.h"

#include "contract/converterprotocol.h"
#include "rendora/run/exitcodes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <poppler-qt6.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>

#include <memory>

namespace {

using Method = Protection::Method;

// Left and right half of page 0, then the whole of page 1.
const char kPieces[] = "0 0 0 306 792 \n0 306 0 306 792 \n1 0 0 612 792 \n";
// The words the fixture places on each page; the cut checks expect apple and cherry on the first
// cut page and berry and damson on the second, so these sit in the left and right halves.
const QStringList kWords = {"apple", "berry", "cherry", "damson"};

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // Succeeds only when the file opens for writing and every byte is written; a short write
    // counts as failure.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// The arguments of a run, after -password-stdin when there is a password to
// give, and what goes on its standard input.
QStringList withPassword(const QByteArray &password, const QStringList &run)
{
    // An empty password adds no option at all, so the owner-only row and the no-password rows run
    // as if nothing was given; otherwise the option goes before the run's own arguments.
    return password.isEmpty() ? run : QStringList{converterprotocol::kPasswordOption} + run;
}

QByteArray inputFor(const QByteArray &password)
{
    // Kept in step with withPassword: standard input carries a password line exactly when the
    // option is present, and is empty otherwise.
    return password.isEmpty() ? QByteArray() : converterprotocol::passwordLine(password);
}

// How qpdf finds a file locked, opened with password.
struct LockSeen
{
    // Stays zero unless isEncrypted fills it in, which is why the test treats a revision above
    // zero as proof that a file is locked.
    int revision = 0;
    int permissions = 0;
    int version = 0;
    // Only the stream method is kept; the string and file methods are read into locals and
    // dropped.
    QPDF::encryption_method_e streams = QPDF::e_none;
    bool userMatched = false;
    bool ownerMatched = false;
};

LockSeen lockOf(const QString &path, const QByteArray &password)
{
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    // qpdf throws here when the password opens the file as neither user nor owner, so callers pass
    // a password known to fit.
    pdf.processFile(QFile::encodeName(path).constData(), password.constData());
    LockSeen seen;
    QPDF::encryption_method_e strings = QPDF::e_none, files = QPDF::e_none;
    pdf.isEncrypted(seen.revision, seen.permissions, seen.version, seen.streams, strings, files);
    // The test reads the user match after opening with the user password and the owner match after
    // opening with the owner password.
    seen.userMatched = pdf.userPasswordMatched();
    seen.ownerMatched = pdf.ownerPasswordMatched();
    return seen;
}

bool opensWithoutPassword(const QString &path)
{
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        // With no password qpdf tries the empty one; a password error means the file is locked,
        // and any other error is rethrown so a broken file fails the test instead of passing as
        // locked.
        pdf.processFile(QFile::encodeName(path).constData());
        return true;
    } catch (const QPDFExc &e) {
        if (e.getErrorCode() == qpdf_e_password)
            return false;
        throw;
    }
}

} // namespace

class CropPasswordsTest : public QObject
{
    Q_OBJECT

private slots:
    void lockedDocumentIsShownAndCutLocked_data();
    void lockedDocumentIsShownAndCutLocked();
    void missingOrWrongPasswordIsNamed_data();
    void missingOrWrongPasswordIsNamed();
};

// Covers RC4 128, AES 128 and AES 256; the given password is the user one in two rows, the owner
// one in one row, and empty in the last, where only an owner password exists; printing is the
// permission set on the source.
void CropPasswordsTest::lockedDocumentIsShownAndCutLocked_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<QByteArray>("user");
    QTest::addColumn<QByteArray>("owner");
    QTest::addColumn<bool>("printing");
    QTest::addColumn<QByteArray>("given");

    QTest::newRow("RC4 128, user password")
        << int(Method::Rc4_128) << QByteArray("rc4 user") << QByteArray("rc4 owner") << true << QByteArray("rc4 user");
    QTest::newRow("AES 128, owner password given")
        << int(Method::Aes128) << QByteArray("aes user") << QByteArray("aes owner") << false << QByteArray("aes owner");
    QTest::newRow("AES 256, user password beyond ASCII")
        << int(Method::Aes256) << QByteArray("pässwörd 256") << QByteArray("owner 256") << false
        << QByteArray("pässwörd 256");
    // Opens without a password; the owner's restrictions stay on the cut.
    QTest::newRow("AES 256, owner restrictions only")
        << int(Method::Aes256) << QByteArray() << QByteArray("owner only") << false << QByteArray();
}

void CropPasswordsTest::lockedDocumentIsShownAndCutLocked()
{
    QFETCH(int, method);
    QFETCH(QByteArray, user);
    QFETCH(QByteArray, owner);
    QFETCH(bool, printing);
    QFETCH(QByteArray, given);
    QTemporaryDir temporary;
    const QDir dir(temporary.path());
    const QString in = dir.filePath("locked.pdf"), out = dir.filePath("cut.pdf"), box = dir.filePath("box.txt");
    // Two letter pages of 612 by 792 points; the pieces split page 0 at x 306 into two halves and
    // keep page 1 whole, giving a three-page cut.
    const PageSpec letter{QSizeF(612, 792), 0, false, false, kWords};
    QCOMPARE(makeQuarterPdf(in, {letter, letter}), QString());
    QCOMPARE(protectPdf(in, {Method(method), user, owner, printing}), QString());
    QVERIFY(writeFile(box, kPieces));

    const ConverterRun render
        = runConverter(withPassword(given, {"-htmlformat", in, dir.filePath("text.xml")}), 60000, inputFor(given));
    QVERIFY2(render.finished && render.exitCode == 0, qPrintable(render.standardError));
    QCOMPARE(render.standardError, QString()); // shown, and cuttable as shown
    QVERIFY(QFile::exists(dir.filePath(converterprotocol::pageImageFile(2))));

    const ConverterRun crop = runConverter(withPassword(given, {"-crop", box, in, out}), 60000, inputFor(given));
    QVERIFY2(crop.finished && crop.exitCode == 0, qPrintable(crop.standardError));

    // The source opens with the password the run was given, the cut with the user password; in the
    // owner-only row both are empty and still open.
    const LockSeen source = lockOf(in, given);
    const LockSeen cut = lockOf(out, user);
    // Guards the comparisons below, which would also agree if neither file were locked.
    QVERIFY(cut.revision > 0);
    QCOMPARE(cut.revision, source.revision);
    QCOMPARE(cut.version, source.version);
    QCOMPARE(cut.streams, source.streams);
    QCOMPARE(cut.permissions, source.permissions);
    QVERIFY(cut.userMatched);
    QVERIFY(lockOf(out, owner).ownerMatched);
    // Only the row with an empty user password yields a cut that opens with no password.
    QCOMPARE(opensWithoutPassword(out), user.isEmpty());

    const std::unique_ptr<Poppler::Document> locked = Poppler::Document::load(out);
    QVERIFY(locked);
    // Without a password Poppler reports the cut locked exactly when a user password was set.
    QCOMPARE(locked->isLocked(), !user.isEmpty());
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(out, QByteArray(), user);
    QVERIFY(document && !document->isLocked());
    QCOMPARE(document->numPages(), 3);
    // Page 0 of the cut is the left half of source page 0, so it holds the left-column words.
    QCOMPARE(wordsOn(*document->page(0)), QStringLiteral("apple cherry"));
    QCOMPARE(wordsOn(*document->page(1)), QStringLiteral("berry damson"));
    // The printing permission given to protectPdf must survive the cut.
    QCOMPARE(document->okToPrint(), printing);
}

void CropPasswordsTest::missingOrWrongPasswordIsNamed_data()
{
    QTest::addColumn<bool>("render");
    QTest::addColumn<QByteArray>("given");
    QTest::addColumn<QString>("problem");

    // Four rows: each kind of run once with no password and once with a wrong one.
    for (const bool render : {true, false}) {
        const char *run = render ? "render run, " : "crop run, ";
        QTest::newRow(QByteArray(run).append("none given").constData()) << render << QByteArray() << "needs a password";
        QTest::newRow(QByteArray(run).append("wrong one").constData())
            << render << QByteArray("not it") << "wrong password";
    }
}

void CropPasswordsTest::missingOrWrongPasswordIsNamed()
{
    QFETCH(bool, render);
    QFETCH(QByteArray, given);
    QFETCH(QString, problem);
    QTemporaryDir temporary;
    const QDir dir(temporary.path());
    const QString in = dir.filePath("locked.pdf"), out = dir.filePath("cut.pdf"), box = dir.filePath("box.txt");
    const PageSpec letter{QSizeF(612, 792), 0, false, false, kWords};
    QCOMPARE(makeQuarterPdf(in, {letter, letter}), QString());
    // The user password is always "right", so neither an empty nor a wrong given value opens the
    // file.
    QCOMPARE(protectPdf(in, {Method::Aes256, "right", "owner", true}), QString());
    QVERIFY(writeFile(box, kPieces));

    const QStringList arguments
        = render ? QStringList{"-htmlformat", in, dir.filePath("text.xml")} : QStringList{"-crop", box, in, out};
    const ConverterRun run = runConverter(withPassword(given, arguments), 60000, inputFor(given));
    QVERIFY(run.finished);
    // The run must end with the encrypted exit code, one line naming the input and the problem,
    // and neither output file left behind.
    QCOMPARE(run.exitCode, toInt(ExitCode::Encrypted));
    QCOMPARE(run.standardError, QStringLiteral("rendora: %1: %2\n").arg(in, problem));
    QVERIFY(!QFile::exists(out));
    QVERIFY(!QFile::exists(dir.filePath("text.xml")));
}

QTEST_MAIN(CropPasswordsTest)
#include "tst_crop_passwords.moc"
