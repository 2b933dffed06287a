#include "windowharness.h"

#include "core/workspace.h"
#include "ui_VidudIdiz.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

WindowHarness::WindowHarness(Converter converter, Visibility visibility)
{
    // The workspace and the log lie below folders named after these.
    QCoreApplication::setOrganizationName(QStringLiteral("Quillon"));
    QCoreApplication::setApplicationName(QStringLiteral("Tessera"));
    m_valid = folder.isValid() && installConverter(converter);

    window = std::make_unique<VidudIdiz>();
    auto scripted = std::make_unique<ScriptedPrompts>();
    prompts = scripted.get();
    window->setPrompts(std::move(scripted));
    if (visibility == Visibility::Hidden)
        return;
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get()))
        qWarning("the window did not become active");
    m_valid = m_valid && window->isVisible() && QTest::qWaitForWindowExposed(window.get());
}

WindowHarness::~WindowHarness()
{
    window.reset();
}

bool WindowHarness::installConverter(Converter converter)
{
    switch (converter) {
    case Converter::None:
        return true;
    case Converter::StandIn:
        return standin::install(folder.path());
    case Converter::Real:
#ifdef TESSERA_CONVERTER_DIR
        // Both names, as scripts/run installs them: "pgraster.dll" renders for
        // the file dialog, "rendora" cuts.
        for (const QString &name : {QStringLiteral("pgraster.dll"), QStringLiteral("rendora")}) {
            if (!QFile::link(QStringLiteral(TESSERA_CONVERTER_DIR "/") + name, folder.filePath(name)))
                return false;
        }
        return true;
#else
        qWarning("this build has no converter of its own");
        return false;
#endif
    }
    return false;
}

void WindowHarness::openThroughDialog(const QString &path)
{
    prompts->fileAnswers.append(path);
    QTest::mouseClick(window->ui->pushButton_openfile, Qt::LeftButton);
}

void WindowHarness::open(const QString &path)
{
    openThroughDialog(path);
    QTRY_VERIFY_WITH_TIMEOUT(!window->isOpening(), 120000);
}

void WindowHarness::removeConverter()
{
    removeRenderingConverter();
    QFile::remove(folder.filePath(QStringLiteral("rendora")));
}

void WindowHarness::removeRenderingConverter()
{
    QFile::remove(folder.filePath(QStringLiteral("pgraster.dll")));
}

QString WindowHarness::makeDocument(const QString &name, const QVector<standin::Page> &pages, int textPages)
{
    const QString document = folder.filePath(name);
    if (!standin::prepare(document, pages, textPages))
        qWarning("the stand-in document %s could not be written", qPrintable(document));
    return document;
}

QString WindowHarness::makeDocument(const QString &name, int pageCount, QSize size)
{
    QVector<standin::Page> pages;
    for (int page = 1; page <= pageCount; ++page)
        pages.append({size, pageColour(page)});
    return makeDocument(name, pages);
}

QString WindowHarness::makeDamagedDocument(const QString &name)
{
    const QString document = folder.filePath(name);
    QFile pdf(document);
    if (pdf.open(QIODevice::WriteOnly))
        pdf.write("%PDF-1.4 truncated");
    return document;
}

QColor WindowHarness::pageColour(int page)
{
    return QColor(QColor::fromHsv((page * 47) % 360, 200, 220).rgb());
}

QString WindowHarness::pageFolder() const
{
    return workspace::pageFolder();
}

QStringList WindowHarness::pageFiles() const
{
    return QDir(pageFolder()).entryList({QStringLiteral("text_pg_*")}, QDir::Files, QDir::Name);
}

QStringList WindowHarness::converterRuns() const
{
    QFile log(folder.filePath(QStringLiteral("runs.log")));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QByteArray WindowHarness::boxFile() const
{
    QFile file(workspace::cropBoxPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no box.txt)");
}
