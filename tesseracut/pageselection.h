#pragma once

#include <QString>
#include <QVector>

// The pages --pages names: every page, the odd or the even ones, or a list
// such as "1,3,5-7" in the syntax of the window's page-range dialog.
struct PageSelection
{
    enum class Kind { All, Odd, Even, List };
    Kind kind = Kind::All;
    QString list;
};

namespace pageselection {

// Reads PAGES; an empty string in *error when it is sound, otherwise what is
// wrong with it.
PageSelection parse(const QString &pages, QString *error);

// The pages of a document of pageCount pages (from 1, ascending, each once).
// A listed page past the end is an error, as is a list that names no page:
// a script cutting the wrong document should stop, not write a half cut.
QVector<int> resolve(const PageSelection &selection, int pageCount, QString *error);

} // namespace pageselection
