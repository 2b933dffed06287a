#pragma once

#include <QDialog>

namespace Ui {
class QSplitDialog;
}

// "Add a Grid": how many horizontal and vertical lines to spread evenly over
// the page. Made once and reused, so it shows the counts chosen last.
class QSplitDialog : public QDialog
{
    Q_OBJECT

public:
    explicit QSplitDialog(QWidget *parent = nullptr);
    ~QSplitDialog() override;

    Ui::QSplitDialog *ui;
    int gridHorizontalCount = 0;
    int gridVerticalCount = 0;

public slots:
    void on_pushButton_clicked();
};
