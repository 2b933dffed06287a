#include "core/workspace.h"

#include "contract/converterprotocol.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace workspace {

QString root()
{
#ifdef Q_OS_WIN
    const auto location = QStandardPaths::TempLocation;
#else
    const auto location = QStandardPaths::CacheLocation;
#endif
    const QString folder = QStandardPaths::writableLocation(location);
    ensureFolder(folder);
    return folder;
}

QString mainFolder()
{
    return root() + QStringLiteral("/Quillon");
}

QString uploadFolder()
{
    return root() + QStringLiteral("/QuillonUpload");
}

QString pageFolder()
{
    return root() + QStringLiteral("/QuillonCut");
}

QString cropBoxPath()
{
    return root() + QStringLiteral("/box.txt");
}

bool ensureFolder(const QString &folder)
{
    if (QDir(folder).exists())
        return true;
    if (!QDir().mkpath(folder))
        return false;
    return QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString pageImagePath(int page)
{
    return pageFolder() + QLatin1Char('/') + converterprotocol::pageImageFile(page);
}

QString pageTextPath(int page)
{
    return pageFolder() + QLatin1Char('/') + converterprotocol::pageTextFile(page);
}

QString pageThumbnailPath(int page)
{
    return pageFolder() + QLatin1Char('/') + converterprotocol::pageThumbnailFile(page);
}

} // namespace workspace
