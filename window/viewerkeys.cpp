#include "ui_VidudIdiz.h"
#include "window/VidudIdiz.h"

#include "window/wheelzoom.h"

#include <QKeySequence>
#include <QScrollArea>
#include <QShortcut>

// The keys of every document viewer: Page Up / Page Down and Home / End move
// between pages, Ctrl + plus / minus and Ctrl + wheel zoom, F1 opens the
// guide. They act for the whole window; a text field that uses Home, End or
// Ctrl + minus itself keeps them while it has the focus (Qt asks the field
// first).
void VidudIdiz::setUpViewerKeys()
{
    const auto bind = [this](const QList<QKeySequence> &keys, auto slot) {
        for (const QKeySequence &key : keys)
            connect(new QShortcut(key, this), &QShortcut::activated, this, slot);
    };
    bind({QKeySequence(Qt::Key_PageUp)}, &VidudIdiz::on_pushButton_up_clicked);
    bind({QKeySequence(Qt::Key_PageDown)}, &VidudIdiz::on_pushButton_down_clicked);
    bind({QKeySequence(Qt::Key_Home)}, &VidudIdiz::showFirstPage);
    bind({QKeySequence(Qt::Key_End)}, &VidudIdiz::showLastPage);
    // "Ctrl++" needs Shift on most keyboards; "Ctrl+=" is the same key
    // without it, and the keypad's plus comes as Ctrl++ too.
    bind({QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
         &VidudIdiz::on_pushButton_zoomout_clicked);
    bind({QKeySequence(QKeySequence::ZoomOut)}, &VidudIdiz::on_pushButton_zoomin_clicked);
    bind({QKeySequence(Qt::Key_F1)}, &VidudIdiz::on_action_Help_triggered);

    // The form's zoom buttons are named the other way round:
    // pushButton_zoomout enlarges.
    m_scrollArea->viewport()->installEventFilter(new WheelZoom(this, [this](int notches) {
        for (; notches > 0; --notches)
            on_pushButton_zoomout_clicked();
        for (; notches < 0; ++notches)
            on_pushButton_zoomin_clicked();
    }));
}

void VidudIdiz::showFirstPage()
{
    if (cutPlan.pageCount() > 0)
        ui->spinBox_pagenumber->setValue(1);
}

void VidudIdiz::showLastPage()
{
    if (cutPlan.pageCount() > 0)
        ui->spinBox_pagenumber->setValue(cutPlan.pageCount());
}
