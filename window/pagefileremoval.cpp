#include "window/pagefileremoval.h"

#include "core/workspace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtConcurrent>

namespace {

const QLatin1String kRemovedPrefix(".removed-");

} // namespace

void PageFileRemoval::removeAll()
{
    const QDir pages(workspace::pageFolder());
    // Folders a run that ended before its worker did left behind go too.
    const QStringList leftOver = pages.entryList({kRemovedPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden);

    QTemporaryDir removed(pages.filePath(kRemovedPrefix + QStringLiteral("XXXXXX")));
    removed.setAutoRemove(false);
    QDir into(removed.path());
    for (int page = 1; page <= workspace::maxPages; ++page) {
        const QString files[]
            = {workspace::pageImagePath(page), workspace::pageTextPath(page), workspace::pageThumbnailPath(page)};
        for (int kind = 0; kind < 3; ++kind) {
            // A missing file fails the rename at once; one that cannot be
            // moved is deleted where it is.
            const QString target = removed.isValid() ? into.filePath(QString::number(page * 3 + kind)) : QString();
            if ((target.isEmpty() || !into.rename(files[kind], target)) && QFile::exists(files[kind]))
                QFile::remove(files[kind]);
        }
    }

    QStringList folders;
    for (const QString &name : leftOver)
        folders.append(pages.filePath(name));
    if (removed.isValid())
        folders.append(removed.path());
    m_deleting.addFuture(QtConcurrent::run([folders] {
        for (const QString &folder : folders)
            QDir(folder).removeRecursively();
    }));
}
