#pragma once

#include <QString>
#include <QVector>

#include <limits>

// The page list typed into the page-range dialog, such as 1,3,5-7.
namespace pagerange {

// The text the dialog's field starts with. Left as it is, or emptied, it asks
// for the dialog's page selection instead of a typed list.
inline QString exampleText()
{
    return QStringLiteral("example:1,3,5-7");
}

// The one warning the dialog and Apply give for every character, page or
// selection they cannot use.
inline QString inputErrorTitle()
{
    return QStringLiteral("ERROR");
}
inline QString inputErrorText()
{
    return QStringLiteral("input error,please input again.");
}

// Digits, commas and hyphens: the only characters a page list is made of.
bool isAllowed(QChar c);

// The text without its trailing characters, one at a time from the end, until
// only allowed characters are left; `removed` is how many were taken off.
QString screened(const QString &text, int *removed);

// The user is warned once per page that is not in the document, but no more
// often than this for one text: a slip such as 1-1000 on a short document
// would otherwise ask for hundreds of clicks before the window answers again.
constexpr int maxWarnings = 10;

// The page a number of the list names, from 1: 0 for an empty or malformed
// number, which names no page, and for a number too large for an int (such
// as 99999999999) beyondAnyPage, which is past the end of every document.
constexpr qint64 beyondAnyPage = qint64(std::numeric_limits<int>::max()) + 1;
qint64 pageNumber(const QString &text);

struct Result
{
    // Pages 1 ... pageCount in text order, duplicates kept.
    QVector<int> pages;
    // Items and pages of ranges that name no page of the document; the user
    // is warned once for each.
    qint64 invalid = 0;
};

// Items are separated by commas; an item is a page number (see pageNumber)
// or a range a-b. A reversed range and an open one (5-) are dropped without a
// word; a range past the end names every page beyond the document's last one,
// each a page to warn about. Once more items have been
// read than half the text's length, the rest of the text is ignored: only
// texts with empty items such as 1,,,2 get that far.
Result parse(const QString &text, int pageCount);

// The pages as chosen, each once, where it first comes: a range such as
// "1-3,2" names a page twice, and a page is worked on once.
QVector<int> withoutRepeats(const QVector<int> &pages);

} // namespace pagerange
