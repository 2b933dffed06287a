#pragma once

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSize>
#include <QString>
#include <QVector>

// A stand-in for the converter, for window tests that need a document open
// but not the real rendering: a shell script installed under both converter
// names in a folder (the test's working directory, where the editor looks
// first). Its render run copies the files prepared in "<document>.pages"
// into the page workspace; without such a folder it fails like a converter
// given a damaged PDF; while "<document>.wait" exists it keeps running. Every
// run is logged to "runs.log" in the working directory, one line of
// bracketed arguments.
namespace standin {

inline const char script[] = R"(#!/bin/sh
# Stand-in converter: -htmlformat DOCUMENT OUTDIR/text.xml
for argument in "$@"; do printf '[%s]' "$argument"; done >> runs.log
echo >> runs.log
document=$2
while [ -e "$document.wait" ]; do sleep 0.02; done
if [ ! -d "$document.pages" ]; then
    echo "rendora: $document is damaged" >&2
    exit 3
fi
cp -R "$document.pages/." "$(dirname "$3")/"
: > "$3"
)";

inline bool writeExecutable(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return false;
    file.close();
    return file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeUser);
}

// `content` as "pgraster.dll" and "rendora" in `folder`.
inline bool install(const QString &folder, const QByteArray &content = script)
{
    return writeExecutable(folder + QStringLiteral("/pgraster.dll"), content)
           && writeExecutable(folder + QStringLiteral("/rendora"), content);
}

struct Page
{
    QSize size;
    QColor colour = Qt::white;
};

// A document at `document` whose run writes these pages: each a flat
// colour, with a text file for the first `textPages` pages (all when
// negative). False when a file could not be written.
inline bool prepare(const QString &document, const QVector<Page> &pages, int textPages = -1)
{
    QFile pdf(document);
    if (!pdf.open(QIODevice::WriteOnly) || pdf.write("%PDF-1.4 stand-in\n") < 0)
        return false;
    const QString pagesFolder = document + QStringLiteral(".pages/");
    if (!QDir().mkpath(pagesFolder))
        return false;
    for (int i = 0; i < pages.size(); ++i) {
        const int page = i + 1;
        const QString stem = pagesFolder + QStringLiteral("text_pg_%1").arg(page, 4, 10, QLatin1Char('0'));
        QImage image(pages[i].size, QImage::Format_RGB32);
        image.fill(pages[i].colour);
        if (!image.save(stem + QStringLiteral(".png")))
            return false;
        if (textPages < 0 || page <= textPages) {
            QFile text(stem + QStringLiteral(".htm"));
            if (!text.open(QIODevice::WriteOnly) || text.write(QStringLiteral("<p>page %1</p>").arg(page).toUtf8()) < 0)
                return false;
        }
    }
    return true;
}

} // namespace standin
