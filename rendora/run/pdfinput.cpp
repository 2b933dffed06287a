/*
 * Checks the input path before any library opens it and, once libraries have failed, tells NotPdf
 * from Damaged. Each failed check prints its reason through fail and returns that code.
 */
#include "rendora/run/pdfinput.h"

#include "rendora/run/exitcodes.h"

#include <QFile>
#include <QFileInfo>

int checkPdfInput(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return fail(ExitCode::FileNotFound, QStringLiteral("file not found: %1").arg(path));
    if (!info.isFile())
        return fail(ExitCode::NotPdf, QStringLiteral("not a PDF (not a file): %1").arg(path));
    QFile file(path);
    // A file that exists but cannot be opened also gives FileNotFound, with Qt's error string.
    if (!file.open(QIODevice::ReadOnly))
        return fail(ExitCode::FileNotFound, QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    // Checked after opening, so a missing or unreadable file gets its own code first.
    if (file.size() == 0)
        return fail(ExitCode::NotPdf, QStringLiteral("not a PDF (empty file): %1").arg(path));
    return toInt(ExitCode::Ok);
}

bool startsLikePdf(const QString &path)
{
    // "%PDF-" may sit anywhere in the first 1024 bytes; a file that cannot be opened counts as not
    // starting like a PDF.
    QFile file(path);
    // Some producers put a few bytes of junk before the header.
    return file.open(QIODevice::ReadOnly) && file.read(1024).contains("%PDF-");
}

int unreadableInput(const QString &path, const QString &damagedReason)
{
    if (!startsLikePdf(path))
        return fail(ExitCode::NotPdf, QStringLiteral("not a PDF: %1").arg(path));
    return fail(ExitCode::Damaged, damagedReason);
}
