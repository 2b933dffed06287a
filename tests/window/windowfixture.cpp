#include "windowfixture.h"

#include "core/workspace.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include "ui_VidudIdiz.h"

WindowFixture::WindowFixture()
{
    // Set before the window exists, since QSettings objects made without names take them from
    // here.
    QCoreApplication::setOrganizationName(QStringLiteral("Quillon"));
    QCoreApplication::setApplicationName(QStringLiteral("Tessera"));
    QVERIFY(standin::install(dir.path()));

    window = std::make_unique<VidudIdiz>();
    auto scripted = std::make_unique<ScriptedPrompts>();
    // Kept before ownership moves into the window; it stays valid as long as the window does.
    prompts = scripted.get();
    window->setPrompts(std::move(scripted));
    window->show();
    // Shortcuts reach only the active window.
    window->activateWindow();
    // A window that never activates only warns; tests that use shortcuts may then fail.
    if (!QTest::qWaitForWindowActive(window.get()))
        qWarning("the window did not become active");
}

QColor WindowFixture::pageColour(int page)
{
    // Hue steps 47 degrees per page, wrapping at 360: page 1 gets 47, page 8 gets 376 % 360 = 16.
    // The rgb() round trip keeps plain RGB, so colours compare with pixels read from images.
    return QColor(QColor::fromHsv((page * 47) % 360, 200, 220).rgb());
}

QString WindowFixture::makeDocument(const QString &name, const QVector<PageSpec> &pages, int textPages)
{
    const QString document = dir.filePath(name);
    // The path comes back even on failure, so the test fails later, at the opening.
    if (!standin::prepare(document, pages, textPages))
        qWarning("the stand-in document %s could not be written", qPrintable(document));
    return document;
}

QString WindowFixture::makeDocument(const QString &name, int pageCount, QSize size)
{
    QVector<PageSpec> pages;
    // Pages count from 1; a pageCount of zero or less gives no pages.
    for (int page = 1; page <= pageCount; ++page)
        pages.append({size, pageColour(page)});
    return makeDocument(name, pages);
}

QString WindowFixture::makeDamagedDocument(const QString &name)
{
    const QString document = dir.filePath(name);
    QFile pdf(document);
    // Only a header and a few words, with nothing after them; if the file cannot be created, the
    // path still comes back with no file behind it.
    if (pdf.open(QIODevice::WriteOnly))
        pdf.write("%PDF-1.4 truncated");
    return document;
}

void WindowFixture::removeConverter()
{
    QFile::remove(dir.filePath(QStringLiteral("pgraster.dll")));
    QFile::remove(dir.filePath(QStringLiteral("rendora")));
}

void WindowFixture::openThroughDialog(const QString &path)
{
    // Queued before the click, since the slot runs inside mouseClick and takes its file answer
    // then.
    prompts->fileAnswers.append(path);
    QTest::mouseClick(window->ui->pushButton_openfile, Qt::LeftButton);
}

QString WindowFixture::pageFolder() const
{
    return workspace::pageFolder();
}

QStringList WindowFixture::pageFiles() const
{
    return QDir(pageFolder()).entryList({QStringLiteral("text_pg_*")}, QDir::Files, QDir::Name);
}

QStringList WindowFixture::converterRuns() const
{
    QFile log(dir.filePath(QStringLiteral("runs.log")));
    // No log means no run has happened yet.
    if (!log.open(QIODevice::ReadOnly))
        return {};
    // SkipEmptyParts drops the empty entry after the final newline.
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
