#include "fuzzsupport.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>

void fuzzCheck(bool holds, const char *what)
{
    if (holds)
        return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

QString FuzzFiles::write(const char *name, const uint8_t *data, size_t size)
{
    const QString filePath = path(name);
    QFile file(filePath);
    fuzzCheck(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the input file cannot be written");
    fuzzCheck(file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size),
              "the input file was written short");
    return filePath;
}

QString FuzzFiles::path(const char *name) const
{
    fuzzCheck(m_dir.isValid(), "no temporary folder");
    return m_dir.filePath(QLatin1String(name));
}
