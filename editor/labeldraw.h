#pragma once

#include "cutting/pieces.h"
#include "editor/cutline.h"
#include "editor/piecemarkpainter.h"

#include <QLabel>
#include <QVector>

class QPainter;
class QRegion;

// The page canvas: shows the page (as its background brush) and holds what
// the user edits on it: the cut lines, the selection, the undo history, the
// pieces the lines make, and the editing modes. It holds one page at a time;
// the window keeps every page's layout and loads it here on a page change.
//
// Every edit (a line added, moved, deleted or undone, a grid, a piece
// toggled, a new order, delete mode, a page loaded) cuts the pieces afresh at
// once and emits changed(), on which the window stores the page. Painting
// only draws what the canvas holds; the signals it emits are echoes that
// change nothing.
class labeldraw : public QLabel
{
    Q_OBJECT

public:
    explicit labeldraw(QWidget *parent = nullptr);

    QVector<CutLine> verticalLines;
    QVector<CutLine> horizontalLines;
    int selectedVertical = -1;
    int selectedHorizontal = -1;
    // Orientation of the line picked last. Set by a press on a line and never
    // reset to None.
    LineKind selectionKind = LineKind::None;
    DrawMode drawMode = DrawMode::None;
    float displayWidth = 0;
    float displayHeight = 0;
    float imageWidth = 0;
    float imageHeight = 0;
    bool buttonDown = false;
    bool dragging = false;
    bool overLine = false;
    int moveUndoDepth = 0;
    QVector<UndoRecord> undoStack;
    // What undo took back, newest last. Every edit that undo can take back
    // empties it; a page change keeps it, as it keeps undoStack.
    QVector<RedoRecord> redoStack;
    QVector<float> verticalCuts;
    QVector<float> horizontalCuts;
    QVector<Piece> pieces;
    bool deleteMode = false;
    // In join mode a press on one piece and the release on another make the
    // rectangle of cells from the one to the other a single piece, and a
    // click on a joined piece splits it again. The window keeps it apart
    // from delete mode and the drawing tools.
    bool joinMode = false;
    // Row by row is the order list's "Horizontal", column by column its "Vertical".
    pieces::Order pieceOrder = pieces::Order::RowByRow;
    // Set by every line add, cleared by the window on a page change; while
    // clear, lines are not drawn and painting emits no signal.
    bool linesShown = false;
    QLabel *verticalHint = nullptr;
    QLabel *horizontalHint = nullptr;
    // How far the pieces reach over the cuts, in page-image pixels: a light
    // band on each side of every line shows it.
    float overlap = 0;

    // Puts lines at the given fractions (placeholders included) in place of
    // every line on the page, and `joins` in place of its joined pieces, as
    // one step that undo takes back, with the change of the page's order
    // that came with them.
    void replaceLines(const QVector<float> &horizontal, const QVector<float> &vertical,
                      const QVector<QRect> &joins = {}, const std::optional<OrderChange> &orderChange = {});
    // The page's order that the last undo or redo put back, where its step
    // had set one; for the window, which keeps the order, to restore.
    std::optional<PageOrder> orderPutBack;

    // Puts `joins` (rectangles of grid cells) in place of the page's joined
    // pieces, as one step that undo takes back.
    void setJoins(const QVector<QRect> &joins);
    // Puts lines at the given fractions in place of every line on the page
    // and leaves out the pieces of the `deleted` cells, in delete mode when
    // it leaves any out: one step that undo takes back, deleted pieces and
    // delete mode included.
    void replaceLayout(const QVector<float> &horizontal, const QVector<float> &vertical,
                       const QVector<QPoint> &deleted);
    // Whether undo and redo have a step to take. In delete mode only a step
    // that took the page into delete mode can be undone, and only one that
    // undo took out of it redone: any other would drop the pieces deleted
    // since.
    bool canUndo() const;
    bool canRedo() const;

    // A blank canvas: no page, no lines or pieces, no mode.
    void showNoPage();
    // Replaces the page on the canvas. An empty `pcs` gets the whole-page
    // piece, in the caller's vector too.
    void loadPageLayout(const QVector<float> &hf, const QVector<float> &vf, QVector<Piece> &pcs);

    // The sorted cut lists, from the lines.
    void rebuildCuts();
    // The pieces, from the cut lists and in pieceOrder; in delete mode each
    // keeps its deleted flag.
    void rebuildPieces();
    // The cut lists and the pieces from the lines as they are now, then
    // changed(). The window calls it after setting the order or delete mode.
    void recut();

    // The pieces as the page image measures them: cut from the lines by the
    // same computation as the plan and tessera-cut use, with the deleted
    // flags of the pieces on the canvas, cell by cell.
    QVector<Piece> imagePieces() const;

signals:
    // After every edit, with the lines and pieces as the edit left them.
    void changed();
    void updateMainButton(bool bothKinds);
    void updateRecandLine();
    void updaterectIcon();
    void updatePosition(float fx);

public slots:
    void addVertical(float nX, float nY);
    void addHorizontalLine(float nY, float nX);
    void addVerHor(float h, float v);
    void delline();
    void dellineAll();
    void backDeline();
    // Takes back the newest undo.
    void redo();
    void zoomin();
    void zoomout();
    void delrec();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Every edit that undo can take back goes on the history here.
    void recordEdit(const UndoRecord &record);
    PieceState pieceState() const;
    // Every line on the page replaced and the pieces made as `after` says,
    // as one step that undo takes back.
    void replaceAll(const QVector<float> &horizontal, const QVector<float> &vertical, const PieceState &after,
                    const std::optional<OrderChange> &orderChange = {});
    // The pieces cut afresh from the lines, then left out as `state` says.
    void restorePieces(const PieceState &state);
    void keepSelectionValid();
    void relayoutLines();
    // Appends a line without asking for a repaint, which the caller chooses:
    // the whole canvas after an add, only what moved during a drag.
    void appendLine(LineKind kind, float position, float length);

    void pickLineAt(const QPointF &point);
    // The join or split that a press at the cells `pressed` and a release at
    // `point` make in join mode.
    void joinOnRelease(const QRect &pressed, const QPointF &point);
    // Undo and redo of a join: `wanted` in place of the joins when the page
    // still has `expected` on a grid of that size; false, touching nothing,
    // otherwise.
    bool swapJoins(const QVector<QRect> &expected, const QVector<QRect> &wanted, QSize grid);
    QSize gridSize() const;
    void runLineMenu();
    void dragSelectedLineTo(const QPointF &point);
    QRegion selectedLineBand() const;

    void drawLines(QPainter &painter, const QRect &dirty);
    void drawOverlapBands(QPainter &painter);
    void drawPieceMarks(QPainter &painter, const QRect &dirty);

    PieceMarkPainter m_markPainter;
    // The cells of the piece a press in join mode hit; null when none did.
    QRect m_joinPress;
};
