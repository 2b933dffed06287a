#include "window/AboutDialog.h"
#include "ui_AboutDialog.h"

#include "window/guide.h"

AboutDialog::AboutDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::AboutDialog)
{
    ui->setupUi(this);
    setFixedSize(size());

    const QString guide = guideUrl().toString();
    ui->label_homepage->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(guide));
    const QString mail = QStringLiteral("support@example.com");
    ui->label_mail->setText(QStringLiteral("<a href=\"mailto:%1\">%1</a>").arg(mail));

    const QPixmap background(QStringLiteral(":/iconoption/icons/graybackgr.png"));
    QPalette palette = this->palette();
    palette.setBrush(QPalette::All, QPalette::Window,
                     background.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    setPalette(palette);
}

AboutDialog::~AboutDialog()
{
    delete ui;
}
