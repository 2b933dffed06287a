#include "cutting/pagerange.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

namespace pagerange {

bool isAllowed(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(',') || c == QLatin1Char('-');
}

QString screened(const QString &text, int *removed)
{
    // Characters go from the end until only allowed ones are left: the text
    // ends before its first character that is not allowed.
    const auto firstRefused = std::find_if(text.cbegin(), text.cend(), [](QChar c) { return !isAllowed(c); });
    const int kept = int(firstRefused - text.cbegin());
    if (removed)
        *removed = int(text.size()) - kept;
    return text.left(kept);
}

namespace {

QStringList splitItems(const QString &text)
{
    const int limit = text.size() / 2;
    QStringList items;
    int start = 0;
    while (true) {
        const int comma = text.indexOf(QLatin1Char(','), start);
        if (comma < 0) {
            items.append(text.mid(start));
            break;
        }
        items.append(text.mid(start, comma - start));
        start = comma + 1;
        if (items.size() > limit)
            break;
    }
    return items;
}

} // namespace

qint64 pageNumber(const QString &text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (ok)
        return std::min(value, beyondAnyPage);
    // Too long even for toLongLong, but a number all the same: dropping it
    // would turn the range 3-99999999999999999999 into a reversed one, which
    // goes without a word.
    const bool digits = !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    return digits ? beyondAnyPage : 0;
}

Result parse(const QString &text, int pageCount)
{
    Result result;
    for (const QString &item : splitItems(text)) {
        const int hyphen = item.indexOf(QLatin1Char('-'));
        if (hyphen < 0) {
            const qint64 page = pageNumber(item);
            if (page >= 1 && page <= pageCount)
                result.pages.append(int(page));
            else
                ++result.invalid;
            continue;
        }
        const qint64 first = pageNumber(item.left(hyphen));
        const qint64 last = pageNumber(item.mid(hyphen + 1));
        if (last < first)
            continue;
        // Only the part inside the document is walked: a range such as
        // 1-2000000000 must not take billions of steps.
        const qint64 from = std::max<qint64>(first, 1);
        const qint64 to = std::min<qint64>(last, pageCount);
        for (qint64 page = from; page <= to; ++page)
            result.pages.append(int(page));
        result.invalid += (last - first + 1) - std::max<qint64>(to - from + 1, 0);
    }
    return result;
}

QVector<int> withoutRepeats(const QVector<int> &pages)
{
    QVector<int> once;
    QSet<int> seen;
    for (int page : pages) {
        if (!seen.contains(page)) {
            seen.insert(page);
            once.append(page);
        }
    }
    return once;
}

} // namespace pagerange
