#pragma once

#include "scriptedprompts.h"
#include "testfolder.h"

#include <QSize>
#include <QString>
#include <QVector>

#include <memory>

class VidudIdiz;

// Sets the window up as if a document were open, for the tests of the cut
// plan: page images in the workspace, the per-page stores, a page on the
// canvas. The opening and page view do the same in the program.
struct CutPlanAccess
{
    // Writes one white page image per size into the workspace page folder and
    // shows page 1.
    static void openPages(VidudIdiz &window, const QString &documentPath, const QVector<QSize> &sizes);
    // The page switch: the page image at the current zoom, then the page's
    // stored layout.
    static void showPage(VidudIdiz &window, int page);
    // A zoom button: the new display size, the lines laid out again.
    static void setZoom(VidudIdiz &window, float zoom);
    // What the canvas does when it paints: pieces from the lines, then the
    // page reported to the window's store.
    static void repaint(VidudIdiz &window);
    static float zoom(const VidudIdiz &window);
};

// A window in a TestFolder of its own, answering its questions from a script.
class WindowUnderTest
{
public:
    WindowUnderTest();
    ~WindowUnderTest();

    bool isValid() const { return m_folder.isValid(); }
    QString path(const QString &name) const { return m_folder.filePath(name); }
    QByteArray boxFile() const;

    std::unique_ptr<VidudIdiz> window;
    ScriptedPrompts *prompts = nullptr;

private:
    TestFolder m_folder;
};
