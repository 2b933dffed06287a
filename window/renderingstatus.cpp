#include "window/renderingstatus.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

RenderingStatus::RenderingStatus(QWidget *parent)
    : QWidget(parent)
    , m_text(new QLabel(this))
    , m_bar(new QProgressBar(this))
    , m_cancel(new QPushButton(tr("Cancel"), this))
{
    setObjectName(QStringLiteral("renderingStatus"));
    m_text->setObjectName(QStringLiteral("renderingText"));
    m_bar->setObjectName(QStringLiteral("renderingBar"));
    m_cancel->setObjectName(QStringLiteral("renderingCancel"));
    m_bar->setTextVisible(false);
    m_bar->setFixedWidth(160);
    // The status bar stretches what it is given; the button keeps its size.
    m_cancel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);
    layout->addWidget(m_bar);
    layout->addWidget(m_cancel);
    connect(m_cancel, &QPushButton::clicked, this, &RenderingStatus::cancelRequested);
    hide();
}

void RenderingStatus::showProgress(int rendered, int pageCount)
{
    // The page being worked on is the one after those done; at the end the
    // text stays on the last page until the window takes the status away.
    m_text->setText(tr("Rendering page %1 of %2").arg(std::min(rendered + 1, pageCount)).arg(pageCount));
    m_bar->setRange(0, pageCount);
    m_bar->setValue(rendered);
    show();
}
