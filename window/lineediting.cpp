#include "ui_VidudIdiz.h"
#include "window/VidudIdiz.h"

#include "editor/QSplitDialog.h"
#include "editor/labeldraw.h"

#include <QLabel>
#include <QLocale>
#include <QSignalBlocker>

#include <cmath>

void VidudIdiz::on_pushButton_ver_clicked()
{
    switchDrawingMode(DrawMode::Vertical);
}

void VidudIdiz::on_pushButton_drawline_clicked()
{
    switchDrawingMode(DrawMode::Horizontal);
}

void VidudIdiz::switchDrawingMode(DrawMode mode)
{
    const bool vertical = mode == DrawMode::Vertical;
    QPushButton *own = vertical ? ui->pushButton_ver : ui->pushButton_drawline;
    QPushButton *other = vertical ? ui->pushButton_drawline : ui->pushButton_ver;

    if (!pageImageLoads()) {
        own->setChecked(false);
        return;
    }

    if (canvas->deleteMode) {
        if (askToLeaveDeleteMode(this)) {
            own->setChecked(true);
            canvas->drawMode = mode;
            // Out of delete mode the pieces come back whole; show that now.
            canvas->update();
        } else {
            own->setChecked(false);
        }
        return;
    }

    // The first use of each tool shows where to click and sets the piece
    // order that suits the lines it draws, until the canvas next shows the
    // page and follows the order box again.
    bool &hintShown = vertical ? m_verticalHintShown : m_horizontalHintShown;
    if (!hintShown) {
        auto *hint = new QLabel(ui->frame_back);
        hint->setGeometry(50, 50, 108, 32);
        hint->setPixmap(QPixmap(QStringLiteral(":/iconoption/icons/click.png")));
        hint->show();
        (vertical ? canvas->verticalHint : canvas->horizontalHint) = hint;
        hintShown = true;
        canvas->pieceOrder = vertical ? pieces::Order::RowByRow : pieces::Order::ColumnByColumn;
    }

    canvas->overLine = false;
    canvas->selectedVertical = -1;
    canvas->selectedHorizontal = -1;
    showPNG();

    if (own->isChecked()) {
        canvas->drawMode = mode;
        setCursor(Qt::ArrowCursor);
        other->setChecked(false);
        showJoinMode(false);
    } else {
        canvas->drawMode = DrawMode::None;
    }
    update();
}

namespace {

// The typed percentage: "33.5", or "33,5" where the user's locale marks
// decimals with a comma (read as a number there, not as 0). Anything that is
// not a finite number counts as 0; a NaN position would leave the cut lists
// without an order.
float typedPercent(const QString &text)
{
    bool isNumber = false;
    float percent = text.toFloat(&isNumber);
    if (!isNumber) {
        // "1,000" is no thousand where a comma only groups digits.
        QLocale users;
        users.setNumberOptions(QLocale::RejectGroupSeparator);
        percent = users.toFloat(text, &isNumber);
    }
    return isNumber && std::isfinite(percent) ? percent : 0;
}

} // namespace

void VidudIdiz::on_pushButton_clicked()
{
    const float percent = typedPercent(ui->lineEdit_pretage->text());

    // The new line replaces the old one only if the old one could go: in
    // delete mode delline() refuses, and adding alone would leave both.
    if (canvas->selectedHorizontal != -1) {
        const int before = canvas->horizontalLines.size();
        canvas->delline();
        if (canvas->horizontalLines.size() < before)
            canvas->addHorizontalLine(percent / 100 * canvas->displayHeight, canvas->displayWidth);
    } else if (canvas->selectedVertical != -1) {
        const int before = canvas->verticalLines.size();
        canvas->delline();
        if (canvas->verticalLines.size() < before)
            canvas->addVertical(percent / 100 * canvas->displayWidth, canvas->displayHeight);
    }
    ui->lineEdit_pretage->clear();
}

void VidudIdiz::Updatepositionout(float fx)
{
    if (canvas->selectedVertical == -1 && canvas->selectedHorizontal == -1) {
        ui->lineEdit_pretage->clear();
        return;
    }
    // Whole percent, truncated toward zero (0.337 shows 33). Formatted as a
    // double so that a line dragged far off the page cannot overflow an int.
    ui->lineEdit_pretage->setText(QString::number(std::trunc(double(fx * 100.0f)), 'f', 0));
}

void VidudIdiz::updateMainButtonout(bool bol)
{
    if (canvas->deleteMode) {
        ui->comboBox_order->setEnabled(false);
        return;
    }
    ui->comboBox_order->setEnabled(bol);
    // The canvas cuts in the order the box shows, also while the box is off
    // for want of one kind of line: with vertical lines alone the two
    // left-to-right orders list the same pieces, the right-to-left ones do
    // not. The box and a page change set the order as they change; only a
    // drawing tool's first use leaves the canvas in another one until here.
    // Asking for a repaint every time would keep the canvas painting for
    // ever: only a new order needs one.
    const pieces::Order order = pieces::orderAt(ui->comboBox_order->currentIndex());
    if (order != canvas->pieceOrder) {
        canvas->pieceOrder = order;
        canvas->recut();
        canvas->update();
    }
}

// Only a choice of the user's reaches here: a page change sets the box with
// its signals blocked.
void VidudIdiz::on_comboBox_order_currentIndexChanged(int index)
{
    const pieces::Order order = pieces::orderAt(index);
    if (cutPlan.pageCount() > 0)
        cutPlan.chooseOrder(ui->spinBox_pagenumber->value() - 1, order);
    canvas->pieceOrder = order;
    canvas->recut();
    canvas->update();
}

void VidudIdiz::showPageOrder(pieces::Order order)
{
    const QSignalBlocker blocker(ui->comboBox_order);
    ui->comboBox_order->setCurrentIndex(pieces::indexOf(order));
    canvas->pieceOrder = order;
}

void VidudIdiz::on_pushButton_split_clicked()
{
    if (!pageImageLoads())
        return;

    if (canvas->deleteMode) {
        if (!askToLeaveDeleteMode(this))
            return;
        // The grid tool has always named the button this way when it leaves
        // the mode.
        ui->pushButton_delRec->setText(QStringLiteral("Delete zone"));
        canvas->update();
    }

    if (m_gridDialog->exec() != QDialog::Accepted)
        return;
    canvas->addVerHor(float(m_gridDialog->gridHorizontalCount), float(m_gridDialog->gridVerticalCount));
    setCursor(Qt::ArrowCursor);
}

void VidudIdiz::on_pushButton_del_line_clicked()
{
    const bool hasLines = !canvas->verticalLines.isEmpty() || !canvas->horizontalLines.isEmpty();
    if (hasLines && canvas->selectionKind != LineKind::None)
        canvas->delline();
}

void VidudIdiz::on_pushButton_back_clicked()
{
    if (!canvas->canUndo())
        return;
    canvas->backDeline();
    // A trim taken back may leave delete mode, or come back to it.
    showDeleteMode(canvas->deleteMode);
    putBackShownPageOrder();
}

void VidudIdiz::on_pushButton_redo_clicked()
{
    if (!canvas->canRedo())
        return;
    canvas->redo();
    showDeleteMode(canvas->deleteMode);
    putBackShownPageOrder();
}

// A suggestion taken back, or brought again, takes the page's order with it:
// the order it had, its own or the document's, or the suggested one.
void VidudIdiz::putBackShownPageOrder()
{
    if (!canvas->orderPutBack || cutPlan.pageCount() == 0)
        return;
    const int index = ui->spinBox_pagenumber->value() - 1;
    PageLayout layout = cutPlan.page(index);
    layout.orderChosen = canvas->orderPutBack->chosen;
    layout.order = layout.orderChosen ? canvas->orderPutBack->order : cutPlan.documentOrder();
    cutPlan.store(index, layout);
    showPageOrder(layout.order);
    canvas->recut();
    canvas->update();
}

void VidudIdiz::on_actionDelete_ALL_triggered()
{
    canvas->dellineAll();
}
