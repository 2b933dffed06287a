/*
 * Turns the options into the crop-box text in a fixed order: a --plan file is read first, then the
 * document is opened through DocumentPages, and then either planCutBy lays the saved plan over the
 * pages or planCut plans from the options, asking the pages for suggestions and content only when
 * it needs them. Each failure returns at once with its exit code, so boxText is set only on
 * success.
 */
#include "tesseracut/documentplan.h"

#include "cutting/planfile.h"
#include "rendora/run/exitcodes.h"
#include "rendora/run/guardedrun.h"
#include "tesseracut/cutplanning.h"
#include "tesseracut/documentpages.h"

namespace {

// What a script should know of a plan drawn on another number of pages: it
// may be the wrong plan for the document.
void tellPagesOutsidePlan(int planPages, int pageCount)
{
    // Equal counts say nothing; a 3-page plan on a 5-page document warns that the last 2 stay
    // whole.
    if (planPages < pageCount)
        warn(QStringLiteral("the plan has %1 page(s) and the document %2: the last %3 stay whole")
                 .arg(planPages)
                 .arg(pageCount)
                 .arg(pageCount - planPages));
    else if (planPages > pageCount)
        warn(QStringLiteral("the plan has %1 page(s) and the document %2: the plan's last %3 are not used")
                 .arg(planPages)
                 .arg(pageCount)
                 .arg(planPages - pageCount));
}

} // namespace

int planDocument(const CutOptions &options, ProgressReporter &progress, const PagePlanned &pagePlanned,
                 QByteArray &boxText)
{
    planfile::ReadResult saved;
    // The plan file is read before the document is opened, so a bad --plan fails as a usage error
    // without the document being read.
    if (!options.planPath.isEmpty()) {
        saved = planfile::readFile(options.planPath);
        if (!saved.error.isEmpty())
            return fail(ExitCode::Usage, QStringLiteral("--plan %1: %2").arg(options.planPath, saved.error));
    }

    DocumentPages pages;
    if (const int code = pages.open(options.input, progress))
        return code;
    const int pageCount = int(pages.imageSizes().size());
    // Counts the pages planned so far; the callback increments it before reporting, so the first
    // report is 1.
    int planned = 0;
    PlannedCut plan;
    if (!options.planPath.isEmpty()) {
        plan = planCutBy(saved.plan, pages.imageSizes());
        // Only a warning: a plan with the wrong page count still cuts, unless planCutBy itself
        // returned an error.
        tellPagesOutsidePlan(int(saved.plan.pages.size()), pageCount);
    } else {
        // Both readers capture the local pages by reference, which stays alive for the whole
        // planCut call.
        const PageReadings readings{[&pages](int index) { return pages.suggestion(index); },
                                    [&pages](int index) { return pages.content(index); }};
        plan = planCut(options, pages.imageSizes(), readings, [&](int) {
            progress.tick();
            pagePlanned(++planned, pageCount);
        });
    }
    if (!plan.error.isEmpty())
        return fail(plan.nothingLeft ? ExitCode::NoPieces : ExitCode::Usage, plan.error);
    boxText = plan.boxText;
    return toInt(ExitCode::Ok);
}
