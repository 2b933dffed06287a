#pragma once

#include <QDir>
#include <QTemporaryDir>

// A test's own folder: its working directory (where the editor keeps
// "setting.ini" and "box.txt" and looks for the converter) and the home of its
// per-user folders (log, workspace), so that no two tests share a file.
class TestFolder
{
public:
    TestFolder()
        : m_previousDir(QDir::currentPath())
        , m_previousData(qgetenv("XDG_DATA_HOME"))
        , m_previousCache(qgetenv("XDG_CACHE_HOME"))
    {
        QDir::setCurrent(m_dir.path());
        qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral(".data")).toUtf8());
        qputenv("XDG_CACHE_HOME", m_dir.filePath(QStringLiteral(".cache")).toUtf8());
    }

    ~TestFolder()
    {
        QDir::setCurrent(m_previousDir);
        qputenv("XDG_DATA_HOME", m_previousData);
        qputenv("XDG_CACHE_HOME", m_previousCache);
    }

    TestFolder(const TestFolder &) = delete;
    TestFolder &operator=(const TestFolder &) = delete;

    bool isValid() const
    {
        return m_dir.isValid();
    }
    QString path() const
    {
        return m_dir.path();
    }
    QString filePath(const QString &name) const
    {
        return m_dir.filePath(name);
    }

private:
    QTemporaryDir m_dir;
    QString m_previousDir;
    QByteArray m_previousData;
    QByteArray m_previousCache;
};
