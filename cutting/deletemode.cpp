#include "window/VidudIdiz.h"

void VidudIdiz::on_pushButton_delRec_clicked()
{
}

void VidudIdiz::on_pushButton_clear_clicked()
{
}

