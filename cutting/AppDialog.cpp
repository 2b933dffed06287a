#include "cutting/AppDialog.h"
#include "ui_AppDialog.h"

AppDialog::AppDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::AppDialog)
{
    ui->setupUi(this);
    ui->comboBox_all->setEditable(true);
    ui->lineEdit_pagranger_select->setEnabled(false);
}

AppDialog::~AppDialog()
{
    delete ui;
}

void AppDialog::on_radioButton_all_clicked()
{
    ui->comboBox_all->setEnabled(true);
    ui->lineEdit_pagranger_select->setEnabled(false);
    ui->lineEdit_pagranger_select->setText(QStringLiteral("example:1,3,5-7"));
}

void AppDialog::on_radioButton_custom_clicked()
{
    ui->lineEdit_pagranger_select->setEnabled(true);
    ui->comboBox_all->setEnabled(false);
    ui->lineEdit_pagranger_select->clear();
}
