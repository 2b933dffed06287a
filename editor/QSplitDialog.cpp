/*
 * Sets up the generated form, and on the button press keeps both spin box counts and accepts the
 * dialog.
 */
#include "editor/QSplitDialog.h"
#include "ui_QSplitDialog.h"

QSplitDialog::QSplitDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::QSplitDialog)
{
    ui->setupUi(this);
}

QSplitDialog::~QSplitDialog()
{
    delete ui;
}

void QSplitDialog::on_pushButton_clicked()
{
    gridHorizontalCount = ui->spinBox_x->value();
    gridVerticalCount = ui->spinBox_y->value();
    accept();
}
