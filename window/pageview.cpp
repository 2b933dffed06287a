#include "window/VidudIdiz.h"

void VidudIdiz::showPNG()
{
}

void VidudIdiz::on_pushButton_zoomout_clicked()
{
}

void VidudIdiz::on_pushButton_zoomin_clicked()
{
}

void VidudIdiz::on_pushButton_up_clicked()
{
}

void VidudIdiz::on_pushButton_down_clicked()
{
}

void VidudIdiz::pagechange()
{
}

void VidudIdiz::viewchage()
{
}

