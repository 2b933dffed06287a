#include "window/VidudIdiz.h"

void VidudIdiz::on_action_Open_triggered()
{
}

void VidudIdiz::removeFolder(QString)
{
}

void VidudIdiz::generateALLtheInfo()
{
}

void VidudIdiz::closeProgressDia()
{
}

