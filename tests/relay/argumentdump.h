#pragma once

#include <QFile>
#include <QStringList>

// Reads back what the stand-in converter (argdump.cpp) recorded: every
// argument it received, each followed by a NUL byte.
inline QStringList readArgumentDump(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<no dump>")};
    QByteArray data = file.readAll();
    QStringList arguments;
    while (!data.isEmpty()) {
        const int end = data.indexOf('\0');
        arguments.append(QString::fromUtf8(data.left(end)));
        data.remove(0, end + 1);
    }
    return arguments;
}
