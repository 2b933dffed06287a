#include "window/VidudIdiz.h"

void VidudIdiz::on_action_Save_triggered()
{
}

void VidudIdiz::Indorvhrect()
{
}

void VidudIdiz::enabelall()
{
}

void VidudIdiz::openexcel(QString)
{
}

