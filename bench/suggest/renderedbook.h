#pragma once

#include "testbook.h"

#include <QList>
#include <QString>

#include <optional>

// The test book as the editor sees it: made, rendered by the converter this
// tree builds, then scanned and rendered again, each in a folder of its own.
namespace renderedbook {

struct Folders
{
    QString text; // the typeset pages' images and words
    QString scan; // the scans' images; their words are none
};

// The converter's render run, as the editor starts it; its progress lines
// would bury the benchmark's figures.
bool render(const QString &converter, const QString &pdf, const QString &folder);

// The file the render run writes for `page` (from 1): "png" its image, "htm"
// its words.
QString pageFile(const QString &folder, int page, const char *suffix);

// Makes and renders the book of `plans` inside `workFolder`; nullopt, told on
// standard error as `bench` saw it, when a step fails.
std::optional<Folders> make(const QString &converter, const QString &workFolder, const QList<testbook::PagePlan> &plans,
                            quint32 seed, const char *bench);

} // namespace renderedbook
