#pragma once

#include <QDir>
#include <QStringList>

// The workspaces that editors started as programs have claimed below a
// per-user cache folder ("<cache>/Quillon/Tessera/editor-XXXXXXXX"), as
// absolute paths, sorted.
inline QStringList editorWorkspaces(const QString &cacheHome)
{
    const QDir perUser(cacheHome + QStringLiteral("/Quillon/Tessera"));
    QStringList folders;
    const QStringList names = perUser.entryList({QStringLiteral("editor-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : names)
        folders.append(perUser.filePath(name));
    return folders;
}
