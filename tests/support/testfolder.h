#pragma once

#include "core/workspace.h"

#include <QDir>
#include <QTemporaryDir>

// A test's own folder: its working directory (where the editor looks for the
// converter first) and the home of its per-user folders (log, settings,
// workspace with "box.txt"), so that no two tests share a file and none
// touches the real user's.
class TestFolder
{
public:
    TestFolder()
        : m_previousDir(QDir::currentPath())
        , m_previousData(qgetenv("XDG_DATA_HOME"))
        , m_previousCache(qgetenv("XDG_CACHE_HOME"))
        , m_previousConfig(qgetenv("XDG_CONFIG_HOME"))
    {
        QDir::setCurrent(m_dir.path());
        qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral(".data")).toUtf8());
        qputenv("XDG_CACHE_HOME", m_dir.filePath(QStringLiteral(".cache")).toUtf8());
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral(".config")).toUtf8());
    }

    ~TestFolder()
    {
        // The editor's workspace lock lies in this folder, which goes now.
        workspace::release();
        QDir::setCurrent(m_previousDir);
        qputenv("XDG_DATA_HOME", m_previousData);
        qputenv("XDG_CACHE_HOME", m_previousCache);
        qputenv("XDG_CONFIG_HOME", m_previousConfig);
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
    QByteArray m_previousConfig;
};
