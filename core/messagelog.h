#pragma once

#include <QString>
#include <QtGlobal>

// The editor's log: every message of the program and of Qt becomes one line
// of a per-user file. The file is opened and closed for each message so that
// it stays readable from outside while the program runs and nothing is lost
// when the program dies.
namespace messagelog {

// Per-user data folder + "/Tesseralog.txt".
QString logFilePath();

// "Debug: %1", "Warning: %1", "Critical: %1" or "Fatal: %1".
QString formatLine(QtMsgType type, const QString &message);

void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message);

void install();

// Deleted at every start so that the file holds only the current run.
void deleteLogFile();

} // namespace messagelog
