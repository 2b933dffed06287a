/*
 * Sets up the main window. The constructor builds the form, centres it and gives its buttons
 * tooltips. It puts the canvas in a scroll area and wires the canvas, buttons, menu actions, cut
 * job, thumbnail strip, opening session and status widget to the window's slots. Prompts start as
 * dialog prompts, and tests replace them through setPrompts. refuseWhileBusy guards new work while
 * a cut or an opening runs. The name-wired slots here stay empty because their signals are
 * connected explicitly.
 */
#include "window/VidudIdiz.h"
#include "ui_VidudIdiz.h"

#include "cutting/AppDialog.h"
#include "editor/QSplitDialog.h"
#include "editor/labeldraw.h"
#include "window/AboutDialog.h"
#include "window/cutjob.h"
#include "window/openingsession.h"
#include "window/pagefileremoval.h"
#include "window/renderingstatus.h"
#include "window/thumbnailstrip.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressDialog>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>

#include <algorithm>

// The three dialogs have no parent widget, so the window owns them through unique_ptr.
VidudIdiz::VidudIdiz(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui::VidudIdiz)
    , m_prompts(std::make_unique<DialogPrompts>())
    , m_aboutDialog(std::make_unique<AboutDialog>())
    , m_gridDialog(std::make_unique<QSplitDialog>())
    , m_rangeDialog(std::make_unique<AppDialog>())
{
    ui->setupUi(this);
    // primaryScreen can be null, for example with no display; the window then keeps its default
    // position.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect desktop = screen->geometry();
        // Centres the window on the screen: for a screen 0..1919 wide and a window 800 wide, x =
        // 1919/2 - 799/2 = 959 - 399 = 560.
        move((desktop.left() + desktop.right()) / 2 - (width() - 1) / 2,
             (desktop.top() + desktop.bottom()) / 2 - (height() - 1) / 2);
    }

    m_baseTitle = QStringLiteral("Quillon Tessera");
    ui->pushButton_about->setText(QStringLiteral("About"));
    ui->pushButton_about->setIcon(QIcon(QStringLiteral(":/iconoption/icons/about.png")));
    setWindowTitle(m_baseTitle);

    // Nothing to cut until a document has been chosen.
    ui->pushButton_save->setEnabled(false);

    ui->pushButton_ver->setToolTip(QStringLiteral("Draw vertical lines"));
    ui->pushButton_drawline->setToolTip(QStringLiteral("Draw horizontal lines"));
    ui->pushButton_del_line->setToolTip(QStringLiteral("Remove selected lines"));
    ui->pushButton_split->setToolTip(QStringLiteral("Add a grid"));
    ui->pushButton_openfile->setToolTip(QStringLiteral("Open a pdf file to cu.t"));
    ui->pushButton_clear->setToolTip(QStringLiteral("Remove all the lines from the current page."));
    ui->pushButton_delRec->setToolTip(QStringLiteral("Remove some pieces cut from a page, or a whole page."));

    // Checked, the delete button shows "Quit Delete" in bold; the layout
    // sizes it for its normal text, so keep room for the bold one.
    QFont bold = ui->pushButton_delRec->font();
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    const int widestText = std::max(boldMetrics.horizontalAdvance(QStringLiteral("Quit Delete")),
                                    boldMetrics.horizontalAdvance(QStringLiteral("Delete Pieces")));
    // The minimum width is the wider bold label, plus the icon width, plus 24 pixels of padding.
    ui->pushButton_delRec->setMinimumWidth(widestText + ui->pushButton_delRec->iconSize().width() + 24);

    ui->progressBar_cut->hide();
    ui->label_cutinfo->hide();

    // Needed for dragEnterEvent and dropEvent to be called.
    setAcceptDrops(true);

    m_progressDialog = new QProgressDialog(this);
    m_progressDialog->setWindowTitle(QStringLiteral("Quillon Tessera"));
    // A progress dialog shows itself after a delay unless told otherwise; it
    // only ever appears when an opening runs it.
    m_progressDialog->reset();
    m_progressDialog->hide();

    // setWidget below reparents the canvas into the scroll area, which then owns it.
    canvas = new labeldraw(ui->frame_back);
    auto *frameLayout = new QHBoxLayout;
    m_scrollArea = new QScrollArea;
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setBackgroundRole(QPalette::Dark);
    m_scrollArea->setWidget(canvas);
    // Keeps a page smaller than the viewport in the top-left corner instead of centred.
    m_scrollArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    canvas->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    frameLayout->addWidget(m_scrollArea);
    ui->frame_back->setLayout(frameLayout);

    connect(canvas, &labeldraw::changed, this, &VidudIdiz::Updateoutput);
    // Both canvas signals run the same refresh.
    connect(canvas, &labeldraw::updateRecandLine, this, &VidudIdiz::Updateoutput);
    connect(canvas, &labeldraw::updaterectIcon, this, &VidudIdiz::UpdateoutputIcon);
    connect(canvas, &labeldraw::updatePosition, this, &VidudIdiz::Updatepositionout);
    connect(canvas, &labeldraw::updateMainButton, this, &VidudIdiz::updateMainButtonout);
    QPalette canvasPalette = canvas->palette();
    canvasPalette.setBrush(QPalette::All, QPalette::Window, Qt::white);
    canvas->setPalette(canvasPalette);
    setUpOverlapBox();
    setUpKeepMarginBox();
    setUpViewerKeys();

    // Set on both widgets, so mouseMoveEvent arrives without a button held, as hover over the
    // strip border needs.
    setMouseTracking(true);
    ui->centralwidget->setMouseTracking(true);

    // Because of this explicit connection, the name-wired on_pushButton_openfile_clicked must stay
    // empty, or one click would open twice.
    connect(ui->pushButton_openfile, &QPushButton::clicked, this, &VidudIdiz::on_action_Open_triggered);
    connect(ui->pushButton_save, &QPushButton::clicked, this, &VidudIdiz::on_action_Save_triggered);
    connect(ui->pushButton_suggest, &QPushButton::clicked, this, &VidudIdiz::on_actionSuggest_Cut_Lines_triggered);
    connect(ui->pushButton_trim, &QPushButton::clicked, this, &VidudIdiz::on_actionTrim_Margins_triggered);
    connect(ui->action_About, &QAction::triggered, this, &VidudIdiz::showAboutDialog);
    connect(ui->pushButton_about, &QPushButton::clicked, this, &VidudIdiz::showAboutDialog);
    connect(ui->actionAddHorizontal_Line, &QAction::triggered, this, &VidudIdiz::on_pushButton_drawline_clicked);
    connect(ui->actionAdd_VercalLine, &QAction::triggered, this, &VidudIdiz::on_pushButton_ver_clicked);
    connect(ui->actionDlete_Line, &QAction::triggered, this, &VidudIdiz::on_pushButton_del_line_clicked);
    // The menu entry clicks the button, so a checkable button toggles and its own clicked slot
    // does the work.
    connect(ui->actionJoin_Pieces, &QAction::triggered, ui->pushButton_join, &QPushButton::click);
    connect(ui->actionUndo, &QAction::triggered, this, &VidudIdiz::on_pushButton_back_clicked);
    // Both keys that desktops use for redo.
    ui->actionRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(ui->actionRedo, &QAction::triggered, this, &VidudIdiz::on_pushButton_redo_clicked);
    connect(ui->spinBox_pagenumber, &QSpinBox::valueChanged, this, &VidudIdiz::pagechange);
    m_busyLabel = new QLabel(ui->frame_back);
    m_busyLabel->hide();

    m_cutJob = new CutJob(this);
    // The end of a cut turns the controls back on.
    connect(m_cutJob, &CutJob::finished, this, &VidudIdiz::enabelall);
    m_thumbnailStrip = new ThumbnailStrip(ui->listwidget_view, this);
    connect(m_thumbnailStrip, &ThumbnailStrip::pageClicked, this, &VidudIdiz::viewchage);
    // The pictures the user scrolls to are asked for, as a page gone to is.
    connect(m_thumbnailStrip, &ThumbnailStrip::scrolledTo, this, [this](int page) {
        // Outside an opening, or for a page already rendered, scrolling asks for nothing.
        if (isOpening() && !m_document.isRendered(page))
            m_openingSession->requestPage(page);
    });
    m_openingSession = new OpeningSession(this);
    connect(m_openingSession, &OpeningSession::pagesAnnounced, this, &VidudIdiz::showAnnouncedPages);
    connect(m_openingSession, &OpeningSession::pageDone, this, &VidudIdiz::showArrivedPage);
    connect(m_openingSession, &OpeningSession::finished, this, &VidudIdiz::closeProgressDia);
    m_pageFileRemoval = std::make_unique<PageFileRemoval>();
    m_renderingStatus = new RenderingStatus(this);
    statusBar()->addPermanentWidget(m_renderingStatus);
    connect(m_renderingStatus, &RenderingStatus::cancelRequested, this, &VidudIdiz::cancelOpening);
    // The range dialog's warnings go where the window's do.
    m_rangeDialog->setWarning(
        [this](const QString &title, const QString &text) { m_prompts->warn(m_rangeDialog.get(), title, text); });
}

VidudIdiz::~VidudIdiz()
{
    delete ui;
}

void VidudIdiz::setPrompts(std::unique_ptr<Prompts> prompts)
{
    // The old prompts are destroyed. The range dialog's warning lambda reads m_prompts at call
    // time, so it uses the new ones too.
    m_prompts = std::move(prompts);
}

bool VidudIdiz::refuseWhileBusy()
{
    // The cut job is checked first, so when both are busy, the converter message is the one shown,
    // for 5000 ms.
    if (m_cutJob->isRunning()) {
        statusBar()->showMessage(tr("Please wait: the converter is still working."), 5000);
        return true;
    }
    if (isOpening()) {
        statusBar()->showMessage(tr("Please wait: the document is still being opened."), 5000);
        return true;
    }
    return false;
}

void VidudIdiz::on_action_Exit_triggered()
{
    // close() goes through closeEvent, which may ask before drawn work is lost.
    close();
}

void VidudIdiz::showAboutDialog()
{
    // Modal; the same dialog object is shown each time.
    m_aboutDialog->exec();
}

// The canvas reports its pieces' icons here; the window shows none.
void VidudIdiz::UpdateoutputIcon()
{
}

void VidudIdiz::on_pushButton_openfile_clicked()
{
}

void VidudIdiz::on_pushButton_openfile_released()
{
}

void VidudIdiz::on_pushButton_save_clicked()
{
}

// The action is connected to showAboutDialog explicitly; this slot doing anything would show the
// dialog twice.
void VidudIdiz::on_action_About_triggered()
{
}

void VidudIdiz::on_action_Open_hovered()
{
}

void VidudIdiz::on_listwidget_view_activated(QModelIndex)
{
}

void VidudIdiz::on_frame_back_customContextMenuRequested(QPoint)
{
}

// The action is wired to on_pushButton_drawline_clicked in the constructor, so nothing is done
// here.
void VidudIdiz::on_actionAddHorizontal_Line_triggered()
{
}

void VidudIdiz::on_actionAdd_VercalLine_triggered()
{
}

void VidudIdiz::on_actionDlete_Line_triggered()
{
}

// Undo runs through on_pushButton_back_clicked, connected in the constructor.
void VidudIdiz::on_actionUndo_triggered()
{
}

void VidudIdiz::on_lineEdit_pretage_cursorPositionChanged(int, int)
{
}

void VidudIdiz::on_pushButton_drawrect_clicked()
{
}

void VidudIdiz::on_pushButton_del_rect_clicked()
{
}

void VidudIdiz::on_pushButton_hor_clicked()
{
}

void VidudIdiz::on_lineEdit_cursorPositionChanged(int, int)
{
}
