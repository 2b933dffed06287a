#pragma once

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

// Each test works in a fresh temporary folder as its working directory, and
// the standard locations point at Qt's test folders.
class TemporaryWorkingDirectory
{
public:
    TemporaryWorkingDirectory()
        : m_previous(QDir::currentPath())
    {
        QStandardPaths::setTestModeEnabled(true);
        QDir::setCurrent(m_dir.path());
    }
    ~TemporaryWorkingDirectory()
    {
        QDir::setCurrent(m_previous);
    }
    bool isValid() const
    {
        return m_dir.isValid();
    }
    QString filePath(const QString &name) const
    {
        return m_dir.filePath(name);
    }

private:
    QString m_previous;
    QTemporaryDir m_dir;
};
