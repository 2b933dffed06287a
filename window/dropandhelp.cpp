#include "window/VidudIdiz.h"

#include <QDropEvent>

void VidudIdiz::dragEnterEvent(QDragEnterEvent *)
{
}

void VidudIdiz::dropEvent(QDropEvent *)
{
}

void VidudIdiz::on_action_Help_triggered()
{
}

void VidudIdiz::on_action_contruct_us_triggered()
{
}

