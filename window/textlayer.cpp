#include "window/VidudIdiz.h"

void VidudIdiz::gethtmlinfo()
{
}

void VidudIdiz::getTextPosition(QString)
{
}

