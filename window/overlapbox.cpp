#include "ui_VidudIdiz.h"
#include "window/VidudIdiz.h"

#include "core/settings.h"
#include "cutting/overlap.h"
#include "editor/labeldraw.h"

#include <QSignalBlocker>

void VidudIdiz::setUpOverlapBox()
{
    {
        // Reading the setting must not write it back: a program that was
        // only started leaves no settings file.
        const QSignalBlocker blocker(ui->doubleSpinBox_overlap);
        ui->doubleSpinBox_overlap->setValue(settings::overlap());
    }
    canvas->overlap = float(overlap::toImagePixels(ui->doubleSpinBox_overlap->value()));
}

void VidudIdiz::on_doubleSpinBox_overlap_valueChanged(double millimetres)
{
    settings::setOverlap(millimetres);
    canvas->overlap = float(overlap::toImagePixels(millimetres));
    canvas->update();
}
