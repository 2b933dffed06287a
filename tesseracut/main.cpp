#include "rendora/crop/plan/boxfile.h"
#include "rendora/crop/write/cutdocument.h"
#include "rendora/run/documentpassword.h"
#include "rendora/run/exitcodes.h"
#include "rendora/run/guardedrun.h"
#include "rendora/run/pdfinput.h"
#include "rendora/run/programarguments.h"
#include "tesseracut/cutoptions.h"
#include "tesseracut/documentplan.h"
#include "tesseracut/givenpassword.h"

#include <QSaveFile>
#include <QStringList>

#include <cstdio>

namespace {

// Below this many pages a cut is over before anyone looks at the terminal.
constexpr int kPagesWorthProgress = 50;

void say(const QString &line)
{
    std::fprintf(stderr, "%s: %s\n", programName, line.toLocal8Bit().constData());
    std::fflush(stderr);
}

// The plan and the cut, both in the guarded child: poppler reads the pages,
// qpdf writes the pieces to `outHandle`.
int cut(const CutOptions &options, int outHandle, ProgressReporter &progress)
{
    bool showProgress = false;
    int lastTenth = 0;
    QByteArray boxText;
    const int code = planDocument(
        options, progress,
        [&](int planned, int pageCount) {
            showProgress = !options.quiet && pageCount > kPagesWorthProgress;
            const int tenth = planned * 10 / pageCount;
            if (showProgress && tenth > lastTenth) {
                lastTenth = tenth;
                say(QStringLiteral("planned %1 of %2 pages").arg(planned).arg(pageCount));
            }
        },
        boxText);
    if (code)
        return code;

    const BoxFile boxes = parseBoxFile(boxText);
    if (!boxes.error.isEmpty())
        return fail(ExitCode::Failed, boxes.error);
    if (showProgress)
        say(QStringLiteral("writing %1 pieces to %2").arg(boxes.lines.size()).arg(options.output));
    return writeCutDocument(boxes.lines, options.input, outHandle, options.output, progress);
}

} // namespace

int main(int argc, char **argv)
{
    programName = "tessera-cut";
    const ParsedOptions parsed = parseCutOptions(programArguments(argc, argv));
    const CutOptions &options = parsed.options;
    if (options.help) {
        std::fputs(usageText().toLocal8Bit().constData(), stdout);
        return toInt(ExitCode::Ok);
    }
    if (options.version) {
        std::printf("tessera-cut %s\n", TESSERA_VERSION);
        return toInt(ExitCode::Ok);
    }
    if (!parsed.error.isEmpty())
        return fail(ExitCode::Usage, parsed.error);
    QByteArray password;
    if (const QString error = readGivenPassword(options, &password); !error.isEmpty())
        return fail(ExitCode::Usage, error);
    // Set before the guarded child is made, which reads the document with it.
    setDocumentPassword(password);
    if (const int code = checkPdfInput(options.input))
        return code;

    // As in the converter's crop run: OUT is written beside itself and
    // renamed when whole, so IN (also when OUT is IN) and an earlier OUT stay
    // whole if anything fails.
    QSaveFile out(options.output);
    if (!out.open(QIODevice::WriteOnly))
        return fail(ExitCode::CannotWrite,
                    QStringLiteral("cannot write %1: %2").arg(options.output, out.errorString()));
    const int outHandle = out.handle();
    const int code = runGuarded(QStringLiteral("reading %1").arg(options.input),
                                [&](ProgressReporter &progress) { return cut(options, outHandle, progress); });
    if (code != toInt(ExitCode::Ok)) {
        out.cancelWriting();
        return code;
    }
    if (!out.commit())
        return fail(ExitCode::CannotWrite,
                    QStringLiteral("cannot write %1: %2").arg(options.output, out.errorString()));
    return code;
}
