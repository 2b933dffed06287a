#pragma once

#include <QDialog>

namespace Ui {
class AppDialog;
}

// Which pages "Apply" copies the layout to: all, even or odd pages, or a
// typed list such as 1,3,5-7. The dialog collects and screens the text; the
// range parse turns it into page numbers.
class AppDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AppDialog(QWidget *parent = nullptr);
    ~AppDialog() override;

    Ui::AppDialog *ui;
    QString rangeText;
    // 0 "All Pages", 1 "Even Only", 2 "Odd Only".
    int pageSelection = 0;

public slots:
    void on_radioButton_all_clicked();
    void on_radioButton_custom_clicked();
};
