#include "core/workspace.h"

#include "contract/converterprotocol.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <memory>

namespace workspace {

namespace {

const QString editorPrefix = QStringLiteral("editor-");

QString perUserFolder()
{
#ifdef Q_OS_WIN
    const auto location = QStandardPaths::TempLocation;
#else
    const auto location = QStandardPaths::CacheLocation;
#endif
    const QString folder = QStandardPaths::writableLocation(location);
    ensureFolder(folder);
    return folder;
}

// A lock held by a running editor cannot be taken, however old it is: only
// an editor that has ended (its process gone) leaves a lock that can.
std::unique_ptr<QLockFile> lockFor(const QString &folder)
{
    auto lock = std::make_unique<QLockFile>(folder + QStringLiteral(".lock"));
    lock->setStaleLockTime(0);
    return lock;
}

// Workspaces of editors that have ended, with their page images: nobody
// else removes them, and a long book's pages take hundreds of megabytes.
void removeEndedWorkspaces(const QString &perUser)
{
    QDir dir(perUser);
    // A link is never followed: emptying its target would be emptying a
    // folder that is not ours.
    const QStringList names
        = dir.entryList({editorPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const std::unique_ptr<QLockFile> lock = lockFor(dir.filePath(name));
        if (lock->tryLock(0))
            QDir(dir.filePath(name)).removeRecursively();
    }
}

struct Claim
{
    QString perUser;
    QString folder;
    std::unique_ptr<QLockFile> lock;
};

// The lock is taken before the folder exists, so another editor clearing
// ended workspaces never mistakes a new one for an abandoned one.
Claim claimWorkspace(const QString &perUser)
{
    removeEndedWorkspaces(perUser);
    for (;;) {
        const QString name
            = editorPrefix
              + QString::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, QLatin1Char('0'));
        const QString folder = QDir(perUser).filePath(name);
        if (QDir(folder).exists())
            continue;
        std::unique_ptr<QLockFile> lock = lockFor(folder);
        if (lock->tryLock(0) || lock->error() != QLockFile::LockFailedError) {
            // Without a lock (a folder we cannot write to) the folder is
            // still this editor's; writing the pages there fails and is told.
            ensureFolder(folder);
            return Claim{perUser, folder, std::move(lock)};
        }
    }
}

// Held until release() or the program's end: the lock file goes with it, the
// folder stays until the next editor starts.
Claim &heldClaim()
{
    static Claim claim;
    return claim;
}

} // namespace

void release()
{
    heldClaim() = Claim();
}

QString root()
{
    Claim &claim = heldClaim();
    const QString perUser = perUserFolder();
    if (claim.perUser != perUser) {
        claim.lock.reset();
        claim = claimWorkspace(perUser);
    }
    ensureFolder(claim.folder);
    return claim.folder;
}

QString mainFolder()
{
    return root() + QStringLiteral("/Quillon");
}

QString uploadFolder()
{
    return root() + QStringLiteral("/QuillonUpload");
}

QString pageFolder()
{
    return root() + QStringLiteral("/QuillonCut");
}

QString cropBoxPath()
{
    return root() + QStringLiteral("/box.txt");
}

bool ensureFolder(const QString &folder)
{
    if (QDir(folder).exists())
        return true;
    if (!QDir().mkpath(folder))
        return false;
    return QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString pageImagePath(int page)
{
    return pageFolder() + QLatin1Char('/') + converterprotocol::pageImageFile(page);
}

QString pageTextPath(int page)
{
    return pageFolder() + QLatin1Char('/') + converterprotocol::pageTextFile(page);
}

QString pageThumbnailPath(int page)
{
    return pageFolder() + QLatin1Char('/') + converterprotocol::pageThumbnailFile(page);
}

} // namespace workspace
