#pragma once

#include <QString>

#include <functional>
#include <optional>

// The two ways a cut is written, in the order they are tried: from the
// source's objects as text where the source can take an incremental update
// (appended to it as one, or as a new file of the objects the cut uses when
// it leaves out pages); else, or when that does not read back, the output
// emptied and the document written anew by qpdf, which must read back in
// turn. The steps are the
// caller's; which runs when, and what counts as success, is decided here.
struct CutWritingSteps
{
    // Nothing when the source takes no update after all; else the exit code.
    std::function<std::optional<int>()> appendUpdate;
    // Whether what it wrote reads back as the cut it should be.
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
