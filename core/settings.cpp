/*
 * Keeps the editor's preferences in one INI file, opening a fresh QSettings on each call so that
 * nothing is cached between calls; the getters fall back to a default when a value is missing or
 * unusable.
 */
#include "core/settings.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

namespace {

const QString inputDirKey = QStringLiteral("dir/input");
const QString overlapKey = QStringLiteral("cut/overlap");
const QString keepMarginKey = QStringLiteral("cut/keepMargin");
constexpr double defaultKeepMargin = 2.0;

} // namespace

namespace settings {

QString filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/')
           + QCoreApplication::organizationName() + QStringLiteral("/setting.ini");
}

QString inputDir()
{
    QSettings ini(settings::filePath(), QSettings::IniFormat);
    // Any stored string is returned unchecked.
    return ini.value(inputDirKey, QStringLiteral(".")).toString();
}

void setInputDir(const QString &folder)
{
    QSettings ini(settings::filePath(), QSettings::IniFormat);
    ini.setValue(inputDirKey, folder);
}

} // namespace settings

namespace settings {

double overlap()
{
    QSettings ini(settings::filePath(), QSettings::IniFormat);
    bool isNumber = false;
    const double millimetres = ini.value(overlapKey, 0.0).toDouble(&isNumber);
    // A value that is not a number, or is infinite or NaN, reads as 0; any other value, negative
    // included, is returned as stored.
    return isNumber && std::isfinite(millimetres) ? millimetres : 0.0;
}

void setOverlap(double millimetres)
{
    QSettings ini(settings::filePath(), QSettings::IniFormat);
    ini.setValue(overlapKey, millimetres);
}

double keepMargin()
{
    QSettings ini(settings::filePath(), QSettings::IniFormat);
    bool isNumber = false;
    const double millimetres = ini.value(keepMarginKey, defaultKeepMargin).toDouble(&isNumber);
    // Out-of-range values are clamped rather than replaced: 25 reads as 20 and -1 as 0, while
    // "abc" reads as the default 2.
    return isNumber && std::isfinite(millimetres) ? std::clamp(millimetres, 0.0, 20.0) : defaultKeepMargin;
}

void setKeepMargin(double millimetres)
{
    QSettings ini(settings::filePath(), QSettings::IniFormat);
    ini.setValue(keepMarginKey, millimetres);
}

} // namespace settings
