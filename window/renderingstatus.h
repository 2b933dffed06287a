#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// The status bar's part while a document's pages are being rendered:
// "Rendering page K of N", a progress bar and a Cancel button. Hidden when
// no rendering goes on.
class RenderingStatus : public QWidget
{
    Q_OBJECT

public:
    explicit RenderingStatus(QWidget *parent = nullptr);

    // rendered of pageCount pages are done; shows itself.
    void showProgress(int rendered, int pageCount);

signals:
    void cancelRequested();

private:
    QLabel *m_text;
    QProgressBar *m_bar;
    QPushButton *m_cancel;
};
