#include "window/VidudIdiz.h"

void VidudIdiz::Updateoutput()
{
}

void VidudIdiz::on_pushButton_apply_clicked()
{
}

void VidudIdiz::rebuildPageStores(const QVector<QSize> &)
{
}

void VidudIdiz::loadPageIntoCanvas(int)
{
}
