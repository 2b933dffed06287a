#include "ui_VidudIdiz.h"
#include "window/VidudIdiz.h"

#include "core/workspace.h"
#include "core/zoomfit.h"
#include "editor/labeldraw.h"
#include "window/openingsession.h"
#include "window/pageplaceholder.h"
#include "window/thumbnailstrip.h"

#include <QImageReader>
#include <QPixmap>

bool VidudIdiz::pageImageLoads() const
{
    // The header is enough to know the file is an image we can show.
    return m_document.isRendered(ui->spinBox_pagenumber->value()) && !m_document.currentImage.isEmpty()
           && QImageReader(m_document.currentImage).size().isValid();
}

void VidudIdiz::showPNG()
{
    const int pageNumber = ui->spinBox_pagenumber->value();
    const bool rendered = m_document.isRendered(pageNumber);
    const QPixmap page = rendered ? QPixmap(m_document.currentImage) : QPixmap();
    const QSize imageSize = rendered ? page.size() : cutPlan.imageSize(pageNumber - 1);
    canvas->imageWidth = imageSize.width();
    canvas->imageHeight = imageSize.height();
    if (!m_document.manualZoom)
        m_document.zoom = zoomfit::fitted(canvas->imageWidth, canvas->imageHeight, m_document.zoom);
    canvas->displayWidth = canvas->imageWidth * m_document.zoom;
    canvas->displayHeight = canvas->imageHeight * m_document.zoom;

    const QSize shown = zoomfit::displaySize(canvas->imageWidth, canvas->imageHeight, m_document.zoom);
    if ((rendered && page.isNull()) || shown.isEmpty())
        return; // the canvas keeps the last page's picture and size
    // A page the run has not reached yet is asked for: it comes next.
    if (!rendered && isOpening())
        m_openingSession->requestPage(pageNumber);
    const QPixmap scaled = rendered ? page.scaled(shown, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
                                    : pagePlaceholder(shown, pageNumber);
    if (scaled.isNull())
        return;
    // The page is the canvas's background; the lines are painted over it.
    QPalette palette = canvas->palette();
    palette.setBrush(QPalette::All, QPalette::Window, QBrush(scaled));
    canvas->setPalette(palette);
    canvas->setFixedSize(shown);
}

void VidudIdiz::on_pushButton_zoomout_clicked()
{
    m_document.manualZoom = true;
    m_document.zoom = zoomfit::enlarged(m_document.zoom);
    showPNG();
    canvas->zoomin();
}

void VidudIdiz::on_pushButton_zoomin_clicked()
{
    m_document.manualZoom = true;
    m_document.zoom = zoomfit::reduced(m_document.zoom);
    showPNG();
    canvas->zoomout();
}

void VidudIdiz::on_pushButton_up_clicked()
{
    ui->spinBox_pagenumber->setValue(ui->spinBox_pagenumber->value() - 1);
}

void VidudIdiz::on_pushButton_down_clicked()
{
    if (!m_document.isOpen())
        return;
    ui->spinBox_pagenumber->setValue(ui->spinBox_pagenumber->value() + 1);
}

void VidudIdiz::setPageButtons(int page)
{
    ui->pushButton_down->setEnabled(page != cutPlan.pageCount());
    ui->pushButton_up->setEnabled(page != 1);
}

void VidudIdiz::pagechange()
{
    if (!m_document.isOpen())
        return;
    m_document.manualZoom = false;
    canvas->linesShown = false;
    const int page = ui->spinBox_pagenumber->value();
    if (page == 0) {
        ui->spinBox_pagenumber->setValue(1); // runs the switch again with 1
        return;
    }
    // While the first document is still converting, the spin box can name
    // pages that have no layout yet.
    if (page > cutPlan.pageCount())
        return;
    setPageButtons(page);

    m_thumbnailStrip->highlight(page);

    m_document.currentImage = workspace::pageImagePath(page);
    showPNG();
    ui->pushButton_ver->setChecked(false);
    ui->pushButton_drawline->setChecked(false);
    canvas->drawMode = DrawMode::None;
    loadPageIntoCanvas(page);
}

void VidudIdiz::viewchage()
{
    m_document.manualZoom = false;
    const int row = m_thumbnailStrip->highlightedPage() - 1;
    if (row < 0 || row >= cutPlan.pageCount())
        return;
    ui->pushButton_ver->setChecked(false);
    ui->pushButton_drawline->setChecked(false);
    canvas->drawMode = DrawMode::None;

    // The spin box only follows: its page switch must not run a second time.
    const bool spinConnected
        = disconnect(ui->spinBox_pagenumber, &QSpinBox::valueChanged, this, &VidudIdiz::pagechange);
    ui->spinBox_pagenumber->setValue(row + 1);
    if (spinConnected)
        connect(ui->spinBox_pagenumber, &QSpinBox::valueChanged, this, &VidudIdiz::pagechange);
    setPageButtons(ui->spinBox_pagenumber->value());

    m_document.currentImage = workspace::pageImagePath(row + 1);
    showPNG();
    loadPageIntoCanvas(row + 1);
    canvas->delrec();
}
