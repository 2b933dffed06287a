#include "core/settings.h"

#include <QSettings>

#include <cmath>

namespace {

const QString fileName = QStringLiteral("setting.ini");
const QString inputDirKey = QStringLiteral("dir/input");
const QString overlapKey = QStringLiteral("cut/overlap");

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

namespace settings {

double overlap()
{
    QSettings ini(fileName, QSettings::IniFormat);
    bool isNumber = false;
    const double millimetres = ini.value(overlapKey, 0.0).toDouble(&isNumber);
    return isNumber && std::isfinite(millimetres) ? millimetres : 0.0;
}

void setOverlap(double millimetres)
{
    QSettings ini(fileName, QSettings::IniFormat);
    ini.setValue(overlapKey, millimetres);
}

} // namespace settings
