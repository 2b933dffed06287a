#pragma once

#include "cutting/savedplan.h"

#include <QByteArray>
#include <QString>

// A cut plan kept in a file: a small JSON object that README.md describes
// ("Cut plans in a file"). The window saves and opens it; tessera-cut --plan
// cuts by it.
//
//   {"format": "tessera-cut-plan", "version": 2, "order": "horizontal",
//    "overlapMillimetres": 2, "pages": [{"vertical": [0.5], "horizontal": [0.1],
//    "order": "vertical", "deleted": [[2, 2]], "joined": [[1, 1, 2, 1]]}, ...]}
//
// A reader refuses a version newer than its own: a later version may hold
// what this one cannot cut by, and a cut that silently ignored it would be
// wrong. Version 2 added the joined pieces; a plan without any is written as
// version 1, which every Tessera that reads plans can cut by.
namespace planfile {

constexpr int formatVersion = 2;
// What a plan's file name ends in: "book.pdf" keeps "book.tessera-plan.json".
QString suffix();

QByteArray write(const SavedPlan &plan);

struct ReadResult
{
    SavedPlan plan;
    QString error; // empty when the text is a plan; otherwise what is wrong with it, in a few words
};
ReadResult read(const QByteArray &text);

// The same for a file on disk; the error then also names what kept the file
// from being read or written.
ReadResult readFile(const QString &path);
QString writeFile(const QString &path, const SavedPlan &plan);

} // namespace planfile
