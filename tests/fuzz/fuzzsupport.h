#pragma once

#include "rendora/run/progressreporter.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

// What the fuzz targets share: the input as bytes or as a file, and a check
// that stops the run loudly, so that libFuzzer keeps the input that broke it.

inline QByteArray inputBytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// Aborts with what went wrong when holds is false.
void fuzzCheck(bool holds, const char *what);

// The runs tick their watchdog; in a fuzz target nothing watches them.
class UnwatchedProgress : public ProgressReporter
{
public:
    void tick() override
    {
    }
};

// Files in a folder of this process's own, removed when it ends: code that
// reads a path (and maps the file) gets the input there.
class FuzzFiles
{
public:
    // The file called name in the folder, holding exactly data.
    QString write(const char *name, const uint8_t *data, size_t size);
    QString path(const char *name) const;

private:
    QTemporaryDir m_dir;
};
