#include "rendora/crop/cropjob.h"

#include "rendora/crop/plan/boxfile.h"
#include "rendora/crop/write/cutdocument.h"
#include "rendora/run/exitcodes.h"
#include "rendora/run/guardedrun.h"
#include "rendora/run/pdfinput.h"

#include <QFileInfo>
#include <QSaveFile>

int runCrop(const QString &boxPath, const QString &pdfPath, const QString &outPath)
{
    if (!QFileInfo(boxPath).isFile())
        return fail(ExitCode::FileNotFound, QStringLiteral("file not found: %1").arg(boxPath));
    const BoxFile boxes = readBoxFile(boxPath);
    if (!boxes.error.isEmpty())
        return fail(ExitCode::BadBoxFile, boxes.error);
    if (const int code = checkPdfInput(pdfPath))
        return code;

    // Opened before the long work so that an unwritable folder is reported at
    // once. QSaveFile writes beside OUT and renames only on commit(), so IN
    // (even when OUT is IN) and an earlier OUT stay whole if anything fails.
    QSaveFile out(outPath);
    if (!out.open(QIODevice::WriteOnly))
        return fail(ExitCode::CannotWrite, QStringLiteral("cannot write %1: %2").arg(outPath, out.errorString()));

    const int outHandle = out.handle();
    const int code = runGuarded(QStringLiteral("reading %1").arg(pdfPath), [&](ProgressReporter &progress) {
        return writeCutDocument(boxes.lines, pdfPath, outHandle, outPath, progress);
    });
    if (code != toInt(ExitCode::Ok)) {
        out.cancelWriting();
        return code;
    }
    if (!out.commit())
        return fail(ExitCode::CannotWrite, QStringLiteral("cannot write %1: %2").arg(outPath, out.errorString()));
    return code;
}
