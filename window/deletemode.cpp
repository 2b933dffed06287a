#include "ui_VidudIdiz.h"
#include "window/VidudIdiz.h"

#include "editor/labeldraw.h"

void VidudIdiz::on_pushButton_delRec_clicked()
{
    QPushButton *toggle = ui->pushButton_delRec;
    const int index = ui->spinBox_pagenumber->value() - 1;
    if (cutPlan.pageCount() == 0 || !cutPlan.holds(index) || !pageImageLoads()) {
        toggle->setChecked(false);
        return;
    }

    // The click has flipped the button already.
    const bool on = toggle->isChecked();
    if (on) {
        // With both drawing buttons up, no click may draw a line, in delete
        // mode or after it.
        ui->pushButton_ver->setChecked(false);
        ui->pushButton_drawline->setChecked(false);
        canvas->drawMode = DrawMode::None;
        showJoinMode(false);
    }
    showDeleteMode(on);
    canvas->deleteMode = on;
    cutPlan.setDeleteMode(index, on);
    canvas->recut();
    // Show the marks of the new state now rather than at some later repaint.
    canvas->repaint();
}

void VidudIdiz::on_pushButton_clear_clicked()
{
    if (canvas->deleteMode) {
        if (!askToLeaveDeleteMode(nullptr))
            return;
        canvas->dellineAll();
        return;
    }
    if (!canvas->verticalLines.isEmpty() || !canvas->horizontalLines.isEmpty())
        canvas->dellineAll();
}

void VidudIdiz::showDeleteMode(bool on)
{
    ui->pushButton_delRec->setChecked(on);
    ui->pushButton_delRec->setText(on ? QStringLiteral("Quit Delete") : QStringLiteral("Delete Pieces"));
}

bool VidudIdiz::askToLeaveDeleteMode(QWidget *questionParent)
{
    if (!m_prompts->askYesNo(questionParent, QString(), QStringLiteral("Do you want to quit delete mode")))
        return false;
    // Out of delete mode the pieces come back whole, and the plan stores the
    // page so.
    canvas->deleteMode = false;
    showDeleteMode(false);
    canvas->recut();
    return true;
}
