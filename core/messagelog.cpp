/*
 * Sends every Qt message, once install has registered the handler, to one line of a log file in
 * the per-user data folder, each line prefixed by its kind.
 */
#include "core/messagelog.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cstdlib>

namespace messagelog {

QString logFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/Tesseralog.txt");
}

QString formatLine(QtMsgType type, const QString &message)
{
    switch (type) {
    case QtDebugMsg:
        return QStringLiteral("Debug: %1").arg(message);
    case QtInfoMsg:
        // Qt 4 had no info channel; its messages go with the debug ones.
        return QStringLiteral("Debug: %1").arg(message);
    case QtWarningMsg:
        return QStringLiteral("Warning: %1").arg(message);
    case QtCriticalMsg:
        return QStringLiteral("Critical: %1").arg(message);
    case QtFatalMsg:
        // Fatal, and any value outside the five known types, falls through to the "Fatal" line
        // below.
        break;
    }
    return QStringLiteral("Fatal: %1").arg(message);
}

void handleMessage(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    const QString line = formatLine(type, message);
    if (type == QtFatalMsg)
        std::abort();

    const QString path = logFilePath();
    // Creates the data folder on first use; if the file still cannot be opened, the message is
    // dropped without a trace.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    file.write(line.toUtf8());
    file.write("\n");
    file.flush();
}

void install()
{
    qInstallMessageHandler(handleMessage);
}

void deleteLogFile()
{
    QFile::remove(logFilePath());
}

} // namespace messagelog
