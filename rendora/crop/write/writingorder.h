#pragma once

#include <QString>

#include <functional>
#include <optional>

// The two ways a cut is written, in the order they are tried: appended to the
// source as an incremental update where the source can take one; else, or
// when what was appended does not read back, the output emptied and the
// document written anew, which must read back in turn. The steps are the
// caller's; which runs when, and what counts as success, is decided here.
struct CutWritingSteps
{
    // Nothing when the source takes no update after all; else the exit code.
    std::function<std::optional<int>()> appendUpdate;
    // Whether the appended update reads back as the cut it should be.
    std::function<bool()> updateReadsBack;
    // Empties the output for the rewrite; false when it cannot.
    std::function<bool()> emptyOutput;
    // The exit code of writing the document anew.
    std::function<int()> rewrite;
    // Why the rewritten document does not read back; empty when it does.
    std::function<QString()> rewriteProblem;
};

// The exit code of the whole writing; a failure's reason is printed.
int writeInOrder(bool tryUpdate, const CutWritingSteps &steps, const QString &outPath);
