#include "tesseracut/documentplan.h"

#include "rendora/run/exitcodes.h"
#include "rendora/run/guardedrun.h"
#include "tesseracut/cutplanning.h"
#include "tesseracut/documentpages.h"

int planDocument(const CutOptions &options, ProgressReporter &progress, const PagePlanned &pagePlanned,
                 QByteArray &boxText)
{
    DocumentPages pages;
    if (const int code = pages.open(options.input, progress))
        return code;
    const int pageCount = int(pages.imageSizes().size());
    int planned = 0;
    const PlannedCut plan = planCut(
        options, pages.imageSizes(), [&pages](int index) { return pages.suggestion(index); },
        [&](int) {
            progress.tick();
            pagePlanned(++planned, pageCount);
        });
    if (!plan.error.isEmpty())
        return fail(plan.nothingLeft ? ExitCode::NoPieces : ExitCode::Usage, plan.error);
    boxText = plan.boxText;
    return toInt(ExitCode::Ok);
}
