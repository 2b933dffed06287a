/*
 * Builds PDF test fixtures in three steps. QPdfWriter draws each page with one word centred in
 * each quarter. qpdf then reopens the file to shift boxes, set /Rotate or lift attributes into the
 * page tree. Finally it rewrites the file in a chosen layout: object streams, a misplaced
 * startxref, or encryption. Each step returns an empty QString on success or a message, and
 * makeQuarterPdf stops at the first message. Other helpers run qpdf --check and the converter as
 * child processes, format box numbers, and read a page's words through poppler.
 */
#include "cropfixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTextStream>

#include <poppler-qt6.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>

namespace {

void drawQuarterWords(QPainter &painter, const PageSpec &page)
{
    // page.words must hold at least four entries, taken in the order of quarters: top-left,
    // top-right, bottom-left, bottom-right.
    const double w = page.size.width() / 2;
    const double h = page.size.height() / 2;
    const QRectF quarters[] = {{0, 0, w, h}, {w, 0, w, h}, {0, h, w, h}, {w, h, w, h}};
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
    for (int i = 0; i < 4; ++i)
        painter.drawText(quarters[i], Qt::AlignCenter, page.words.at(i));
}

QString drawPages(const QString &path, const QVector<PageSpec> &pages, const QString &title)
{
    QPdfWriter writer(path);
    writer.setResolution(72); // painter units are points
    writer.setTitle(title);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // The first page's size must be set before painter.begin(); each later size is set just before
    // newPage() so that the new page takes it.
    writer.setPageSize(QPageSize(pages.first().size, QPageSize::Point));
    QPainter painter;
    if (!painter.begin(&writer))
        return QStringLiteral("QPdfWriter cannot write %1").arg(path);
    for (int i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            writer.setPageSize(QPageSize(pages.at(i).size, QPageSize::Point));
            writer.newPage();
        }
        drawQuarterWords(painter, pages.at(i));
    }
    painter.end();
    return QString();
}

// qpdf's Rectangle takes lower-left x, lower-left y, upper-right x, upper-right y.
QPDFObjectHandle rectangle(double left, double bottom, double right, double top)
{
    return QPDFObjectHandle::newFromRectangle(QPDFObjectHandle::Rectangle(left, bottom, right, top));
}

void moveToPageTree(QPDFObjectHandle page, QPDFObjectHandle tree)
{
    // These are inheritable page attributes, so removing them from the page and putting them on
    // the /Pages root makes the page inherit them; when several pages do this, the later page's
    // values replace the earlier ones on the tree.
    for (const char *key : {"/MediaBox", "/CropBox", "/Rotate", "/Resources"}) {
        if (page.hasKey(key)) {
            tree.replaceKey(key, page.getKey(key));
            page.removeKey(key);
        }
    }
}

void adjustPage(QPDF &pdf, QPDFPageObjectHelper page, const PageSpec &layout)
{
    QPDFObjectHandle dict = page.getObjectHandle();
    if (layout.offset) {
        // The cm numbers in the stream must equal dx and dy. Wrapping the old content in q ... Q
        // shifts every drawing by them, so the crop box lands on the shifted page. For 612x792 the
        // media box is [17.5 23.25 674.5 860.25] and the crop box is [37.5 53.25 649.5 845.25].
        const double dx = 37.5, dy = 53.25;
        page.addPageContents(QPDFObjectHandle::newStream(&pdf, "q 1 0 0 1 37.5 53.25 cm\n"), true);
        page.addPageContents(QPDFObjectHandle::newStream(&pdf, "\nQ\n"), false);
        const double w = layout.size.width(), h = layout.size.height();
        dict.replaceKey("/MediaBox", rectangle(dx - 20, dy - 30, dx + w + 25, dy + h + 15));
        dict.replaceKey("/CropBox", rectangle(dx, dy, dx + w, dy + h));
    }
    if (layout.rotate != 0)
        dict.replaceKey("/Rotate", QPDFObjectHandle::newInteger(layout.rotate));
    // Runs after the box and /Rotate changes so the values lifted to the tree include them.
    if (layout.inherited)
        moveToPageTree(dict, pdf.getRoot().getKey("/Pages"));
}

QString adjustPages(const QString &path, const QVector<PageSpec> &pages)
{
    // qpdf cannot write over the file it reads, so the result goes to a sibling file first.
    const QString adjusted = path + QStringLiteral(".adjusted");
    try {
        QPDF pdf;
        pdf.processFile(QFile::encodeName(path).constData());
        std::vector<QPDFObjectHandle> all = pdf.getAllPages();
        // Adjustments are paired with specs by index, so the counts must match.
        if (int(all.size()) != pages.size())
            return QStringLiteral("QPdfWriter wrote %1 pages, not %2").arg(all.size()).arg(pages.size());
        for (int i = 0; i < pages.size(); ++i)
            adjustPage(pdf, QPDFPageObjectHelper(all[size_t(i)]), pages.at(i));
        const QByteArray adjustedName = QFile::encodeName(adjusted);
        QPDFWriter writer(pdf, adjustedName.constData());
        writer.write();
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    }
    // The original is removed only after the write succeeded; QFile::rename fails when the target
    // exists.
    QFile::remove(path);
    return QFile::rename(adjusted, path) ? QString() : QStringLiteral("cannot rename %1").arg(adjusted);
}

// Turns revision 3 of the security handler into 4 while its version stays 2:
// qpdf computes the same key for both, poppler refuses the pair.
QString mismatchRevision(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return file.errorString();
    QByteArray content = file.readAll();
    // In "/R 3 " the digit is at offset 3, so the replacement keeps the file length and the xref
    // offsets stay valid without truncating.
    const qsizetype revision = content.indexOf("/R 3 ");
    if (revision < 0)
        return QStringLiteral("no revision 3 in %1").arg(path);
    content[revision + 3] = '4';
    file.seek(0);
    return file.write(content) == content.size() ? QString() : file.errorString();
}

} // namespace

bool isAppendedTo(FileLayout layout)
{
    // Only these two layouts keep their bytes; the other three are rewritten whole.
    return layout == FileLayout::ClassicTable || layout == FileLayout::XrefStream;
}

const char *layoutName(FileLayout layout)
{
    switch (layout) {
    case FileLayout::ClassicTable:
        return "xref table";
    case FileLayout::XrefStream:
        return "xref stream";
    case FileLayout::NeedsRepair:
        return "needs repair";
    case FileLayout::EmptyPassword:
        return "empty password";
    case FileLayout::UnreadableEncryption:
        return "encryption viewers cannot read";
    }
    // Reached only for a value outside the enumerators.
    return "";
}

QString makeQuarterPdf(const QString &path, const QVector<PageSpec> &pages, const QString &title, FileLayout layout)
{
    QString error = drawPages(path, pages, title);
    if (error.isEmpty())
        error = adjustPages(path, pages);
    return error.isEmpty() ? applyLayout(path, layout) : error;
}

QString applyLayout(const QString &path, FileLayout layout)
{
    // The file from adjustPages already has a classic table, so nothing is done.
    if (layout == FileLayout::ClassicTable)
        return QString();
    QFile file(path);
    if (layout == FileLayout::NeedsRepair) {
        if (!file.open(QIODevice::ReadWrite))
            return file.errorString();
        QByteArray content = file.readAll();
        // 10 is the length of "startxref\n". Adding 7 to the offset points past "xref" into the
        // table, so a startxref of 1234 becomes 1241.
        const qsizetype keyword = content.lastIndexOf("startxref\n");
        const qsizetype end = content.indexOf('\n', keyword + 10);
        if (keyword < 0 || end < 0)
            return QStringLiteral("no startxref in %1").arg(path);
        const qsizetype start = keyword + 10;
        const long long offset = content.mid(start, end - start).toLongLong();
        content.replace(start, end - start, QByteArray::number(offset + 7));
        // The new number may have more digits than the old, so the file is emptied and rewritten
        // whole.
        file.resize(0);
        file.seek(0);
        return file.write(content) == content.size() ? QString() : file.errorString();
    }
    const QString rewritten = path + QStringLiteral(".layout");
    try {
        QPDF pdf;
        pdf.processFile(QFile::encodeName(path).constData());
        const QByteArray rewrittenName = QFile::encodeName(rewritten);
        QPDFWriter writer(pdf, rewrittenName.constData());
        // Object streams require a cross-reference stream, so qpdf writes one. EmptyPassword uses
        // AES-256 (R6); the remaining layout gets RC4 (R3), and mismatchRevision edits its /R
        // afterwards.
        if (layout == FileLayout::XrefStream)
            writer.setObjectStreamMode(qpdf_o_generate);
        else if (layout == FileLayout::EmptyPassword)
            writer.setR6EncryptionParameters("", "owner", true, true, true, true, true, true, qpdf_r3p_full, true);
        else
            writer.setR3EncryptionParametersInsecure("", "owner", true, true, true, true, true, true, qpdf_r3p_full);
        writer.write();
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    }
    QFile::remove(path);
    if (!QFile::rename(rewritten, path))
        return QStringLiteral("cannot rename %1").arg(rewritten);
    return layout == FileLayout::UnreadableEncryption ? mismatchRevision(path) : QString();
}

QString qpdfCheckProblems(const QString &path)
{
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    // A failure to start also ends up here, with errorString saying why.
    if (!qpdf.waitForFinished(60000))
        return QStringLiteral("qpdf --check did not run: %1").arg(qpdf.errorString());
    // Exit code 0: no errors or warnings (2: errors, 3: warnings only).
    if (qpdf.exitStatus() == QProcess::NormalExit && qpdf.exitCode() == 0)
        return QString();
    // Both channels are joined so that every message qpdf printed is reported.
    return QString::fromLocal8Bit(qpdf.readAllStandardOutput() + qpdf.readAllStandardError());
}

QString boxNumber(double points)
{
    QString text;
    // QTextStream's default precision of six significant digits applied to a float; for example
    // 37.5 gives "37.5".
    QTextStream(&text) << float(points);
    return text;
}

QString converterPath()
{
    // TESSERA_BIN_DIR is a string macro defined at build time and joined to the literal.
    return QStringLiteral(TESSERA_BIN_DIR "/rendora");
}

ConverterRun runConverter(const QStringList &arguments, int timeoutMs, const QByteArray &standardInput)
{
    QProcess process;
    process.start(converterPath(), arguments);
    // The input is written before waiting, and closing the channel gives the child end-of-file.
    process.write(standardInput);
    process.closeWriteChannel();
    ConverterRun run;
    run.finished = process.waitForFinished(timeoutMs);
    // After a timeout the child is killed and waited for so it does not outlive the test; its exit
    // status then reports a crash.
    if (!run.finished) {
        process.kill();
        process.waitForFinished();
    }
    // -1 marks a crash or a kill, since exitCode() is meaningful only after a normal exit.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.standardError = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

QString protectPdf(const QString &path, const Protection &protection)
{
    const QString rewritten = path + QStringLiteral(".locked");
    try {
        QPDF pdf;
        pdf.processFile(QFile::encodeName(path).constData());
        const QByteArray rewrittenName = QFile::encodeName(rewritten);
        QPDFWriter writer(pdf, rewrittenName.constData());
        const char *user = protection.user.constData();
        const char *owner = protection.owner.constData();
        // Printing is either fully allowed or denied; the other permissions are all granted.
        const qpdf_r3_print_e print = protection.printing ? qpdf_r3p_full : qpdf_r3p_none;
        switch (protection.method) {
        case Protection::Method::Rc4_128:
            writer.setR3EncryptionParametersInsecure(user, owner, true, true, true, true, true, true, print);
            break;
        case Protection::Method::Aes128:
            // The last argument makes qpdf use AES rather than RC4 for revision 4.
            writer.setR4EncryptionParametersInsecure(user, owner, true, true, true, true, true, true, print, true,
                                                     true);
            break;
        case Protection::Method::Aes256:
            writer.setR6EncryptionParameters(user, owner, true, true, true, true, true, true, print, true);
            break;
        }
        writer.write();
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    }
    QFile::remove(path);
    return QFile::rename(rewritten, path) ? QString() : QStringLiteral("cannot rename %1").arg(rewritten);
}

QString wordsOn(const Poppler::Page &page)
{
    QStringList words;
    // textList() returns owned boxes in poppler's reading order; only their text is kept.
    for (const std::unique_ptr<Poppler::TextBox> &box : page.textList())
        words.append(box->text());
    return words.join(QLatin1Char(' '));
}
