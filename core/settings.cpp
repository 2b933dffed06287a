#include "core/settings.h"

#include <QSettings>

namespace {

const QString fileName = QStringLiteral("setting.ini");
const QString inputDirKey = QStringLiteral("dir/input");

} // namespace

namespace settings {

QString inputDir()
{
    QSettings ini(fileName, QSettings::IniFormat);
    return ini.value(inputDirKey, QStringLiteral(".")).toString();
}

void setInputDir(const QString &folder)
{
    QSettings ini(fileName, QSettings::IniFormat);
    ini.setValue(inputDirKey, folder);
}

} // namespace settings
