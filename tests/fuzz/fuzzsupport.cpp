#include "fuzzsupport.h"

#include <QFile>

#include <sanitizer/common_interface_defs.h>

#include <cstdlib>
#include <string>

void fuzzCheck(bool holds, const char *what)
{
    if (holds)
        return;
    // Standard error is closed while the runs' own lines are kept quiet
    // (-close_fd_mask); the sanitizers' report goes where libFuzzer writes.
    __sanitizer_report_error_summary((std::string("fuzz check failed: ") + what).c_str());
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
