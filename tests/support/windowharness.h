#pragma once

#include "scriptedprompts.h"
#include "standinconverter.h"
#include "testfolder.h"

#include "ui_VidudIdiz.h"
#include "window/VidudIdiz.h"

#include <QColor>
#include <QSize>
#include <QStringList>
#include <QVector>

#include <memory>

// The real window under test in a TestFolder of its own (its working
// directory, where the editor looks for its converter first, and the home of
// its workspace, log and settings), with a script answering its questions and
// file dialogs, and the converter the test needs: none, the stand-in that
// copies pages prepared beside the document (standinconverter.h), or the one
// this tree built.
class WindowHarness
{
public:
    enum class Converter { None, StandIn, Real };
    // Shown windows are active, so that shortcuts reach them; a hidden one
    // is painted only when a test grabs it.
    enum class Visibility { Shown, Hidden };

    explicit WindowHarness(Converter converter = Converter::StandIn, Visibility visibility = Visibility::Shown);
    // The window goes while its folder is still the working directory: it may
    // write there as it closes.
    ~WindowHarness();

    WindowHarness(const WindowHarness &) = delete;
    WindowHarness &operator=(const WindowHarness &) = delete;

    // The folder was made, the converter put in it and a shown window exposed.
    bool isValid() const
    {
        return m_valid;
    }
    QString filePath(const QString &name) const
    {
        return folder.filePath(name);
    }
    Ui::VidudIdiz *ui() const
    {
        return window->ui;
    }
    template<typename T>
    T *child(const char *name) const
    {
        return window->findChild<T *>(QLatin1String(name));
    }

    // The Open button with the file dialog answering `path`. It returns as
    // soon as the first pages can be shown, while the converter may still be
    // at work; open() returns once the opening has completed or failed.
    void openThroughDialog(const QString &path);
    void open(const QString &path);
    // Takes the converter away under both its names, or only the renderer's
    // ("pgraster.dll"), which the file dialog's opening runs.
    void removeConverter();
    void removeRenderingConverter();

    // Documents the stand-in converter opens: one whose run writes these
    // pages, with text files for the first textPages pages (all when
    // negative); pages of one size in distinct colours; one it cannot convert.
    QString makeDocument(const QString &name, const QVector<standin::Page> &pages, int textPages = -1);
    QString makeDocument(const QString &name, int pageCount, QSize size = QSize(60, 80));
    QString makeDamagedDocument(const QString &name);
    static QColor pageColour(int page);

    QString pageFolder() const;
    // Page files in the workspace, sorted by name.
    QStringList pageFiles() const;
    // Every run of the stand-in, one line each: its arguments in brackets.
    QStringList converterRuns() const;
    // The crop-box file the last Cut and Save wrote.
    QByteArray boxFile() const;

    // Declared first, so that the window is gone before its folder.
    TestFolder folder;
    std::unique_ptr<VidudIdiz> window;
    ScriptedPrompts *prompts = nullptr;

private:
    bool installConverter(Converter converter);

    bool m_valid = false;
};
