/*
 * Handles the delete-mode toggle and the clear button. Delete mode is set on the canvas and in its
 * per-page list for the page on screen. The clear button either leaves delete mode after a yes or
 * removes every line.
 */
#include "window/VidudIdiz.h"
#include "ui_VidudIdiz.h"

#include "editor/labeldraw.h"

void VidudIdiz::on_pushButton_delRec_clicked()
{
    QPushButton *toggle = ui->pushButton_delRec;
    const int index = ui->spinBox_pagenumber->value() - 1;
    // Without a page to act on, the button is unchecked again so it never shows delete mode on.
    if (m_pageCount == 0 || index < 0 || index >= canvas->pageDeleteModes.size()
        || !pageImageLoads()) {
        toggle->setChecked(false);
        return;
    }

    // The click has flipped the button already.
    const bool on = toggle->isChecked();
    if (on) {
        // Entering delete mode unchecks both line tools.
        ui->pushButton_ver->setChecked(false);
        ui->pushButton_drawline->setChecked(false);
    }
    toggle->setText(on ? QStringLiteral("Quit Delete") : QStringLiteral("Delete Pieces"));
    canvas->deleteMode = on;
    canvas->pageDeleteModes[index] = on;
    // Show the marks of the new state now rather than at some later repaint.
    canvas->repaint();
}

void VidudIdiz::on_pushButton_clear_clicked()
{
    if (canvas->deleteMode) {
        if (!m_prompts->askYesNo(nullptr, QString(), QStringLiteral("Do you want to quit delete mode")))
            return;
        // Leaving delete mode this way also removes all lines through dellineAll().
        canvas->deleteMode = false;
        ui->pushButton_delRec->setChecked(false);
        ui->pushButton_delRec->setText(QStringLiteral("Delete Pieces"));
        canvas->dellineAll();
        return;
    }
    // Outside delete mode, lines are removed only when some exist.
    if (!canvas->verticalLines.isEmpty() || !canvas->horizontalLines.isEmpty())
        canvas->dellineAll();
}
