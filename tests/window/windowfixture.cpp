#include "windowfixture.h"

#include "core/workspace.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include "ui_VidudIdiz.h"

namespace {

const char standInConverter[] = R"(#!/bin/sh
# Stand-in converter: -htmlformat DOCUMENT OUTDIR/text.xml
for argument in "$@"; do printf '[%s]' "$argument"; done >> runs.log
echo >> runs.log
document=$2
while [ -e "$document.wait" ]; do sleep 0.02; done
if [ ! -d "$document.pages" ]; then
    echo "rendora: $document is damaged" >&2
    exit 3
fi
cp -R "$document.pages/." "$(dirname "$3")/"
: > "$3"
)";

void writeExecutable(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeUser);
}

} // namespace

WindowFixture::WindowFixture()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Quillon"));
    QCoreApplication::setApplicationName(QStringLiteral("Tessera"));
    writeExecutable(dir.filePath(QStringLiteral("pgraster.dll")), standInConverter);
    writeExecutable(dir.filePath(QStringLiteral("rendora")), standInConverter);

    window = std::make_unique<VidudIdiz>();
    auto scripted = std::make_unique<ScriptedPrompts>();
    prompts = scripted.get();
    window->setPrompts(std::move(scripted));
    window->show();
    // Shortcuts reach only the active window.
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get()))
        qWarning("the window did not become active");
}

QColor WindowFixture::pageColour(int page)
{
    return QColor(QColor::fromHsv((page * 47) % 360, 200, 220).rgb());
}

QString WindowFixture::makeDocument(const QString &name, const QVector<PageSpec> &pages, int textPages)
{
    const QString document = dir.filePath(name);
    QFile pdf(document);
    if (pdf.open(QIODevice::WriteOnly))
        pdf.write("%PDF-1.4 stand-in\n");
    QDir(dir.path()).mkpath(name + QStringLiteral(".pages"));
    const QString pagesFolder = document + QStringLiteral(".pages/");
    for (int i = 0; i < pages.size(); ++i) {
        const int page = i + 1;
        const QString stem = pagesFolder + QStringLiteral("text_pg_%1").arg(page, 4, 10, QLatin1Char('0'));
        QImage image(pages[i].size, QImage::Format_RGB32);
        image.fill(pages[i].colour);
        image.save(stem + QStringLiteral(".png"));
        if (textPages < 0 || page <= textPages) {
            QFile text(stem + QStringLiteral(".htm"));
            if (text.open(QIODevice::WriteOnly))
                text.write(QStringLiteral("<p>page %1</p>").arg(page).toUtf8());
        }
    }
    return document;
}

QString WindowFixture::makeDocument(const QString &name, int pageCount, QSize size)
{
    QVector<PageSpec> pages;
    for (int page = 1; page <= pageCount; ++page)
        pages.append({size, pageColour(page)});
    return makeDocument(name, pages);
}

QString WindowFixture::makeDamagedDocument(const QString &name)
{
    const QString document = dir.filePath(name);
    QFile pdf(document);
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
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
