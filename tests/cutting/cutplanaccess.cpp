/*
 * Puts a VidudIdiz window into the state that opening a document and paging would leave, by
 * writing its members directly, and builds windows whose prompts come from a script. openPages
 * writes white page images, records the path and page count, builds cutPlan from the sizes, then
 * shows page 1. showPage takes the page size from cutPlan, scales it by the window's zoom onto the
 * canvas, and loads the page's layout. repaint and setZoom rebuild the cuts and pieces from the
 * canvas lines, so cutPlan.build must come before any showPage.
 */
#include "cutplanaccess.h"

#include "cutting/pieces.h"
#include "editor/cutlinemodel.h"
#include "editor/labeldraw.h"
#include "ui_VidudIdiz.h"
#include "window/VidudIdiz.h"
#include "core/workspace.h"

#include <QFile>
#include <QImage>
#include <QSignalBlocker>
#include <QtTest>

void CutPlanAccess::openPages(VidudIdiz &window, const QString &documentPath, const QVector<QSize> &sizes)
{
    // QVERIFY returns on failure, so no images are written if the folder is missing.
    QVERIFY(workspace::ensureFolder(workspace::pageFolder()));
    for (int page = 1; page <= sizes.size(); ++page) {
        // Pages are numbered from 1, while the sizes are indexed from 0.
        QImage image(sizes[page - 1], QImage::Format_RGB32);
        image.fill(Qt::white);
        QVERIFY(image.save(workspace::pageImagePath(page), "PNG"));
    }
    window.m_documentPath = documentPath;
    window.m_pageCount = sizes.size();
    window.cutPlan.build(sizes);
    {
        // The blocker keeps the range change from reaching the window's page-switch handler.
        const QSignalBlocker blocker(window.ui->spinBox_pagenumber);
        window.ui->spinBox_pagenumber->setRange(1, sizes.size());
    }
    window.ui->pushButton_save->setEnabled(true);
    showPage(window, 1);
}

void CutPlanAccess::showPage(VidudIdiz &window, int page)
{
    {
        const QSignalBlocker blocker(window.ui->spinBox_pagenumber);
        window.ui->spinBox_pagenumber->setValue(page);
    }
    window.m_currentImage = workspace::pageImagePath(page);
    // With zoom 0.5, a 1275 x 1650 page gives a display size of about 637 by 825.
    const QSize size = window.cutPlan.imageSize(page - 1);
    labeldraw *canvas = window.canvas;
    canvas->imageWidth = size.width();
    canvas->imageHeight = size.height();
    canvas->displayWidth = size.width() * window.m_zoom;
    canvas->displayHeight = size.height() * window.m_zoom;
    canvas->linesShown = false;
    window.loadPageIntoCanvas(page);
    repaint(window);
}

void CutPlanAccess::setZoom(VidudIdiz &window, float zoom)
{
    window.m_zoom = zoom;
    labeldraw *canvas = window.canvas;
    // The stored image size is kept, so only the display scale changes.
    canvas->displayWidth = canvas->imageWidth * zoom;
    canvas->displayHeight = canvas->imageHeight * zoom;
    canvas->zoomin();
    repaint(window);
}

void CutPlanAccess::repaint(VidudIdiz &window)
{
    labeldraw *canvas = window.canvas;
    // Cuts come from the lines' fractions first, because the pieces need both cut lists and the
    // display size.
    canvas->verticalCuts = pieces::rebuildCuts(cutlines::fractions(canvas->verticalLines));
    canvas->horizontalCuts = pieces::rebuildCuts(cutlines::fractions(canvas->horizontalLines));
    pieces::rebuildPieces(canvas->pieces, canvas->verticalCuts, canvas->horizontalCuts, canvas->displayWidth,
                          canvas->displayHeight, canvas->pieceOrder, canvas->deleteMode);
    emit canvas->updateRecandLine();
}

float CutPlanAccess::zoom(const VidudIdiz &window)
{
    return window.m_zoom;
}

WindowUnderTest::WindowUnderTest()
{
    // The workspace and the log lie below folders named after these.
    QCoreApplication::setOrganizationName(QStringLiteral("Quillon"));
    QCoreApplication::setApplicationName(QStringLiteral("Tessera"));
    window = std::make_unique<VidudIdiz>();
    // The window takes ownership of the prompts, and the raw pointer stays valid while the window
    // lives.
    auto scripted = std::make_unique<ScriptedPrompts>();
    prompts = scripted.get();
    window->setPrompts(std::move(scripted));
}

// The window goes while its folder is still the working directory: it may
// write there as it closes.
WindowUnderTest::~WindowUnderTest()
{
    window.reset();
}

QByteArray WindowUnderTest::boxFile() const
{
    QFile file(m_folder.filePath(QStringLiteral("box.txt")));
    // A readable placeholder, not an empty array, shows up in a failing comparison when the file
    // is missing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no box.txt)");
}
