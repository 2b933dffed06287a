#pragma once

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;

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

    // Shows a warning about typed text; a message box over the dialog until
    // set otherwise.
    using Warning = std::function<void(const QString &title, const QString &text)>;
    void setWarning(Warning warning);

    // "Only pages of this size": the pages chosen are kept only where their
    // size is that of the page on screen.
    bool onlyPagesOfThisSize() const;

    // A trim asks one thing more: whether each page keeps its own box, or
    // the odd and the even pages, or all of them, share one. Hidden unless
    // shown; the entries in the order of trimming::Sharing.
    void showSharingChoice(bool shown);
    int sharingChoice() const;

    Ui::AppDialog *ui;
    QString rangeText;
    // 0 "All Pages", 1 "Even Only", 2 "Odd Only"; higher when the user has
    // typed a new item into the editable list.
    int pageSelection = 0;

public slots:
    void accept() override;
    void on_radioButton_all_clicked();
    void on_radioButton_custom_clicked();
    void on_comboBox_all_currentIndexChanged(int index);
    void on_lineEdit_pagranger_select_cursorPositionChanged(int oldPos, int newPos);

private:
    void takeRangeText();

    Warning m_warning;
    QLabel *m_sharingLabel = nullptr;
    QComboBox *m_sharing = nullptr;
};
