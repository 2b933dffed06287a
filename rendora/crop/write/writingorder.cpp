/*
 * Runs the caller's writing steps in order: when tryUpdate is set, an incremental update first; if
 * the source takes none, or what it wrote does not read back, the output is emptied and the
 * document rewritten, and the rewrite must read back in turn.
 */
#include "rendora/crop/write/writingorder.h"

#include "rendora/run/exitcodes.h"

int writeInOrder(bool tryUpdate, const CutWritingSteps &steps, const QString &outPath)
{
    if (tryUpdate) {
        const std::optional<int> code = steps.appendUpdate();
        // A failing exit code from the update is final; no rewrite is tried.
        if (code && *code != toInt(ExitCode::Ok))
            return *code;
        if (code && steps.updateReadsBack())
            return toInt(ExitCode::Ok);
        // Nothing of an update that does not read back may stay in front of
        // the rewrite.
        if (!steps.emptyOutput())
            return fail(ExitCode::CannotWrite, QStringLiteral("cannot write %1").arg(outPath));
    }
    // A nonzero code from the rewrite is returned before any read-back check.
    if (const int code = steps.rewrite())
        return code;
    const QString problem = steps.rewriteProblem();
    if (!problem.isEmpty())
        return fail(ExitCode::Failed, QStringLiteral("the cut PDF does not read back: %1").arg(problem));
    return toInt(ExitCode::Ok);
}
