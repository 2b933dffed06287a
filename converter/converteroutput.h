#pragma once

#include "contract/converterprotocol.h"

#include <QString>
#include <QVector>

// What the editor reads from a converter run besides its files: the reason
// line of a failed run and the remarks ("rendora: warning: ...") of a render
// run that did its work, turned into words for the user.
namespace converter {

// The remarks of a render run that matter to the user.
struct RenderRemarks
{
    QVector<int> blankPages; // pages the converter could not read, shown blank; ascending
    QString notCuttable;     // why the document can be viewed but not cut; empty when it can be cut
    QString shownFromCopy;   // why the pages come from a repaired copy; empty when they do not
};

RenderRemarks renderRemarks(const QString &standardError);

// The one message that tells the user all of it, as sentences; empty when
// there is nothing to tell. Page lists read "Pages 16 and 24", runs of pages
// "Pages 8 to 30".
QString openingNotice(const RenderRemarks &remarks);

// What a crop run that did its work said on standard error, one remark a
// line without the program's name, as sentences: nothing the converter says
// is kept from the user who asked for the cut.
QStringList cropRemarks(const QString &standardError);

// Why a run failed, for the user: the converter's last reason line, preceded
// by what its exit code means where the line alone would not say it (a piece
// of the plan that does not fit the document, the converter's work crashed,
// or stopped making progress and was given up).
QString failureMessage(int exitCode, const QString &standardError);

// Whether a failed run ended for want of the right password, and which way,
// by its reason line: the editor then asks for one instead of showing the
// failure.
converterprotocol::PasswordProblem passwordProblem(const QString &standardError);

} // namespace converter
