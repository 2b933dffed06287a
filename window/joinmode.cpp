#include "ui_VidudIdiz.h"
#include "window/VidudIdiz.h"

#include "editor/labeldraw.h"

void VidudIdiz::on_pushButton_join_clicked()
{
    if (cutPlan.pageCount() == 0 || !pageImageLoads()) {
        showJoinMode(false);
        return;
    }
    // The click has flipped the button already.
    const bool on = ui->pushButton_join->isChecked();
    // A press in delete mode deletes; joining is left to the join tool alone.
    if (on && canvas->deleteMode && !askToLeaveDeleteMode(this)) {
        showJoinMode(false);
        return;
    }
    if (on) {
        ui->pushButton_ver->setChecked(false);
        ui->pushButton_drawline->setChecked(false);
        canvas->drawMode = DrawMode::None;
    }
    showJoinMode(on);
    canvas->update();
}

void VidudIdiz::showJoinMode(bool on)
{
    ui->pushButton_join->setChecked(on);
    ui->actionJoin_Pieces->setChecked(on);
    canvas->joinMode = on;
}
