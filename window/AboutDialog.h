#pragma once

#include <QDialog>

namespace Ui {
class AboutDialog;
}

// The product's name and version, with links to the user guide and to the
// support address. The link labels open their links themselves.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget *parent = nullptr);
    ~AboutDialog() override;

    Ui::AboutDialog *ui;
};
