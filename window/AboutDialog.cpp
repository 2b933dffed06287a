#include "window/AboutDialog.h"
#include "ui_AboutDialog.h"

#include "window/guide.h"

AboutDialog::AboutDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::AboutDialog)
{
    ui->setupUi(this);
    setFixedSize(size());

    // Until there is a home page on the web, the guide beside the program is
    // the product's home. Its full local path would not fit the label, so the
    // link names it by its place in the installation.
    ui->label_homepage->setText(
        QStringLiteral("<a href=\"%1\">%2</a>").arg(guideUrl().toString(), tr("User guide: docs/guide.html")));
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
