#pragma once

#include "cutting/cutplan.h"
#include "editor/cutline.h"
#include "window/opendocument.h"
#include "window/prompts.h"

#include <QMainWindow>
#include <QModelIndex>
#include <QSize>
#include <QVector>

#include <memory>

class AboutDialog;
class CutJob;
class OpeningSession;
class PageFileRemoval;
class AppDialog;
class QImage;
class QLabel;
class QMovie;
class QProgressDialog;
class RenderingStatus;
class QScrollArea;
class QSplitDialog;
class ThumbnailStrip;
class labeldraw;
struct SavedPage;

namespace linesuggestion {
struct Lines;
}

namespace Ui {
class VidudIdiz;
}

// The main window: the two button rows, the thumbnail strip, the page canvas
// and everything the open document needs.
class VidudIdiz : public QMainWindow
{
    Q_OBJECT

public:
    explicit VidudIdiz(QWidget *parent = nullptr);
    ~VidudIdiz() override;

    // Tests answer the window's questions and file dialogs themselves.
    void setPrompts(std::unique_ptr<Prompts> prompts);
    // From the converter's start until the opening has completed, failed or
    // been cancelled; the document's first pages may be on screen meanwhile.
    bool isOpening() const;
    // The zoom the page on screen is shown at.
    float zoom() const
    {
        return m_document.zoom;
    }

    // Opens `path` as a drop of that one file does: the file named on the
    // command line ("Open With" in a file manager) comes this way too, so a
    // missing or broken file gets the converter's reason like any other.
    void openDropped(const QString &path);

    Ui::VidudIdiz *ui;
    labeldraw *canvas = nullptr;

    // Every page's layout of the open document.
    CutPlan cutPlan;

    QString outputPath;

public slots:
    void on_action_Open_triggered();
    void on_action_Save_triggered();
    void on_action_Exit_triggered();
    void on_action_Help_triggered();
    void on_action_contruct_us_triggered();
    void showAboutDialog();

    void on_pushButton_drawline_clicked();
    void on_pushButton_ver_clicked();
    void on_pushButton_del_line_clicked();
    void on_pushButton_back_clicked();
    // Takes back an undo, on the terms undo has: in delete mode only a trim.
    void on_pushButton_redo_clicked();
    void on_actionDelete_ALL_triggered();
    void on_pushButton_clear_clicked();
    void on_pushButton_split_clicked();
    void on_pushButton_apply_clicked();
    void on_pushButton_delRec_clicked();
    // Join mode, on or off for the page on screen (joinmode.cpp).
    void on_pushButton_join_clicked();
    void on_pushButton_zoomin_clicked();
    void on_pushButton_zoomout_clicked();
    void on_pushButton_up_clicked();
    void on_pushButton_down_clicked();
    void on_pushButton_clicked();
    void pagechange();
    void viewchage();

    void Updateoutput();
    void UpdateoutputIcon();
    void Updatepositionout(float fx);
    void updateMainButtonout(bool bol);
    // A new piece order shows at once, not at the next repaint. It is the
    // order of the page on screen and of every page without one of its own.
    void on_comboBox_order_currentIndexChanged(int index);
    // Lines placed in the page's blank gaps (suggesting.cpp): on the page on
    // screen, as one undoable step, or on pages chosen in the range dialog,
    // each from its own content.
    void on_actionSuggest_Cut_Lines_triggered();
    void on_actionSuggest_Cut_Lines_on_Pages_triggered();
    // Kept in the settings; the canvas shows it and the cut job uses it.
    void on_doubleSpinBox_overlap_valueChanged(double millimetres);
    // The white margins cut away (trimming.cpp): on the page on screen, as
    // one undoable step, or on pages chosen in the range dialog, each page
    // to its own content or to a box its odd or even pages or all share.
    // The kept margin is kept in the settings.
    void on_actionTrim_Margins_triggered();
    void on_actionTrim_Margins_on_Pages_triggered();
    void on_doubleSpinBox_keepMargin_valueChanged(double millimetres);
    // The whole plan kept in a file and laid over a document again
    // (cutplanfiles.cpp).
    void on_actionSave_Cut_Plan_triggered();
    void on_actionOpen_Cut_Plan_triggered();

    void showPNG();
    void removeFolder(QString folder);
    // The opening has ended, well or not: the busy signs go, and the document
    // is shown as the page folder holds it, or the reason told.
    void closeProgressDia();

    void Indorvhrect();
    void enabelall();
    void openexcel(QString excel);

    // Connected by the form's name-based wiring; they have nothing to do.
    void on_pushButton_openfile_clicked();
    void on_pushButton_openfile_released();
    void on_pushButton_save_clicked();
    void on_action_About_triggered();
    void on_action_Open_hovered();
    void on_listwidget_view_activated(QModelIndex index);
    void on_frame_back_customContextMenuRequested(QPoint pos);
    void on_actionAddHorizontal_Line_triggered();
    void on_actionAdd_VercalLine_triggered();
    void on_actionDlete_Line_triggered();
    void on_actionUndo_triggered();
    void on_lineEdit_pretage_cursorPositionChanged(int oldPos, int newPos);
    void on_pushButton_drawrect_clicked();
    void on_pushButton_del_rect_clicked();
    void on_pushButton_hor_clicked();
    void on_lineEdit_cursorPositionChanged(int oldPos, int newPos);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    // Asks before drawn work that no Cut and Save has written is lost.
    void closeEvent(QCloseEvent *event) override;

private:
    // The page on the canvas as the plan stores it (pagestore.cpp).
    PageLayout layoutOnCanvas() const;
    // Restores page `page` (1-based) from the plan into the canvas.
    void loadPageIntoCanvas(int page);
    // Runs the page-range dialog: false when it was cancelled, else the
    // pages it names, warned about where invalid. With "Only pages of this
    // size" only the pages of the size of the page on screen stay, and
    // `leftOut` counts the others; without it, `leftOut` is -1.
    bool askForPages(QVector<int> *pages, int *leftOut);
    static QString pagesLeftOut(int count);
    // The order box shows `order`, and the canvas cuts in it (lineediting.cpp).
    void showPageOrder(pieces::Order order);
    void putBackShownPageOrder();

    // Whether the open document may be closed: true when it has no cut
    // lines or deleted pieces that no Cut and Save has written, or when the
    // user chose to discard them (drawnwork.cpp).
    bool mayDiscardDrawnWork();

    // Runs of the converter overwrite each other's files, and a cut needs the
    // stores that an opening is still building: while a converter runs or a
    // document is being opened, an open or a drop is refused with a word in
    // the status bar.
    bool refuseWhileBusy();

    // The cut job's file name, asked for in the save dialog (cutandsave.cpp).
    QString chosenOutputPath();
    // The crop-box file's text: the plan with the overlap of the "Overlap:" box.
    QByteArray cropBoxText() const;
    // The "Overlap:" box starts from the settings (overlapbox.cpp).
    void setUpOverlapBox();
    void setUpKeepMarginBox();
    // Lays a trim over the page on screen through the canvas.
    void trimShownPage(const SavedPage &trimmed);
    // Lays a suggestion over the page on screen, its order included
    // (suggesting.cpp).
    void suggestOnShownPage(const linesuggestion::Lines &lines);
    void setUpViewerKeys();
    void showFirstPage();
    void showLastPage();

    // Delete mode (deletemode.cpp). The delete button mirrors the mode of the
    // page on screen: checked with "Quit Delete", or "Delete Pieces".
    void showDeleteMode(bool on);
    // Asks whether to leave delete mode; on Yes the canvas leaves it.
    bool askToLeaveDeleteMode(QWidget *questionParent);

    // Join mode (joinmode.cpp): the button and the menu entry mirror the
    // canvas's mode.
    void showJoinMode(bool on);

    // Whether the page image on screen can be read: without one there is no
    // document to draw on, apply or delete pieces of (pageview.cpp).
    bool pageImageLoads() const;
    // The two drawing-mode buttons' shared work.
    void switchDrawingMode(DrawMode mode);
    std::unique_ptr<Prompts> m_prompts;
    // The crop run of Cut and Save; an opening runs its own converter.
    CutJob *m_cutJob = nullptr;
    OpeningSession *m_openingSession = nullptr;
    OpenDocument m_document;

    QScrollArea *m_scrollArea = nullptr;
    QProgressDialog *m_progressDialog = nullptr;
    QLabel *m_busyLabel = nullptr;
    // The three dialogs are made once and reused, so they keep their values
    // between uses. They have no parent widget, hence owned here.
    std::unique_ptr<AboutDialog> m_aboutDialog;
    std::unique_ptr<QSplitDialog> m_gridDialog;
    std::unique_ptr<AppDialog> m_rangeDialog;

    QString m_baseTitle;

    // Whether each drawing tool's one-time hint has been shown.
    bool m_verticalHintShown = false;
    bool m_horizontalHintShown = false;

    // Opening a document and showing its pages (opening.cpp, openingsession.h,
    // pageview.cpp, thumbnailstrip.h, dropandhelp.cpp).
    enum class OpeningSource { FileDialog, Drop };
    // An opening runs from the converter's start until its completion (the
    // text layers are read after the converter has ended); a second one in
    // between would delete the first one's page files under it.
    void deletePageFiles();
    // The opening from the moment the document's path is known: the window
    // names the document and the converter renders its pages.
    // password: given by the user for a locked document (passwordopening.cpp).
    void beginOpening(const QString &path, OpeningSource source, const QByteArray &password = QByteArray());
    // A locked document: asks for its password ("Wrong password." after a
    // wrong one) and opens it again with it; Cancel leaves no document.
    void askPasswordAndOpenAgain(bool wrongBefore);
    OpeningSource m_openingSource = OpeningSource::FileDialog;
    // No document: what the window shows at start-up, after a failed or a
    // cancelled opening. The one reset of everything a document sets.
    void showNoDocument();
    // The document as the page images on disk make it, or, when the run
    // failed or wrote none, no document and the reason told: false then.
    bool showPagesOnDisk(QString failure);
    // A new document of pages of these image sizes: the stores, the page
    // controls and page 1 on the canvas.
    void showDocumentPages(const QVector<QSize> &imageSizes);
    // The busy dialog or animation that stands for the opening until the
    // converter has said how many pages there are.
    void closeBusyIndicators();
    void setPageButtons(int page);

    // Pages arriving while the converter runs (pagearrival.cpp). The document
    // is set up as soon as its page count and sizes are announced, so the user
    // can work on page 1 while the rest are rendered; what reads pages not
    // rendered yet has them rendered first.
    void showAnnouncedPages(const QVector<QSize> &imageSizes);
    void showArrivedPage(int page);
    // Stops the run and leaves no document, without a question or a message.
    void cancelOpening();
    // Has the converter render first those of `pages` not rendered yet, and
    // waits for them with a dialog the user may cancel; false when cancelled
    // or when the run ended without them. What reads the pages' images
    // (suggestions and trims on pages) works so during the run.
    bool renderFirst(const QVector<int> &pages);
    // Refuses, with a word in the status bar, what needs the page on screen
    // and the sizes of the others only (Apply, Cut and Save): those work on a
    // big book long before its last page is rendered.
    bool refuseUntilPageOnScreenRendered();

    // Why the open document can be viewed but not cut; empty when it can be
    // cut. The crop run would refuse it at the end, after all the drawing.
    QString m_notCuttable;
    // Refuses Cut and Save, with the reason, for a document that cannot be cut.
    bool refuseCutOfViewOnlyDocument();
    RenderingStatus *m_renderingStatus = nullptr;
    QMovie *m_busyMovie = nullptr;
    ThumbnailStrip *m_thumbnailStrip = nullptr;
    std::unique_ptr<PageFileRemoval> m_pageFileRemoval;

    // Thumbnail-strip border drag.
    bool hoverStripBorder = false;
    bool draggingStripBorder = false;
    bool hoverPageAreaBottom = false;
    bool pressPageAreaBottom = false;

    // After a cut written over the open document the file holds the pieces,
    // not the pages on screen: the window opens it again, so that what the
    // user sees is what the next cut reads.
    void reopenOverwrittenDocument();
};
