/*
 * Turns what a converter run wrote on standard error into text for the user. renderRemarks sorts
 * the warning-prefixed lines into blank pages and two reasons. openingNotice words those as
 * sentences, with pageList shortening runs of pages. cropRemarks keeps every non-empty line of a
 * crop run, and failureMessage and passwordProblem judge a failed run by its last non-empty line.
 */
#include "converter/converteroutput.h"

#include "contract/converterprotocol.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace converter {

namespace {

using converterprotocol::ExitCode;

const QString kWarningPrefix = converterprotocol::remarkPrefix();

QString tr(const char *text)
{
    return QCoreApplication::translate("converter", text);
}

// "16", "16 and 24", "3, 5 to 7, 9 and 10": three or more pages in a row
// read as a range.
QString pageList(const QVector<int> &pages)
{
    QStringList runs;
    for (int i = 0; i < pages.size();) {
        int last = i;
        while (last + 1 < pages.size() && pages[last + 1] == pages[last] + 1)
            ++last;
        // Only three or more consecutive pages become "a to b"; two in a row, as 1 and 2, stay
        // separate entries.
        if (last - i >= 2) {
            runs.append(tr("%1 to %2").arg(pages[i]).arg(pages[last]));
        } else {
            for (int page = i; page <= last; ++page)
                runs.append(QString::number(pages[page]));
        }
        i = last + 1;
    }
    if (runs.size() == 1)
        return runs.first();
    // The last run joins with "and" and the others with commas, so {1, 2} gives "1 and 2".
    const QString lastRun = runs.takeLast();
    return tr("%1 and %2").arg(runs.join(QStringLiteral(", ")), lastRun);
}

QString sentence(QString text)
{
    // Empty text stays empty, and text that already ends in a full stop gains no second one.
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text;
}

QString lastLine(const QString &text)
{
    // Trimming and skipping empty parts keep trailing blank lines from hiding the reason: "a\n  b
    // \n\n" gives "b".
    const QStringList lines = text.trimmed().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.last().trimmed();
}

} // namespace

RenderRemarks renderRemarks(const QString &standardError)
{
    RenderRemarks remarks;
    for (const QString &line : standardError.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString trimmed = line.trimmed();
        if (!trimmed.startsWith(kWarningPrefix))
            continue;
        const QString remark = trimmed.mid(kWarningPrefix.size());
        // The three kinds are tried in order and the first match wins; each blank-page remark adds
        // a page, while a later reason overwrites an earlier one of its kind.
        if (const std::optional<int> page = converterprotocol::kBlankPage.pageIn(remark))
            remarks.blankPages.append(*page);
        else if (const std::optional<QString> notCuttable = converterprotocol::kNotCuttable.reasonIn(remark))
            remarks.notCuttable = *notCuttable;
        else if (const std::optional<QString> shownFromCopy = converterprotocol::kShownFromCopy.reasonIn(remark))
            remarks.shownFromCopy = *shownFromCopy;
    }
    // Sorting and then erasing adjacent duplicates keeps the list ascending and unique: remarks
    // for pages 7, 3 and 7 give 3, 7.
    std::sort(remarks.blankPages.begin(), remarks.blankPages.end());
    remarks.blankPages.erase(std::unique(remarks.blankPages.begin(), remarks.blankPages.end()),
                             remarks.blankPages.end());
    return remarks;
}

QString openingNotice(const RenderRemarks &remarks)
{
    QStringList sentences;
    if (!remarks.shownFromCopy.isEmpty()) {
        sentences.append(sentence(tr("Reading this document went wrong (%1), so it is shown from a repaired copy "
                                     "without its form fields")
                                      .arg(remarks.shownFromCopy)));
    }
    if (remarks.blankPages.size() == 1) {
        sentences.append(tr("Page %1 could not be read and is shown blank.").arg(remarks.blankPages.first()));
    } else if (!remarks.blankPages.isEmpty()) {
        sentences.append(tr("Pages %1 could not be read and are shown blank.").arg(pageList(remarks.blankPages)));
    }
    if (!remarks.notCuttable.isEmpty())
        sentences.append(sentence(tr("The document can be viewed but not cut: %1").arg(remarks.notCuttable)));
    // One sentence a line, the repaired copy first, then the blank pages, then not cuttable; with
    // nothing to tell the list is empty and so is the result.
    return sentences.join(QLatin1Char('\n'));
}

QStringList cropRemarks(const QString &standardError)
{
    const QString programPrefix = converterprotocol::linePrefix();
    QStringList remarks;
    for (const QString &line : standardError.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QString remark = line.trimmed();
        if (remark.startsWith(kWarningPrefix))
            remark = remark.mid(kWarningPrefix.size());
        else if (remark.startsWith(programPrefix))
            remark = remark.mid(programPrefix.size());
        // A line that was only a prefix is dropped; otherwise its first letter is raised, so "page
        // 3 empty" becomes "Page 3 empty.".
        if (!remark.isEmpty())
            remarks.append(sentence(remark.left(1).toUpper() + remark.mid(1)));
    }
    return remarks;
}

QString failureMessage(int exitCode, const QString &standardError)
{
    const QString line = lastLine(standardError);
    QString meaning;
    // The box file is the window's own plan: a line of it that the converter
    // refuses, a page the document does not have or a piece with nothing of
    // its page, means the document no longer reads as it did when the plan
    // was drawn on it.
    if (exitCode == int(ExitCode::BadBoxFile))
        meaning = tr("The pieces drawn do not fit the document as the converter reads it now. If the file has "
                     "changed since it was opened, open it again.");
    else if (exitCode == int(ExitCode::Crashed))
        meaning = tr("The PDF library crashed on this file, which is probably damaged.");
    else if (exitCode == int(ExitCode::TimedOut))
        meaning = tr("The PDF library stopped making progress on this file, which is probably damaged, "
                     "so the converter gave up.");
    // Without a reason line the exit-code meaning stands alone, or, for a code that has none here,
    // a generic text naming the code.
    if (line.isEmpty())
        return meaning.isEmpty() ? tr("The converter failed with exit code %1.").arg(exitCode) : meaning;
    return meaning.isEmpty() ? line : meaning + QLatin1Char('\n') + line;
}

converterprotocol::PasswordProblem passwordProblem(const QString &standardError)
{
    // Judged by the same last non-empty line that failureMessage shows.
    return converterprotocol::passwordProblemIn(lastLine(standardError));
}

} // namespace converter
