#pragma once

#include "scriptedprompts.h"
#include "testfolder.h"

#include "ui_VidudIdiz.h"
#include "window/VidudIdiz.h"

#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include <memory>

// The editor as scripts/run starts it: in a folder of its own that holds the
// converter this tree built (both names: "pgraster.dll" renders for the file
// dialog, "rendora" cuts), with a script answering its questions and dialogs.
class RealConverterWindow
{
public:
    explicit RealConverterWindow(const QString &converterDir)
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Quillon"));
        QCoreApplication::setApplicationName(QStringLiteral("Tessera"));
        m_converterInstalled = folder.isValid() && linkProgram(converterDir, QStringLiteral("pgraster.dll"))
                               && linkProgram(converterDir, QStringLiteral("rendora"));
        window = std::make_unique<VidudIdiz>();
        auto scripted = std::make_unique<ScriptedPrompts>();
        prompts = scripted.get();
        window->setPrompts(std::move(scripted));
        window->show();
        m_exposed = QTest::qWaitForWindowExposed(window.get());
    }

    bool isValid() const
    {
        return m_converterInstalled && m_exposed;
    }

    QString filePath(const QString &name) const
    {
        return folder.filePath(name);
    }

    // The Open button with the file dialog answered; returns once the
    // opening has completed or failed. The button itself returns as soon as
    // the first pages can be shown, while the converter is still at work.
    void open(const QString &pdf)
    {
        prompts->fileAnswers.append(pdf);
        QTest::mouseClick(window->ui->pushButton_openfile, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window->isOpening(), 120000);
    }

    void removeRenderingConverter()
    {
        QFile::remove(folder.filePath(QStringLiteral("pgraster.dll")));
    }

    // Declared first: the window is made in the folder and goes before it.
    TestFolder folder;
    std::unique_ptr<VidudIdiz> window;
    ScriptedPrompts *prompts = nullptr;

private:
    bool linkProgram(const QString &converterDir, const QString &name)
    {
        return QFile::link(converterDir + QLatin1Char('/') + name, folder.filePath(name));
    }

    bool m_converterInstalled = false;
    bool m_exposed = false;
};
