#pragma once

#include "window/VidudIdiz.h"

#include "scriptedprompts.h"
#include "standinconverter.h"
#include "testfolder.h"

#include <QColor>
#include <QSize>
#include <QStringList>
#include <QVector>

#include <memory>

// One page of a prepared document.
using PageSpec = standin::Page;

// A working directory and workspace of its own, the stand-in converter in it
// (standinconverter.h) and a window that uses scripted prompts.
class WindowFixture
{
public:
    WindowFixture();

    // A document whose run writes these pages; text files only for the first
    // textPages pages (all when negative).
    QString makeDocument(const QString &name, const QVector<PageSpec> &pages, int textPages = -1);
    // Pages of one size in distinct colours.
    QString makeDocument(const QString &name, int pageCount, QSize size = QSize(60, 80));
    // A document the stand-in cannot convert.
    QString makeDamagedDocument(const QString &name);
    void removeConverter();

    // Opens through the Open button and the file dialog; returns once the
    // opening has completed.
    void openThroughDialog(const QString &path);

    QString pageFolder() const;
    QStringList pageFiles() const; // names in the page workspace, sorted
    // Every converter run, one line each: its arguments in brackets.
    QStringList converterRuns() const;

    static QColor pageColour(int page);

    // Declared first, so that the window is gone before its folder.
    TestFolder dir;
    std::unique_ptr<VidudIdiz> window;
    ScriptedPrompts *prompts = nullptr;
};
