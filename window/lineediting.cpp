#include "window/VidudIdiz.h"
#include "ui_VidudIdiz.h"

#include "editor/labeldraw.h"

void VidudIdiz::on_pushButton_ver_clicked()
{
}

void VidudIdiz::on_pushButton_drawline_clicked()
{
}

void VidudIdiz::on_pushButton_clicked()
{
}

void VidudIdiz::Updatepositionout(float)
{
}

void VidudIdiz::updateMainButtonout(bool)
{
}

void VidudIdiz::on_pushButton_split_clicked()
{
}

void VidudIdiz::on_pushButton_del_line_clicked()
{
    const bool hasLines = !canvas->verticalLines.isEmpty() || !canvas->horizontalLines.isEmpty();
    if (hasLines && canvas->selectionKind != 0)
        canvas->delline();
}

void VidudIdiz::on_pushButton_back_clicked()
{
    if (!canvas->deleteMode && !canvas->undoStack.isEmpty())
        canvas->backDeline();
}

void VidudIdiz::on_actionDelete_ALL_triggered()
{
    canvas->dellineAll();
}
