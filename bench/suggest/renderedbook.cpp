/*
 * Builds the benchmark's two rendered books in a work folder. The typeset PDF from testbook is
 * rendered by the converter into "text". Each rendered page image is then aged by
 * testbook::scanned, written into an image-only PDF, and rendered again into "scan". The second
 * pass reads the first pass's PNGs, so the text render must succeed first; any failed step is
 * reported on standard error and yields nullopt.
 */
#include "renderedbook.h"

#include <QDir>
#include <QImage>
#include <QProcess>

#include <cstdio>

namespace renderedbook {

bool render(const QString &converter, const QString &pdf, const QString &folder)
{
    QDir().mkpath(folder);
    QProcess run;
    run.setStandardOutputFile(QProcess::nullDevice());
    run.start(converter, {QStringLiteral("-htmlformat"), pdf, folder + QStringLiteral("/text.xml")});
    // Waits with no time limit; a crash, a nonzero exit code or a program that never starts all
    // count as failure.
    return run.waitForFinished(-1) && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
}

QString pageFile(const QString &folder, int page, const char *suffix)
{
    // Page 7 with "png" gives "text_pg_0007.png": the number is zero-padded to four digits.
    return folder + QStringLiteral("/text_pg_%1.%2").arg(page, 4, 10, QLatin1Char('0')).arg(QLatin1String(suffix));
}

std::optional<Folders> make(const QString &converter, const QString &workFolder, const QList<testbook::PagePlan> &plans,
                            quint32 seed, const char *bench)
{
    const QDir work(workFolder);
    const Folders folders{work.filePath(QStringLiteral("text")), work.filePath(QStringLiteral("scan"))};
    const QString textPdf = work.filePath(QStringLiteral("book.pdf"));
    if (!testbook::writePdf(textPdf, plans, seed) || !render(converter, textPdf, folders.text)) {
        std::fprintf(stderr, "%s: the text book could not be made or rendered\n", bench);
        return std::nullopt;
    }
    QList<QImage> scans;
    for (int i = 0; i < plans.size(); ++i)
        scans.append(testbook::scanned(QImage(pageFile(folders.text, i + 1, "png")), plans[i], seed + i));
    const QString scanPdf = work.filePath(QStringLiteral("scan.pdf"));
    if (!testbook::writeScanPdf(scanPdf, scans, plans) || !render(converter, scanPdf, folders.scan)) {
        std::fprintf(stderr, "%s: the scanned book could not be made or rendered\n", bench);
        return std::nullopt;
    }
    return folders;
}

} // namespace renderedbook
