#include "window/guide.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// Beside the program in a build; in the data folder of an installed one.
QString guidePath()
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QString inBuild = programFolder + QStringLiteral("/docs/guide.html");
    const QString installed = programFolder + QStringLiteral("/../share/tessera/docs/guide.html");
    return QFileInfo::exists(inBuild) || !QFileInfo::exists(installed) ? inBuild : QDir::cleanPath(installed);
}

} // namespace

QUrl guideUrl(const QString &section)
{
    QUrl url = QUrl::fromLocalFile(guidePath());
    if (!section.isEmpty())
        url.setFragment(section);
    return url;
}
