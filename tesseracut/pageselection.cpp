/*
 * Checks a --pages value in two steps: parse accepts the words all, odd and even or a list in a
 * strict syntax, checking each item on its own, and resolve later uses the page count to turn the
 * selection into sorted page numbers, each listed once. Only resolve can check pages against the
 * end of the document.
 */
#include "tesseracut/pageselection.h"

#include "cutting/pagelayouts.h"
#include "cutting/pagerange.h"

#include <QRegularExpression>

#include <algorithm>

namespace pageselection {

PageSelection parse(const QString &pages, QString *error)
{
    error->clear();
    // Trimmed and lowercased, so " ODD " reads as odd; List keeps this lowered form.
    const QString word = pages.trimmed().toLower();
    if (word == QLatin1String("all"))
        return {PageSelection::Kind::All, QString()};
    if (word == QLatin1String("odd"))
        return {PageSelection::Kind::Odd, QString()};
    if (word == QLatin1String("even"))
        return {PageSelection::Kind::Even, QString()};
    // Stricter than the dialog, which lets empty items and reversed ranges
    // pass without a word: in a script they are slips to report.
    static const QRegularExpression list(QStringLiteral(R"(^\d+(-\d+)?(,\d+(-\d+)?)*$)"));
    // Only digits, commas and single hyphens pass, so "1,3,5-7" is accepted but "1,,3", "5-" and
    // "1-2-3" are not, and each item below splits into one or two ends.
    if (!list.match(word).hasMatch()) {
        *error = QStringLiteral("--pages %1: not \"all\", \"odd\", \"even\" or a list such as 1,3,5-7").arg(pages);
        return {};
    }
    for (const QString &item : word.split(QLatin1Char(','))) {
        const QStringList ends = item.split(QLatin1Char('-'));
        const qint64 first = pagerange::pageNumber(ends.first());
        const qint64 last = pagerange::pageNumber(ends.last());
        // An end that pageNumber reads as 0, as in "0-3", is refused.
        if (first == 0 || last == 0) {
            *error = QStringLiteral("--pages %1: pages are numbered from 1").arg(pages);
            return {};
        }
        // A single page has the same first and last end, so only a range such as "7-5" can fail
        // here.
        if (ends.size() == 2 && first > last) {
            *error = QStringLiteral("--pages %1: the range %2 runs backwards").arg(pages, item);
            return {};
        }
    }
    return {PageSelection::Kind::List, word};
}

QVector<int> resolve(const PageSelection &selection, int pageCount, QString *error)
{
    error->clear();
    QVector<int> pages;
    switch (selection.kind) {
    case PageSelection::Kind::All:
        pages = pagelayouts::selectedPages(0, pageCount);
        break;
    case PageSelection::Kind::Even:
        pages = pagelayouts::selectedPages(1, pageCount);
        break;
    case PageSelection::Kind::Odd:
        pages = pagelayouts::selectedPages(2, pageCount);
        break;
    case PageSelection::Kind::List: {
        const pagerange::Result listed = pagerange::parse(selection.list, pageCount);
        // Any listed page past the end fails the whole list, so "9" on a 5-page document is an
        // error.
        if (listed.invalid > 0) {
            *error = QStringLiteral("--pages %1: the document has %2 page(s)").arg(selection.list).arg(pageCount);
            return {};
        }
        pages = listed.pages;
        // Sorted and deduplicated, so "3,1-3" gives 1, 2, 3.
        std::sort(pages.begin(), pages.end());
        pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
        break;
    }
    }
    // Also reached by a document with no pages; the empty list is returned along with the error.
    if (pages.isEmpty())
        *error = QStringLiteral("--pages: no page of the document's %1 is chosen").arg(pageCount);
    return pages;
}

} // namespace pageselection
